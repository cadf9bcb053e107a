// The page in WebKit (WebKitGTK through W3C WebDriver, the engine of every iPhone browser): it
// loads, draws, takes a click and keeps a save across a reload; and a page left for another
// address, then opened again, starts (WebKit keeps the left page frozen in its back/forward
// cache, and IndexedDB work frozen there used to block the store of every later page).
'use strict';
const assert = require('node:assert');
const { test, before, after, beforeEach, afterEach } = require('node:test');
const h = require('./harness.js');
const wd = require('./webdriver.js');

const why = wd.missing();
// A browser of its own for each test: one that went wrong leaves the next test alone.
let server, browser;
before(async () => { if (!why) server = await h.server(); });
beforeEach(async () => { if (!why) browser = await wd.start(); });
afterEach(async () => {
  if (browser) await browser.stop();
  browser = null;
});
after(() => { if (server) server.stop(); });

// The game's screen point (x, y) (1280x720 reference, y up) in the viewport's CSS pixels.
function toPage(x, y) {
  const r = document.getElementById('canvas').getBoundingClientRect();
  const k = Math.min(r.width / 1280, r.height / 720);
  return [r.left + r.width / 2 + x * k, r.top + r.height / 2 - y * k];
}
const exited = () => Module.emberExitCode !== null && Module.emberExitCode !== undefined;
function readFile(name) {
  try { return Module.FS.readFile(name, { encoding: 'utf8' }); } catch (e) { return null; }
}
// The tracing dump, when it passes `test` (a function's source run on it in the page).
function dumpPasses(test) {
  let d = null;
  try { d = JSON.parse(Module.FS.readFile('/d.json', { encoding: 'utf8' })); } catch (e) { return false; }
  return new Function('d', 'return (' + test + ')(d)')(d);  // eslint-disable-line no-new-func
}

// Dumps /d.json every 15 frames for 40 s: the test reads where the game is.
const tracing = 'frames 30\n' + 'dump /d.json\nframes 15\n'.repeat(160);

test('WebKit: loads, draws, takes a click and keeps a save across a reload', { skip: why || false }, async () => {
  // A level's start moves: its pictures keep coming (WebKit's screenshot of a WebGL canvas
  // shows only a picture being presented, not one presented a while ago).
  await browser.go(server.base + h.query(['--scene', 'Level1'], 'frames 600\n'));
  await browser.until(() => Module.emberPictures >= 3, 60000, 'the first pictures');
  const png = h.decodePng(await browser.screenshot());
  const colours = new Set();
  for (let i = 0; i < png.rgba.length; i += 4 * 97) colours.add(png.rgba.readUInt32BE(i));
  assert.ok(colours.size > 20, 'only ' + colours.size + ' colours: nothing drawn');
  await browser.go(server.base + h.query(['--scene', 'Main'], tracing));
  // The menu settled (its buttons in place), a second after the start.
  await browser.until(dumpPasses, 60000, 'the menu in place', String((d) => d.frame >= 60));
  const [x, y] = await browser.run(toPage, 0, 40);  // the main menu's start button
  await browser.click(x, y);
  await browser.until(dumpPasses, 60000, 'the start button loads SelectWorld',
                      String((d) => d.loads.some((l) => l.scene === 'SelectWorld')));

  await browser.go(server.base + h.query(['--headless'], 'store set CoinsAmount int 4242\nframes 5\n'));
  await browser.until(exited, 30000, 'the exit line');
  await browser.go(server.base + h.query(['--headless', '--frames', '1', '--dump', '/state.json']));
  await browser.until(exited, 30000, 'the exit line');
  const state = JSON.parse(await browser.run(readFile, '/state.json'));
  assert.deepStrictEqual(state.store.CoinsAmount, { type: 'int', value: 4242 });
});

test('WebKit: a running game left for another page starts again, and comes back from the cache', { skip: why || false }, async () => {
  // Its frames, seen in a dump every 15 of them (a paused level's picture stands still).
  const game = server.base + h.query(['--scene', 'Level1'],
                                      'store set CoinsAmount int 99\n' + 'frames 15\ndump /d.json\n'.repeat(400));
  const frame = () => {
    try { return JSON.parse(Module.FS.readFile('/d.json', { encoding: 'utf8' })).frame; } catch (e) { return 0; }
  };
  await browser.go(game);
  await browser.until(() => Module.emberPictures >= 1 && Module.emberSyncs >= 1, 60000, 'a running game');
  await browser.go(server.base + 'probe.html');  // the running page goes into the cache
  await browser.back();
  // Back from the cache: it runs on and can still save.
  const shown = await browser.until(frame, 60000, 'the page back');
  await browser.until(new Function('n', 'return (' + frame + ')() > n'), 60000, 'frames after the return', shown);  // eslint-disable-line no-new-func
  await browser.run(() => { Module.emberSyncs = 0; Module.emberSyncNow(); });
  await browser.until(() => Module.emberSyncs >= 1, 60000, 'a save after the return');
  // Left again, and the game opened anew beside the frozen page: its store loads.
  await browser.go(server.base + 'probe.html');
  await browser.go(server.base + h.query(['--headless', '--frames', '1', '--dump', '/state.json']));
  await browser.until(exited, 30000, 'the exit line of a new load');
  const state = JSON.parse(await browser.run(readFile, '/state.json'));
  assert.deepStrictEqual(state.store.CoinsAmount, { type: 'int', value: 99 });
});
