#!/usr/bin/env node
// The page's start figures in headless Chromium (software GL, as in CI), served by web/serve.py
// as a host would (validators, brotli/gzip): the time from the start of the page load to its
// first picture, cold (a new profile: no HTTP cache, no service worker) and cached (the next
// visit, from the service worker's cache), at 1x and 4x CPU throttling; the bytes that crossed
// the network for each; and screenshots of the loading bar (the network slowed to 1.6 Mbit/s)
// and of the tap-to-play screen.
//
//   EMBER_WEB_OUT=OUTDIR node web/figures.js SHOTDIR      (tools/web.sh OUTDIR first)
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn, execFileSync } = require('node:child_process');
const puppeteer = require('puppeteer-core');

const OUT = process.env.EMBER_WEB_OUT;
const SHOTS = process.argv[2] || '.';

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
}

async function serve() {
  const p = spawn('python3', [path.join(__dirname, 'serve.py'), OUT], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve) => p.stdout.once('data', (d) => resolve(d.toString().trim())));
  return { url: url.replace(/index\.html$/, ''), stop: () => p.kill() };
}

async function browser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'emberstone-figures-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const b = await puppeteer.launch({ executablePath: chromium(), headless: true, args, userDataDir: profile,
                                     defaultViewport: { width: 1280, height: 720 } });
  return { b, async close() { await b.close(); fs.rmSync(profile, { recursive: true, force: true }); } };
}

// One visit of a player's start page: first picture (ms from the load's start) and the bytes
// received over the network (the service worker's own fetches included).
async function visit(b, base, { cpu = 1, slow = false, shot = null } = {}) {
  const page = await b.newPage();
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  await client.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  if (slow) {
    await client.send('Network.emulateNetworkConditions', {
      offline: false, latency: 40, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1e6 / 8
    });
  }
  let bytes = 0;
  const counted = (e) => { bytes += e.encodedDataLength; };
  client.on('Network.loadingFinished', counted);
  const sw = [];
  b.on('targetcreated', async (t) => {
    if (t.type() !== 'service_worker') return;
    const s = await t.createCDPSession();
    await s.send('Network.enable');
    s.on('Network.loadingFinished', counted);
    sw.push(s);
  });
  await page.goto(base + 'index.html?arg=--scene&arg=Level1', { waitUntil: 'domcontentloaded' });
  if (shot) {
    await page.waitForFunction(() => Module.emberProgress.length && Module.emberProgress[Module.emberProgress.length - 1] >= 35,
                               { timeout: 120000 });
    await page.screenshot({ path: shot });
  }
  await page.waitForFunction(() => Module.emberPictures >= 1, { timeout: 120000 });
  const ms = await page.evaluate(() => Module.emberFirstPictureMs);
  await new Promise((r) => setTimeout(r, 1500));  // the worker's install, counted
  await client.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  return { page, ms, bytes };
}

(async () => {
  fs.mkdirSync(SHOTS, { recursive: true });
  const server = await serve();
  try {
    for (const cpu of [1, 4]) {
      const br = await browser();
      const cold = await visit(br.b, server.url, { cpu });
      if (cpu === 1 && !process.env.NO_TAP_SHOT) {
        await cold.page.waitForFunction(() => document.getElementById('title').classList.contains('ready'));
        await cold.page.screenshot({ path: path.join(SHOTS, 'tap-to-play.png') });
      }
      await cold.page.close();
      const cached = await visit(br.b, server.url, { cpu });
      await cached.page.close();
      console.log('CPU ' + cpu + 'x: first picture cold ' + cold.ms.toFixed(0) + ' ms (' +
                  (cold.bytes / 1e6).toFixed(2) + ' MB over the network), cached ' +
                  cached.ms.toFixed(0) + ' ms (' + (cached.bytes / 1e3).toFixed(1) + ' kB)');
      await br.close();
    }
    const br = await browser();
    const slow = await visit(br.b, server.url, { slow: true, shot: path.join(SHOTS, 'loading-bar.png') });
    console.log('at 1.6 Mbit/s: first picture ' + slow.ms.toFixed(0) + ' ms');
    await br.close();
  } finally {
    server.stop();
  }
})();
