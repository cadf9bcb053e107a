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

// `net.state`: 'up' serves; 'down' drops every connection (the host gone); 'hang' takes the
// request and never answers (a dead link).
function serve(dir, net) {
  const hanging = new Set();
  const server = http.createServer((req, res) => {
    if (net.state === 'down') return req.socket.destroy();
    if (net.state === 'hang') {
      hanging.add(res);
      res.on('close', () => hanging.delete(res));
      return;
    }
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
    // `net.workerEdit`: a line added to the service worker, as a new build would change it.
    if (url.pathname === '/sw.js' && net.workerEdit) {
      return res.end(fs.readFileSync(name, 'utf8') + '\n' + net.workerEdit + '\n');
    }
    fs.createReadStream(name).pipe(res);
  });
  server.unhang = () => { for (const res of hanging) res.destroy(); };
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

// The page server alone (for browsers driven otherwise): {base, network(state), stop()}.
async function server() {
  assert.ok(OUT && fs.existsSync(path.join(OUT, 'index.html')),
            'EMBER_WEB_OUT must name a built page folder (tools/web.sh OUTDIR)');
  const net = { state: 'up' };
  const s = await serve(path.resolve(OUT), net);
  return {
    base: 'http://127.0.0.1:' + s.address().port + '/',
    network(state) {
      net.state = state;
      if (state !== 'hang') s.unhang();
    },
    stop() {
      s.unhang();
      s.close();
    }
  };
}

// One browser with its own profile (IndexedDB survives reloads within it) and the page server;
// `extraArgs` are more of Chromium's switches (--disable-webgl, say).
async function start(extraArgs = []) {
  assert.ok(OUT && fs.existsSync(path.join(OUT, 'index.html')),
            'EMBER_WEB_OUT must name a built page folder (tools/web.sh OUTDIR)');
  const net = { state: 'up' };
  const server = await serve(path.resolve(OUT), net);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'emberstone-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--autoplay-policy=no-user-gesture-required', '--mute-audio',
                '--disable-background-timer-throttling', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push(...extraArgs);
  const browser = await puppeteer.launch({
    executablePath: chromium(), headless: true, args, userDataDir: profile,
    defaultViewport: null, protocolTimeout: 120000
  });
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  return {
    browser, base, net,
    // The service worker the server gives from now on has this line added (a new build's).
    newWorker(line) { net.workerEdit = line; },
    // The network from here on: 'up', 'down' or 'hang' (see serve()).
    network(state) {
      net.state = state;
      if (state !== 'hang') server.unhang();
    },
    async stop() {
      server.unhang();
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
async function newPage(browser) {
  try {
    return await browser.newPage();
  } catch (e) {
    // Chromium sometimes drops the first attempt while a service worker target comes or goes.
    if (!/Session with given id not found/.test(e.message)) throw e;
    await new Promise((r) => setTimeout(r, 200));
    return browser.newPage();
  }
}

// `files` ({path: Buffer}) are put into the page's file system before the run starts.
// `tap`: a player's run (no automation on the command line) waits on its title screen; tap it
// once it shows "Tap to play".
// `scale`: the device pixel ratio; `view` ({width, height}, CSS pixels) and `mobile`: a phone's
// screen instead of the reference picture's.
async function open(env, args, script,
                    { until, timeout = 120000, touch = true, files, tap = false, scale = 1,
                      view = VIEW, mobile = false } = {}) {
  const page = await newPage(env.browser);
  await page.setViewport({ ...view, hasTouch: touch, isMobile: mobile, deviceScaleFactor: scale });
  if (files) {
    const encoded = {};
    for (const name of Object.keys(files)) encoded[name] = Buffer.from(files[name]).toString('base64');
    await page.evaluateOnNewDocument((f) => { window.emberFiles = f; }, encoded);
  }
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
  if (tap) await tapToPlay(page);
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

// Waits for the title screen's "Tap to play" and taps it (a mouse click: the title takes any
// pointer); resolves once the title is gone and the game runs on.
async function tapToPlay(page, timeout = 60000) {
  await page.waitForFunction(() => document.getElementById('title').classList.contains('ready'),
                             { timeout });
  await page.click('#title');
  await page.waitForFunction(() => document.getElementById('title').hidden, { timeout });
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

// Touches through the DevTools protocol, as a touch screen would send them: `points` are the
// fingers that go down (touchStart), move (touchMove) or lift (touchEnd), {id, x, y} in screen
// space; the others stay as they are.
const sessions = new WeakMap();  // one DevTools session a page: a touch sequence lives in it
async function touch(page, type, points) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const client = sessions.get(page);
  const touchPoints = [];
  for (const p of points) {
    const at = await toPage(page, p.x, p.y);
    touchPoints.push({ x: at.x, y: at.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 });
  }
  await client.send('Input.dispatchTouchEvent', { type, touchPoints });
}

// Decodes an 8-bit RGB or RGBA PNG (what Chromium's screenshots are) to {width, height, rgba}.
function decodePng(bytes) {
  const buf = Buffer.from(bytes);
  const zlib = require('node:zlib');
  let width = 0, height = 0, channels = 0;
  const idat = [];
  for (let at = 8; at < buf.length;) {
    const len = buf.readUInt32BE(at), kind = buf.toString('latin1', at + 4, at + 8);
    const data = buf.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      assert.strictEqual(data[8], 8, 'an 8-bit PNG');
      channels = { 2: 3, 6: 4 }[data[9]];
      assert.ok(channels, 'an RGB or RGBA PNG');
    } else if (kind === 'IDAT') {
      idat.push(data);
    }
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 4; ++k) {
        out[(y * width + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
      }
    }
    prev = line;
  }
  return { width, height, rgba: out };
}

// The store file as the page left it in IndexedDB (IDBFS keeps each file of /data under its
// path), read from an empty page of the same origin; null when there is none.
async function storedPrefs(env) {
  const probe = await newPage(env.browser);
  await probe.goto(env.base + 'probe.html');
  const text = await probe.evaluate(() => new Promise((resolve, reject) => {
    const req = indexedDB.open('/data');
    req.onerror = () => reject(new Error('cannot open the IndexedDB database /data'));
    req.onsuccess = () => {
      const db = req.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/prefs.json');
      get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
      get.onerror = () => reject(new Error('cannot read /data/prefs.json'));
    };
  }));
  await probe.close();
  return text === null ? null : JSON.parse(text);
}

function objectAt(dump, p) {
  const o = dump.objects.find((x) => x.path === p);
  assert.ok(o, 'no object ' + p + ' in the dump');
  return o;
}

module.exports = {
  start, server, open, query, touch, toPage, objectAt, decodePng, storedPrefs, tapToPlay, newPage, VIEW
};
