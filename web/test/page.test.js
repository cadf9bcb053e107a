// The page in headless Chromium: it draws, touches play the game (one finger and two at once),
// the bot finishes a level exactly as natively, and the store lives in IndexedDB across reloads
// and is committed when the page is hidden.
'use strict';
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const { test, before, after } = require('node:test');
const h = require('./harness.js');

let env;
before(async () => { env = await h.start(); });
after(async () => { if (env) await env.stop(); });

function noPageErrors(run) {
  assert.deepStrictEqual(run.lines.filter((l) => l.startsWith('pageerror')), []);
}

// A script that waits `lead` frames, dumps /ready.json, then dumps /d1.json .. /dN.json every
// `every` frames, then ends.
function tracingScript(lead, every, count) {
  const lines = ['frames ' + lead, 'dump /ready.json'];
  for (let i = 1; i <= count; ++i) lines.push('frames ' + every, 'dump /d' + i + '.json');
  return lines.join('\n') + '\n';
}

async function trace(run, count) {
  const dumps = [];
  for (let i = 1; i <= count; ++i) dumps.push(JSON.parse(await run.waitFile('/d' + i + '.json')));
  return dumps;
}

test('one loading bar to 100 % once, "Tap to play", then the tap lets the level run', async () => {
  const run = await h.open(env, ['--scene', 'Level1']);
  const page = run.page;
  await page.waitForFunction(() => document.getElementById('title').classList.contains('ready'),
                             { timeout: 60000 });
  const progress = await page.evaluate(() => Module.emberProgress);
  assert.deepStrictEqual(progress.filter((p) => p === 100), [100], progress.join(' '));
  assert.ok(progress.every((p, i) => i === 0 || p > progress[i - 1]), 'the bar only grows');
  assert.strictEqual(await page.$eval('#tap', (e) => e.textContent), 'Tap to play');
  // The run waits at its first picture behind the title.
  await new Promise((r) => setTimeout(r, 300));
  assert.strictEqual(await page.evaluate(() => Module.emberPictures), 1);
  if (process.env.EMBER_SHOTS) await page.screenshot({ path: process.env.EMBER_SHOTS + '/tap-to-play.png' });
  await page.click('#title');
  await page.waitForFunction(() => Module.emberPictures >= 3, { timeout: 60000 });
  const shot = h.decodePng(await page.screenshot({ type: 'png' }));
  assert.strictEqual(shot.width, h.VIEW.width);
  // A drawn level has sky, hills, ground and controls: many colours, not a blank canvas or
  // the loading line.
  const colours = new Set();
  for (let i = 0; i < shot.rgba.length; i += 4 * 97) {
    colours.add((shot.rgba[i] << 16) | (shot.rgba[i + 1] << 8) | shot.rgba[i + 2]);
  }
  assert.ok(colours.size > 20, 'only ' + colours.size + ' colours on the page');
  assert.ok(await page.evaluate(() => document.getElementById('title').hidden), 'the title is gone');
  noPageErrors(run);
  await run.page.close();
});

test('a touch on the jump control makes the ninja jump', async () => {
  const count = 24;
  const run = await h.open(env, ['--scene', 'Level1'], tracingScript(10, 5, count));
  const ready = JSON.parse(await run.waitFile('/ready.json'));
  const rest = h.objectAt(ready, 'Player').position[1];
  const jump = h.objectAt(ready, 'Canvas/Touch/Controls/tombollompat').position;
  await h.touch(run.page, 'touchStart', [{ id: 1, x: jump[0], y: jump[1] }]);
  await new Promise((r) => setTimeout(r, 150));
  await h.touch(run.page, 'touchEnd', [{ id: 1, x: jump[0], y: jump[1] }]);
  const dumps = await trace(run, count);
  const highest = Math.max(...dumps.map((d) => h.objectAt(d, 'Player').position[1]));
  assert.ok(highest > rest + 1, 'the ninja rose from ' + rest + ' to at most ' + highest);
  assert.ok(dumps.some((d) => h.objectAt(d, 'Player').animator.state === 'jump'));
  assert.strictEqual(await run.exit(), 0);
  noPageErrors(run);
  await run.page.close();
});

test('two fingers at once: one holds move right while the other jumps', async () => {
  const count = 24;
  const run = await h.open(env, ['--scene', 'Level1'], tracingScript(10, 5, count));
  const ready = JSON.parse(await run.waitFile('/ready.json'));
  const start = h.objectAt(ready, 'Player').position;
  const right = h.objectAt(ready, 'Canvas/Touch/Controls/tombolkanan').position;
  const jump = h.objectAt(ready, 'Canvas/Touch/Controls/tombollompat').position;
  const held = { id: 1, x: right[0], y: right[1] };
  await h.touch(run.page, 'touchStart', [held]);
  await new Promise((r) => setTimeout(r, 100));
  const second = { id: 2, x: jump[0], y: jump[1] };
  await h.touch(run.page, 'touchStart', [second]);
  await new Promise((r) => setTimeout(r, 150));
  await h.touch(run.page, 'touchEnd', [second]);  // the jump finger lifts, the move finger stays
  const dumps = await trace(run, count);
  await h.touch(run.page, 'touchEnd', [held]);
  const both = dumps.filter((d) => {
    const p = h.objectAt(d, 'Player').position;
    return p[0] > start[0] + 0.3 && p[1] > start[1] + 1;
  });
  assert.ok(both.length > 0, 'no dump shows the ninja moved right and in the air at once');
  const last = h.objectAt(dumps[count - 1], 'Player').position;
  assert.ok(last[0] > start[0] + 2, 'the held finger kept moving the ninja right: ' + last[0]);
  noPageErrors(run);
  await run.page.close();
});

test('a phone\'s touch controls and pause button are as large at 3 device pixels a CSS pixel as at 1', async () => {
  // A small phone held sideways, where the controls grow to a finger's size; then the player's
  // largest touch size on top.
  const script = 'frames 10\ndump /plain.json\nstore set TouchSize int 150\nframes 2\n' +
                 'dump /large.json\nframes 100000\n';
  const view = { width: 640, height: 360 };
  const placed = {};
  for (const ratio of [1, 3]) {
    // A store of its own: the size set here stays out of the other runs.
    const run = await h.open(env, ['--scene', 'Level1', '--data-dir', ''], script,
                             { view, scale: ratio, mobile: true });
    placed[ratio] = {};
    for (const dump of ['plain', 'large']) {
      const state = JSON.parse(await run.waitFile('/' + dump + '.json'));
      // A control's growth moves its centre (the touch controls' gaps grow with them, the pause
      // button keeps its gaps to the edges): the same centres are the same sizes.
      const at = {};
      for (const o of state.objects) {
        if (/^Canvas\/(Touch\/Controls\/[^/]+|ButtonPause)$/.test(o.path)) at[o.path] = o.position;
      }
      placed[ratio][dump] = at;
    }
    noPageErrors(run);
    await run.page.close();
  }
  const cssPerUnit = view.width / 1280;  // the reference picture's shape: no bars
  for (const dump of ['plain', 'large']) {
    const one = placed[1][dump], three = placed[3][dump];
    assert.ok(Object.keys(one).length >= 5, Object.keys(one).join(' '));
    for (const path of Object.keys(one)) {
      for (const k of [0, 1]) {
        const apart = Math.abs(one[path][k] - three[path][k]) * cssPerUnit;
        assert.ok(apart < 0.5, dump + ' ' + path + ' moved ' + apart.toFixed(1) +
                  ' CSS px between ratios 1 and 3: ' + one[path] + ' vs ' + three[path]);
      }
    }
  }
  // The player's size is on top: the move controls' spacing grows by half.
  const gap = (at) => at['Canvas/Touch/Controls/tombolkanan'][0] - at['Canvas/Touch/Controls/tombolkiri'][0];
  assert.ok(Math.abs(gap(placed[3].large) / gap(placed[3].plain) - 1.5) < 0.01,
            gap(placed[3].plain) + ' then ' + gap(placed[3].large));
});

test('the bot finishes Level1 in the browser in the same frames as natively', async () => {
  const run = await h.open(env, ['--headless', '--autoplay', '--scene', 'Level1']);
  assert.strictEqual(await run.exit(), 0);
  const result = run.lines.find((l) => l.startsWith('Level1 '));
  assert.match(result, /^Level1 finished lives=\d frames=\d+$/);
  if (process.env.EMBER_NATIVE) {
    const native = execFileSync(process.env.EMBER_NATIVE,
                                ['--headless', '--autoplay', '--scene', 'Level1', '--data-dir', ''])
      .toString().trim();
    assert.strictEqual(result, native, 'the same seed plays the same game natively and here');
  }
  noPageErrors(run);
  await run.page.close();
});

test('a recording made natively replays in the browser to the same final state', async (t) => {
  if (!process.env.EMBER_NATIVE) return t.skip('no native build to record with (EMBER_NATIVE)');
  const fs = require('node:fs');
  const os = require('node:os');
  const path = require('node:path');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'emberstone-rec-'));
  try {
    for (const scene of ['Level1', 'Fire14']) {
      const rec = path.join(dir, scene + '.rec');
      const native = execFileSync(process.env.EMBER_NATIVE,
                                  ['--headless', '--autoplay', '--scene', scene, '--data-dir',
                                   path.join(dir, 'data-' + scene), '--record', rec]).toString().trim();
      // The replay checks the recorded final state's digest itself: exit 0 means it matched.
      const run = await h.open(env, ['--headless', '--replay', '/run.rec'], undefined,
                               { files: { '/run.rec': fs.readFileSync(rec) } });
      assert.strictEqual(await run.exit(), 0, run.lines.join('\n'));
      assert.ok(run.lines.includes(native), native + ' in:\n' + run.lines.join('\n'));
      noPageErrors(run);
      await run.page.close();
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('a run that ends prints its exit line last, with the script error code', async () => {
  const bad = await h.open(env, ['--headless'], 'frames 2\npress NoSuchObject\n');
  assert.strictEqual(await bad.exit(), 2);
  assert.ok(bad.lines.some((l) => /page-script\.txt:2: .*NoSuchObject/.test(l)), bad.lines.join('\n'));
  assert.match(bad.lines[bad.lines.length - 1], /^emberstone: exit 2$/);
  await bad.page.close();
  const list = await h.open(env, ['--list-scenes']);
  assert.strictEqual(await list.exit(), 0);
  assert.ok(list.lines.includes('0 Splash'), list.lines.join('\n'));
  assert.match(list.lines[list.lines.length - 1], /^emberstone: exit 0$/);
  await list.page.close();
});

test('a coin balance written in one page load is there after a reload', async () => {
  const first = await h.open(env, ['--headless'], 'store set CoinsAmount int 1234\nframes 5\n');
  assert.strictEqual(await first.exit(), 0);
  // The exit line comes once the store is in IndexedDB: the next load of the page finds it.
  await first.page.close();
  const second = await h.open(env, ['--headless', '--frames', '1', '--dump', '/state.json']);
  assert.strictEqual(await second.exit(), 0);
  const dump = JSON.parse(await second.file('/state.json'));
  assert.deepStrictEqual(dump.store.CoinsAmount, { type: 'int', value: 1234 });
  noPageErrors(second);
  await second.page.close();
});

test('hiding the page commits the store to IndexedDB', async () => {
  const run = await h.open(env, ['--scene', 'Level1'], 'store set CoinsAmount int 4321\nframes 100000\n');
  await run.page.waitForFunction(() => Module.emberPictures >= 3, { timeout: 60000 });
  const syncs = await run.page.evaluate(() => {
    const n = Module.emberSyncs;
    // As a phone does when the player switches apps: the page turns hidden.
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    return n;
  });
  await run.page.waitForFunction((n) => Module.emberSyncs > n, { timeout: 10000 }, syncs);
  const after = await h.storedPrefs(env);
  assert.ok(after, 'no store in IndexedDB after hiding');
  assert.deepStrictEqual(after.entries.CoinsAmount, { type: 'int', value: 4321 });
  noPageErrors(run);
  await run.page.close();
});

// As a phone does when the player switches apps: the page turns hidden (or visible again).
function setHidden(page, hidden) {
  return page.evaluate((on) => {
    Object.defineProperty(document, 'visibilityState', { value: on ? 'hidden' : 'visible', configurable: true });
    Object.defineProperty(document, 'hidden', { value: on, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('a hidden page pauses the level and its sound, and both wait for the player', async () => {
  const script = 'frames 300\necho ready\nframes 60\ndump /paused.json\nframes 100000\n';
  const run = await h.open(env, ['--scene', 'Level1'], script, { until: /^ready$/ });
  const page = run.page;
  assert.strictEqual(await page.evaluate(() => Module.SDL2.audioContext.state), 'running');
  await setHidden(page, true);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', { timeout: 5000 });
  await new Promise((r) => setTimeout(r, 300));
  await setHidden(page, false);
  const paused = JSON.parse(await run.waitFile('/paused.json'));
  assert.ok(h.objectAt(paused, 'Canvas/PauseBoard').active, 'the pause board is open');
  assert.strictEqual(paused.timeScale, 0);
  assert.ok(!h.objectAt(paused, 'Canvas/Touch').active, 'the controls are hidden');
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 });
  noPageErrors(run);
  await page.close();
});

test('a thumb slid from the left control onto jump jumps, and fire throws on the press', async () => {
  const count = 12;
  const run = await h.open(env, ['--scene', 'Level1'], tracingScript(300, 5, count));
  const ready = JSON.parse(await run.waitFile('/ready.json'));
  const at = (name) => h.objectAt(ready, 'Canvas/Touch/Controls/' + name).position;
  const [left, jump, fire] = [at('tombolkiri'), at('tombollompat'), at('FireKunai')];
  await h.touch(run.page, 'touchStart', [{ id: 1, x: left[0], y: left[1] }]);
  await new Promise((r) => setTimeout(r, 100));
  await h.touch(run.page, 'touchMove', [{ id: 1, x: jump[0], y: jump[1] }]);
  await new Promise((r) => setTimeout(r, 100));
  await h.touch(run.page, 'touchMove', [{ id: 1, x: fire[0], y: fire[1] }]);
  const dumps = await trace(run, count);  // the finger still down on fire
  const plays = (cue) => dumps[count - 1].sounds.filter((s) => s.cue === cue && s.action === 'play');
  assert.ok(plays('jump sound').length >= 1, 'the slid thumb jumped');
  assert.ok(plays('attack sound').length >= 1, 'fire threw with the finger still down');
  await h.touch(run.page, 'touchEnd', [{ id: 1, x: fire[0], y: fire[1] }]);
  noPageErrors(run);
  await run.page.close();
});

test('the history back (a phone\'s back gesture) pauses the level and stays on the page', async () => {
  const script = 'frames 300\necho ready\nframes 30\ndump /paused.json\nframes 100000\n';
  const run = await h.open(env, ['--scene', 'Level1'], script, { until: /^ready$/ });
  const page = run.page;
  const url = page.url();
  await page.evaluate(() => history.back());
  const paused = JSON.parse(await run.waitFile('/paused.json'));
  assert.ok(h.objectAt(paused, 'Canvas/PauseBoard').active, 'the pause board is open');
  assert.strictEqual(paused.timeScale, 0);
  assert.strictEqual(page.url(), url, 'still the game');
  noPageErrors(run);
  await page.close();
});

test('a lost WebGL context: the level pauses meanwhile, and the picture comes back', async () => {
  const script = 'frames 300\necho ready\nframes 60\ndump /lost.json\nframes 100000\n';
  const run = await h.open(env, ['--scene', 'Level1'], script, { until: /^ready$/ });
  const page = run.page;
  // The extension is asked for before the loss: a lost context gives none.
  const lose = (how) => page.evaluate((what) => {
    const gl = document.getElementById('canvas').getContext('webgl');
    window.loser = window.loser || gl.getExtension('WEBGL_lose_context');
    window.loser[what]();
  }, how);
  await lose('loseContext');
  await new Promise((r) => setTimeout(r, 300));
  const during = await page.evaluate(() => Module.emberPictures);
  const errorsBefore = run.lines.filter((l) => /INVALID_OPERATION|WebGL: /.test(l)).length;
  await new Promise((r) => setTimeout(r, 300));
  assert.strictEqual(await page.evaluate(() => Module.emberPictures), during, 'nothing drawn while lost');
  await lose('restoreContext');
  const paused = JSON.parse(await run.waitFile('/lost.json'));
  assert.ok(h.objectAt(paused, 'Canvas/PauseBoard').active, 'the level waits on its pause board');
  assert.strictEqual(paused.timeScale, 0);
  await page.waitForFunction((n) => Module.emberPictures > n, { timeout: 10000 }, during);
  const png = await page.screenshot({ type: 'png' });
  if (process.env.EMBER_SHOTS) require('node:fs').writeFileSync(process.env.EMBER_SHOTS + '/restored.png', png);
  const shot = h.decodePng(png);
  const colours = new Set();
  for (let i = 0; i < shot.rgba.length; i += 4 * 97) colours.add(shot.rgba.readUInt32BE(i));
  assert.ok(colours.size > 20, 'only ' + colours.size + ' colours after the restore');
  await new Promise((r) => setTimeout(r, 300));
  const errors = run.lines.filter((l) => /INVALID_OPERATION|WebGL: /.test(l));
  assert.ok(errors.length - errorsBefore < 5, 'WebGL errors after the restore:\n' + errors.join('\n'));
  noPageErrors(run);
  await page.close();
});

test('the end of a run (Escape in the menu) returns to the title, whose tap starts anew', async () => {
  const run = await h.open(env, ['--scene', 'Main'], undefined, { tap: true, touch: false });
  const page = run.page;
  const asked = await page.evaluate(() => Module.emberFullscreenAsks);
  assert.strictEqual(asked, 1, 'the tap asked for fullscreen');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => {
    const t = document.getElementById('title');
    return !t.hidden && t.classList.contains('ready');
  }, { timeout: 10000 });
  assert.strictEqual(await page.$eval('#tap', (e) => e.textContent), 'Tap to play');
  assert.strictEqual(run.exitCode, 0);
  // The tap starts the game again: a new page load, its title, its first picture.
  await Promise.all([page.waitForNavigation(), page.click('#title')]);
  await page.waitForFunction(() => Module.emberPictures >= 1, { timeout: 60000 });
  noPageErrors(run);
  await page.close();
});

test('a level load is announced and the sound is mixed far enough ahead to play through it', async () => {
  const script = 'frames 60\necho ready\nframes 120\nclick Canvas/Spacer/LevelButton#1\n' +
                 'frames 180\necho loaded\nframes 100000\n';
  const run = await h.open(env, ['--scene', 'SelectLevelEarth'], script, { until: /^ready$/ });
  const page = run.page;
  const announced = await page.evaluate(() => Module.emberMixAheads);  // 2 s before the click
  // The page plays the sound it mixes itself, from the audio thread (web/sound.js).
  await page.waitForFunction(() => Module.emberSoundLead() !== null, { timeout: 10000 });
  await run.line(/^loaded$/);
  assert.strictEqual(await page.evaluate(() => Module.emberMixAheads), announced + 1,
                     'the level load was announced once');
  // What an announcement does: 0.45 s mixed at once, then back to a short lead.
  const lead = await page.evaluate(() => {
    Module.emberMixAhead();
    return Module.emberSoundLead();
  });
  assert.ok(lead >= 0.44, 'only ' + lead + ' s mixed ahead');
  noPageErrors(run);
  await page.close();
});
