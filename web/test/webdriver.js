// A small W3C WebDriver client, for WebKitGTK (Debian's webkit2gtk-driver: WebKitWebDriver driving
// WebKit's MiniBrowser, the engine iPhones share) in an X server of its own (Xvfb): sessions,
// navigation, scripts, pointer actions and screenshots; just what the page's tests need.
'use strict';
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { spawn, execFileSync } = require('node:child_process');

function onPath(name) {
  try {
    return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim();
  } catch (e) {
    return '';
  }
}

// The MiniBrowser that Debian's libwebkit2gtk ships, or WEBKIT_BROWSER.
function miniBrowser() {
  if (process.env.WEBKIT_BROWSER) return process.env.WEBKIT_BROWSER;
  for (const dir of ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib']) {
    for (const v of ['webkit2gtk-4.1', 'webkit2gtk-4.0']) {
      const p = path.join(dir, v, 'MiniBrowser');
      if (fs.existsSync(p)) return p;
    }
  }
  return '';
}

// Why WebKit cannot be driven here, or '' when it can.
function missing() {
  if (!onPath('WebKitWebDriver')) return 'no WebKitWebDriver (Debian package webkit2gtk-driver)';
  if (!onPath('Xvfb')) return 'no Xvfb (Debian package xvfb)';
  if (!miniBrowser()) return 'no WebKitGTK MiniBrowser (Debian package libwebkit2gtk-4.1-0)';
  return '';
}

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const port = s.address().port;
      s.close(() => resolve(port));
    });
  });
}

async function waitFor(fn, ms, what) {
  const deadline = Date.now() + ms;
  for (;;) {
    try {
      const v = await fn();
      if (v) return v;
    } catch (e) { /* not yet */ }
    if (Date.now() > deadline) throw new Error('timed out: ' + what);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Xvfb, the driver and one session. `stop()` ends all three.
async function start() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'emberstone-webkit-'));
  const procs = [];
  const xlog = fs.openSync(path.join(dir, 'xvfb.log'), 'w');
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x720x24', '-nolisten', 'tcp'],
                     { stdio: ['ignore', xlog, xlog, 'pipe'] });
  procs.push(xvfb);
  const display = await new Promise((resolve, reject) => {
    let out = '';
    xvfb.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve(':' + out.trim());
    });
    xvfb.on('exit', () => reject(new Error('Xvfb did not start: ' + fs.readFileSync(path.join(dir, 'xvfb.log'), 'utf8'))));
  });
  const port = await freePort();
  const dlog = fs.openSync(path.join(dir, 'driver.log'), 'w');
  const driver = spawn('WebKitWebDriver', ['--port=' + port], {
    stdio: ['ignore', dlog, dlog],
    // A fresh profile: the driver's browser keeps its data under XDG's folders.
    env: { ...process.env, DISPLAY: display, XDG_DATA_HOME: path.join(dir, 'data'),
           XDG_CACHE_HOME: path.join(dir, 'cache'), WEBKIT_DISABLE_COMPOSITING_MODE: '1' }
  });
  procs.push(driver);
  const base = 'http://127.0.0.1:' + port;
  async function call(method, url, body) {
    const res = await fetch(base + url, {
      method, headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body)
    });
    const json = await res.json();
    if (!res.ok) throw new Error(method + ' ' + url + ': ' + JSON.stringify(json.value));
    return json.value;
  }
  await waitFor(() => call('GET', '/status').then((v) => v.ready !== false), 10000, 'WebKitWebDriver');
  const created = await call('POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation'] } } }
  });
  const s = '/session/' + created.sessionId;
  return {
    dir,
    go: (url) => call('POST', s + '/url', { url }),
    back: () => call('POST', s + '/back', {}),
    url: () => call('GET', s + '/url'),
    // Runs `fn` (a function's source) with `args` in the page; its return value.
    run: (fn, ...args) => call('POST', s + '/execute/sync', { script: 'return (' + fn + ').apply(null, arguments)', args }),
    // Waits until `fn` returns something truthy in the page.
    until: (fn, ms, what, ...args) => waitFor(
      () => call('POST', s + '/execute/sync', { script: 'return (' + fn + ').apply(null, arguments)', args }),
      ms, what),
    // A mouse click at CSS pixels (x, y) of the viewport.
    click: (x, y) => call('POST', s + '/actions', {
      actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
        { type: 'pointerMove', x: Math.round(x), y: Math.round(y), duration: 0 },
        { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 100 },
        { type: 'pointerUp', button: 0 }] }]
    }),
    screenshot: async () => Buffer.from(await call('GET', s + '/screenshot'), 'base64'),
    async stop() {
      await call('DELETE', s).catch(() => {});
      for (const p of procs.reverse()) {
        p.removeAllListeners('exit');
        p.kill();
      }
      fs.rmSync(dir, { recursive: true, force: true });
    }
  };
}

module.exports = { start, missing };
