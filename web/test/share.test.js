// Watch and Share in the page: a game over in Level1 watched again, its Share making a link
// (#replay=DATA, the recording deflated and base64url-encoded); the link opened in a fresh page
// plays the same run to the same final state and then offers the level; a link recorded with
// other content says so in one line.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const zlib = require('node:zlib');
const h = require('./harness');

let env;
before(async () => { env = await h.start(); });
after(async () => { await env.stop(); });

// Three hits and the game over, then Watch and Share; the page keeps running for the link.
const SCRIPT = [
  'frames 240', 'call Player DealDamage', 'frames 130', 'call Player DealDamage', 'frames 130',
  'call Player DealDamage', 'frames 120', 'click Canvas/GameOver/WatchButton', 'frames 30',
  'click Canvas/WatchBar/Share', 'frames 60', 'dump -', 'frames 600'
].join('\n');

async function sharedLink() {
  const run = await h.open(env, ['--scene', 'Level1'], SCRIPT);
  await run.page.waitForFunction(() => typeof Module.emberShareLink === 'string',
                                 { timeout: 60000 });
  const link = await run.page.evaluate(() => Module.emberShareLink);
  const dump = JSON.parse(await run.line(/^\{"ads"/));
  await run.page.close();
  return { link, dump };
}

// Opens `url` in a page of its own (a fresh browser context: no store, no history), taps the
// title (`tap`: a run to watch), and waits for the run's end.
async function openLink(url, tap = true) {
  const context = await env.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(url);
  if (tap) await h.tapToPlay(page);
  await page.waitForFunction(() => Module.emberShared && Module.emberShared.state !== 'replaying',
                             { timeout: 120000 });
  return { context, page, lines };
}

const text = (dump, path) => (dump.objects.find((o) => o.path === path) || {}).text;

test('Share makes a link that plays the same run in a fresh page, then offers its level', async () => {
  const { link, dump } = await sharedLink();
  assert.strictEqual(text(dump, 'Canvas/WatchBar/Label'), 'Watching your run');
  assert.match(text(dump, 'Canvas/WatchBar/SharedBand/Text'), /link to this run is ready/);
  const m = /#replay=([A-Za-z0-9_-]+)$/.exec(link);
  assert.ok(m, link);
  // DATA is a recording, deflated.
  const bytes = zlib.inflateSync(Buffer.from(m[1], 'base64url'));
  assert.strictEqual(bytes.subarray(0, 8).toString(), 'EMBERREC');

  const fresh = await openLink(link);
  const shared = await fresh.page.evaluate(() => Module.emberShared);
  const exitLine = fresh.lines.find((l) => /^emberstone: exit/.test(l));
  // Exit 0: the replay ended in the state the attempt ended in (it checks the recorded digest).
  assert.strictEqual(exitLine, 'emberstone: exit 0', fresh.lines.join('\n'));
  assert.strictEqual(shared.state, 'done');
  assert.strictEqual(shared.scene, 'Level1');
  const tap = await fresh.page.$eval('#tap', (e) => e.textContent);
  assert.strictEqual(tap, 'Tap to play Earth 1');
  // Its tap starts the level itself.
  await fresh.page.click('#title');
  await fresh.page.waitForFunction(() => /arg=--scene&arg=Level1/.test(location.search),
                                   { timeout: 30000 });
  await fresh.context.close();
});

test('a link recorded with other content says so in one line', async () => {
  const { link } = await sharedLink();
  const [base, data] = link.split('#replay=');
  const rec = zlib.inflateSync(Buffer.from(data, 'base64url'));
  // "EMBERREC", the version and the header's length (varints), then the content hash (u64).
  let at = 8;
  for (let n = 0; n < 2; ++n) while (rec[at++] & 0x80) { /* varint */ }
  rec[at] ^= 0xff;
  // The file's last 8 bytes: FNV-1a 64 of every byte before them, made again for the new hash.
  let sum = 0xcbf29ce484222325n;
  for (let i = 0; i < rec.length - 8; ++i) sum = ((sum ^ BigInt(rec[i])) * 0x100000001b3n) & 0xffffffffffffffffn;
  rec.writeBigUInt64LE(sum, rec.length - 8);
  const other = base + '#replay=' + zlib.deflateSync(rec).toString('base64url');
  const fresh = await openLink(other, false);  // refused before its first picture
  const shared = await fresh.page.evaluate(() => Module.emberShared);
  assert.strictEqual(shared.state, 'refused');
  const status = await fresh.page.$eval('#status', (e) => e.textContent);
  assert.strictEqual(status,
                     'This run was recorded with another version of Emberstone, so it cannot play here.');
  assert.ok(fresh.lines.includes('emberstone: exit 2'), fresh.lines.join('\n'));
  await fresh.context.close();
});
