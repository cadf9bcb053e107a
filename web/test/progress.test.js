// The progress file in the page: the options board's Export is a download of the whole store,
// its Import an upload the player picks, checked as the store file is (a hostile one refused
// with its reason), a good one confirmed before it replaces the progress.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./harness');

let env;
before(async () => { env = await h.start(); });
after(async () => { await env.stop(); });

// The main menu's options on the game page, dumped every 20 frames to /tmp/d.json.
const SCRIPT = ['store set CoinsAmount int 321', 'store set Level4 int 1', 'load Main', 'frames 2',
  'click Canvas/Menu/Options', 'frames 3', 'call Canvas/OptionBoard ShowPage 3', 'frames 2']
  .concat(Array.from({ length: 400 }, () => 'dump /tmp/d.json\nframes 20')).join('\n');
const MESSAGE = 'Canvas/OptionBoard/Game/Progress/Message';

async function message(run, test) {
  const deadline = Date.now() + 30000;
  for (;;) {
    const d = JSON.parse(await run.waitFile('/tmp/d.json'));
    const o = d.objects.find((x) => x.path === MESSAGE);
    if (o && test(o.text)) return { text: o.text, dump: d };
    if (Date.now() > deadline) throw new Error('the message stayed "' + (o && o.text) + '"');
    await new Promise((r) => setTimeout(r, 100));
  }
}

// A real click of the page's mouse on a board button at screen position (x, y).
async function click(run, x, y) {
  const at = await h.toPage(run.page, x, y);
  await run.page.mouse.click(at.x, at.y);
}
// The game page's buttons: Export and Import (tools/optionslib.py).
const EXPORT = [70, -90], IMPORT = [250, -90], REPLACE = [-110, -202];

test('Export downloads the store; Import refuses a hostile file and takes a good one when confirmed', async () => {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'emberstone-dl-'));
  const run = await h.open(env, ['--scene', 'Main'], SCRIPT, { touch: false });
  const cdp = await run.page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await message(run, (t) => /Keep your progress/.test(t));

  await click(run, ...EXPORT);
  await message(run, (t) => t === 'Saved to emberstone-progress.json');
  const file = path.join(downloads, 'emberstone-progress.json');
  for (let i = 0; i < 100 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 100));
  const saved = JSON.parse(fs.readFileSync(file, 'utf8'));
  assert.strictEqual(saved.format, 'emberstone-prefs');
  assert.deepStrictEqual(saved.entries.CoinsAmount, { type: 'int', value: 321 });

  // A hostile upload: nested far too deep.
  const bad = path.join(downloads, 'deep.json');
  fs.writeFileSync(bad, '['.repeat(50000));
  let [chooser] = await Promise.all([run.page.waitForFileChooser(), click(run, ...IMPORT)]);
  await chooser.accept([bad]);
  const refused = await message(run, (t) => /^Not imported/.test(t));
  assert.match(refused.text, /deep\.json: not a progress file \(nested more than 8 levels deep\)/);

  // The downloaded file, changed to 999 coins, comes back once confirmed.
  saved.entries.CoinsAmount.value = 999;
  delete saved.checksum;  // a hand-edited file still loads
  const good = path.join(downloads, 'mine.json');
  fs.writeFileSync(good, JSON.stringify(saved));
  [chooser] = await Promise.all([run.page.waitForFileChooser(), click(run, ...IMPORT)]);
  await chooser.accept([good]);
  await message(run, (t) => /^Replace your progress with mine\.json\?\nIt has 1 level unlocked, 999 G\./.test(t));
  await click(run, ...REPLACE);
  const deadline = Date.now() + 30000;
  let store;
  do {
    await new Promise((r) => setTimeout(r, 200));
    store = JSON.parse(await run.waitFile('/tmp/d.json')).store;
  } while (store.CoinsAmount.value !== 999 && Date.now() < deadline);
  assert.strictEqual(store.CoinsAmount.value, 999);
  await run.page.close();
  fs.rmSync(downloads, { recursive: true, force: true });
});
