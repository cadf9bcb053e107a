#!/usr/bin/env node
// Figures of the built page in headless Chromium (software GL, as in CI): the time from the
// start of the page load to its first drawn picture, pictures a second while a level plays,
// and memory: the game's WebAssembly memory, the page's JavaScript heap, and the peak resident
// memory of the page's renderer and GPU processes.
//
//   EMBER_WEB_OUT=OUTDIR node web/measure.js [SECONDS] [SCENE]     (tools/web.sh OUTDIR first)
'use strict';
const fs = require('node:fs');
const h = require('./test/harness.js');

function peakKiB(pid) {
  try {
    const m = /VmHWM:\s+(\d+) kB/.exec(fs.readFileSync('/proc/' + pid + '/status', 'utf8'));
    return m ? Number(m[1]) : null;
  } catch (e) {
    return null;
  }
}

(async () => {
  const seconds = Number(process.argv[2] || 10);
  const scene = process.argv[3] || 'Level1';
  const env = await h.start();
  try {
    const loads = [];
    for (let i = 0; i < 3; ++i) {  // the first load also fills the browser's caches
      const run = await h.open(env, ['--scene', scene, '--data-dir', '']);
      await run.page.waitForFunction(() => Module.emberPictures >= 1, { timeout: 60000 });
      loads.push(await run.page.evaluate(() => Module.emberFirstPictureMs));
      if (i < 2) await run.page.close();
      else env.last = run;
    }
    const { page } = env.last;
    const count = () => page.evaluate(() => [Module.emberPictures, performance.now()]);
    const [p0, t0] = await count();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const [p1, t1] = await count();
    const wasm = await page.evaluate(() => Module.HEAP8.length);
    const metrics = await page.metrics();
    const client = await env.browser.target().createCDPSession();
    const info = await client.send('SystemInfo.getProcessInfo');
    const peaks = {};
    for (const p of info.processInfo) {
      if (p.type === 'renderer' || p.type === 'GPU') {
        const kib = peakKiB(p.id);
        if (kib !== null) peaks[p.type] = Math.max(peaks[p.type] || 0, kib);
      }
    }
    const mib = (b) => (b / 1048576).toFixed(1) + ' MiB';
    console.log('first picture after page load start: ' +
                loads.map((ms) => ms.toFixed(0) + ' ms').join(', ') + ' (first, then cached)');
    console.log('pictures a second over ' + seconds + ' s: ' +
                ((p1 - p0) / ((t1 - t0) / 1000)).toFixed(1));
    console.log('WebAssembly memory: ' + mib(wasm) + '; JavaScript heap used ' +
                mib(metrics.JSHeapUsedSize) + ' of ' + mib(metrics.JSHeapTotalSize));
    for (const [type, kib] of Object.entries(peaks)) {
      console.log('peak resident memory, ' + type + ' process: ' + mib(kib * 1024));
    }
  } finally {
    await env.stop();
  }
})();
