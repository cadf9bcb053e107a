// The page without WebGL (Chromium's --disable-webgl, as some phones and headless browsers are):
// SDL's software renderer draws the whole canvas on a 2x screen, and a tap on the jump control
// where it is drawn jumps.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const { test, before, after } = require('node:test');
const h = require('./harness.js');

let env;
before(async () => { env = await h.start(['--disable-webgl', '--disable-3d-apis']); });
after(async () => { if (env) await env.stop(); });

// Distinct colours in a block of the picture (x0..x1, y0..y1 as fractions of its size).
function colours(png, x0, x1, y0, y1) {
  const seen = new Set();
  for (let y = Math.floor(png.height * y0); y < png.height * y1; y += 7) {
    for (let x = Math.floor(png.width * x0); x < png.width * x1; x += 7) {
      seen.add(png.rgba.readUInt32BE((y * png.width + x) * 4));
    }
  }
  return seen.size;
}

test('no WebGL: the picture fills a 2x screen and the jump control jumps where it is drawn', async () => {
  const script = 'frames 300\ndump /ready.json\n' + 'frames 5\ndump /d.json\n'.repeat(60);
  const run = await h.open(env, ['--scene', 'Level1'], script, { scale: 2 });
  assert.ok(await run.page.evaluate(() => !document.createElement('canvas').getContext('webgl')),
            'WebGL is off in this browser');
  const ready = JSON.parse(await run.waitFile('/ready.json'));
  const png = await run.page.screenshot({ type: 'png' });
  if (process.env.EMBER_SHOTS) fs.writeFileSync(process.env.EMBER_SHOTS + '/no-webgl.png', png);
  const shot = h.decodePng(png);
  // Drawn over the whole screen, not in its top-left quarter: the bottom-right quarter holds the
  // ground and the jump and fire controls.
  assert.ok(colours(shot, 0.55, 1, 0.55, 1) > 12, 'the bottom-right quarter is empty');
  const rest = h.objectAt(ready, 'Player').position[1];
  const jump = h.objectAt(ready, 'Canvas/Touch/Controls/tombollompat').position;
  await h.touch(run.page, 'touchStart', [{ id: 1, x: jump[0], y: jump[1] }]);
  await new Promise((r) => setTimeout(r, 150));
  await h.touch(run.page, 'touchEnd', [{ id: 1, x: jump[0], y: jump[1] }]);
  let highest = rest;
  for (let i = 0; i < 30 && highest <= rest + 1; ++i) {
    await new Promise((r) => setTimeout(r, 100));
    const d = await run.file('/d.json');
    if (d) highest = Math.max(highest, h.objectAt(JSON.parse(d), 'Player').position[1]);
  }
  assert.ok(highest > rest + 1, 'the ninja rose from ' + rest + ' to at most ' + highest);
  await run.page.close();
});
