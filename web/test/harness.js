// What the browser tests share: a static server for the built page, headless Chromium through
// puppeteer-core, a page run read from the console, the page's in-memory files, and touches in
// the game's screen space.
//
// EMBER_WEB_OUT is the built page folder (tools/web.sh OUTDIR); CHROMIUM may name the browser.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const puppeteer = require('puppeteer-core');

const OUT = process.env.EMBER_WEB_OUT;
const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json'
};
// The viewport has the reference picture's shape, so screen space maps onto it without bars.
const VIEW = { width: 1280, height: 720 };

function serve(dir) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    const name = url.pathname === '/probe.html' ? null : path.join(dir, path.normalize(url.pathname));
    if (name === null) {  // an empty page of the same origin, to read IndexedDB beside the game
      res.writeHead(200, { 'Content-Type': 'text/html' });
      return res.end('<!doctype html><title>probe</title>');
    }
    if (!name.startsWith(dir) || !fs.existsSync(name) || fs.statSync(name).isDirectory()) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream',
                         'Cache-Control': 'no-cache' });
    fs.createReadStream(name).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// One browser with its own profile (IndexedDB survives reloads within it) and the page server.
async function start() {
  assert.ok(OUT && fs.existsSync(path.join(OUT, 'index.html')),
            'EMBER_WEB_OUT must name a built page folder (tools/web.sh OUTDIR)');
  const server = await serve(path.resolve(OUT));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'emberstone-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--autoplay-policy=no-user-gesture-required', '--mute-audio',
                '--disable-background-timer-throttling', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromium(), headless: true, args, userDataDir: profile,
    defaultViewport: null, protocolTimeout: 120000
  });
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  return {
    browser, base,
    async stop() {
      await browser.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  };
}

// The query string of a run: each word an `arg`, then the script if any.
function query(args, script) {
  const q = new URLSearchParams();
  for (const a of args) q.append('arg', a);
  if (script !== undefined) q.set('script', script);
  return 'index.html?' + q.toString();
}

// Opens a page on `args`/`script`; resolves with its console lines once "emberstone: exit N"
// shows (or on `until(line)`), with the page still open.
async function open(env, args, script, { until, timeout = 120000, touch = true } = {}) {
  const page = await env.browser.newPage();
  await page.setViewport({ ...VIEW, hasTouch: touch, isMobile: false });
  const lines = [];
  let exitCode = null;
  let wake = () => {};
  page.on('console', (m) => {
    const t = m.text();
    lines.push(t);
    const x = /^emberstone: exit (-?\d+)$/.exec(t);
    if (x) exitCode = Number(x[1]);
    wake();
  });
  page.on('pageerror', (e) => { lines.push('pageerror: ' + e.message); wake(); });
  await page.goto(env.base + query(args, script));
  const run = {
    page, lines,
    get exitCode() { return exitCode; },
    // Waits for a console line matching `test` (a RegExp or a function of the line).
    async line(test, ms = timeout) {
      const match = typeof test === 'function' ? test : (l) => test.test(l);
      const deadline = Date.now() + ms;
      for (;;) {
        const found = lines.find(match);
        if (found !== undefined) return found;
        if (Date.now() > deadline) {
          throw new Error('no console line ' + test + ' within ' + ms + ' ms; the console:\n' +
                          lines.join('\n'));
        }
        await new Promise((r) => { wake = r; setTimeout(r, 100); });
      }
    },
    async exit(ms = timeout) {
      await run.line(/^emberstone: exit -?\d+$/, ms);
      return exitCode;
    },
    // A file of the page's in-memory file system, or null.
    file(name) {
      return page.evaluate((n) => {
        try { return Module.FS.readFile(n, { encoding: 'utf8' }); } catch (e) { return null; }
      }, name);
    },
    async waitFile(name, ms = timeout) {
      const deadline = Date.now() + ms;
      for (;;) {
        const text = await run.file(name);
        if (text !== null) return text;
        if (Date.now() > deadline) throw new Error(name + ' never written; the console:\n' + lines.join('\n'));
        await new Promise((r) => setTimeout(r, 50));
      }
    }
  };
  if (until) await run.line(until);
  return run;
}

// Screen space (the 1280x720 reference picture, (0,0) at its centre, y up) to CSS pixels of
// the page, with the picture fitted into the canvas box as the game draws it.
async function toPage(page, x, y) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const scale = Math.min(box.width / 1280, box.height / 720);
  return {
    x: box.left + box.width / 2 + x * scale,
    y: box.top + box.height / 2 - y * scale
  };
}

// Touches through the DevTools protocol, as a touch screen would send them. `points` are
// {id, x, y} in screen space; the ones listed stay down until a later call leaves them out.
async function touch(page, type, points) {
  const client = await page.createCDPSession();
  const touchPoints = [];
  for (const p of points) {
    const at = await toPage(page, p.x, p.y);
    touchPoints.push({ x: at.x, y: at.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 });
  }
  await client.send('Input.dispatchTouchEvent', { type, touchPoints });
  await client.detach();
}

function objectAt(dump, p) {
  const o = dump.objects.find((x) => x.path === p);
  assert.ok(o, 'no object ' + p + ' in the dump');
  return o;
}

module.exports = { start, open, query, touch, toPage, objectAt, VIEW };
