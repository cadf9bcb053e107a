// The page in Firefox ESR (Debian's firefox-esr, through puppeteer's WebDriver BiDi): it loads,
// draws, takes a click and keeps a save across a reload.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { test, before, after } = require('node:test');
const puppeteer = require('puppeteer-core');
const h = require('./harness.js');

function firefox() {
  if (process.env.FIREFOX) return process.env.FIREFOX;
  for (const name of ['firefox-esr', 'firefox']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim();
    } catch (e) { /* next */ }
  }
  return '';
}

const binary = firefox();
const why = binary ? false : 'no Firefox (Debian package firefox-esr)';
let server, browser, profile;
before(async () => {
  if (why) return;
  server = await h.server();
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'emberstone-firefox-'));
  browser = await puppeteer.launch({
    browser: 'firefox', executablePath: binary, headless: true, userDataDir: profile,
    defaultViewport: h.VIEW, protocolTimeout: 120000,
    extraPrefsFirefox: { 'media.autoplay.default': 0 }
  });
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

const exited = () => Module.emberExitCode !== null && Module.emberExitCode !== undefined;
const readFile = (name) => {
  try { return Module.FS.readFile(name, { encoding: 'utf8' }); } catch (e) { return null; }
};

test('Firefox: loads, draws, takes a click and keeps a save across a reload', { skip: why }, async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const tracing = 'frames 30\n' + 'dump /d.json\nframes 15\n'.repeat(40);
  await page.goto(server.base + h.query(['--scene', 'Main'], tracing));
  // A still menu is presented once (the window presents only a changed picture).
  await page.waitForFunction(() => Module.emberPictures >= 1, { timeout: 60000 });
  const shot = h.decodePng(await page.screenshot({ type: 'png' }));
  const colours = new Set();
  for (let i = 0; i < shot.rgba.length; i += 4 * 97) colours.add(shot.rgba.readUInt32BE(i));
  assert.ok(colours.size > 20, 'only ' + colours.size + ' colours: nothing drawn');
  await page.waitForFunction((read) => {
    const d = new Function('return ' + read)()('/d.json');  // eslint-disable-line no-new-func
    return d && JSON.parse(d).frame >= 60;
  }, { timeout: 20000 }, String(readFile));
  const at = await h.toPage(page, 0, 40);  // the main menu's start button
  await page.mouse.click(at.x, at.y, { delay: 100 });
  await page.waitForFunction((read) => {
    const d = new Function('return ' + read)()('/d.json');  // eslint-disable-line no-new-func
    return d && JSON.parse(d).loads.some((l) => l.scene === 'SelectWorld');
  }, { timeout: 20000 }, String(readFile));

  await page.goto(server.base + h.query(['--headless'], 'store set CoinsAmount int 4343\nframes 5\n'));
  await page.waitForFunction(exited, { timeout: 30000 });
  await page.goto(server.base + h.query(['--headless', '--frames', '1', '--dump', '/state.json']));
  await page.waitForFunction(exited, { timeout: 30000 });
  const state = JSON.parse(await page.evaluate(readFile, '/state.json'));
  assert.deepStrictEqual(state.store.CoinsAmount, { type: 'int', value: 4343 });
  assert.deepStrictEqual(errors, []);
  await page.close();
});
