// The installed page without a network: after exactly one visit online, the service worker has
// the whole build, so the game starts with the host gone and with a link that never answers.
'use strict';
const assert = require('node:assert');
const { test, before, after } = require('node:test');
const h = require('./harness.js');

let env;
before(async () => { env = await h.start(); });
after(async () => { if (env) await env.stop(); });

// A player's start (no command line): the title with its first picture behind it.
async function start(ms = 30000) {
  const page = await h.newPage(env.browser);
  await page.setViewport(h.VIEW);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const t0 = Date.now();
  await page.goto(env.base + 'index.html', { waitUntil: 'domcontentloaded', timeout: ms });
  await page.waitForFunction(() => Module.emberPictures >= 1 &&
                             document.getElementById('title').classList.contains('ready'),
                             { timeout: ms });
  return { page, errors, ms: Date.now() - t0 };
}

test('one visit online, then the game starts with the host gone and with a hanging link', async () => {
  const first = await start();
  // The worker caches every file of the build while the page runs.
  const cached = await first.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const cache = await caches.open('emberstone-' + Module.emberBuild.version);
    for (let i = 0; i < 200; ++i) {
      const keys = await cache.keys();
      if (keys.length >= Object.keys(Module.emberBuild.files).length) return keys.length;
      await new Promise((r) => setTimeout(r, 100));
    }
    return (await cache.keys()).length;
  });
  assert.strictEqual(cached, Object.keys(await first.page.evaluate(() => Module.emberBuild.files)).length);
  await first.page.close();
  try {
    for (const state of ['down', 'hang']) {
      env.network(state);
      const run = await start(20000);
      assert.deepStrictEqual(run.errors, [], state);
      assert.strictEqual(await run.page.$eval('#tap', (e) => e.textContent), 'Tap to play');
      await run.page.click('#title');
      await run.page.waitForFunction(() => Module.emberPictures >= 3, { timeout: 20000 });
      await run.page.close();
    }
  } finally {
    env.network('up');
  }
});

test('a new build installs in the background and is offered at the start that finds it', async () => {
  // A tab of the game stays open: the old worker keeps serving, so the new one waits.
  const first = await start();
  await first.page.evaluate(() => navigator.serviceWorker.ready);
  env.newWorker('// another build');
  const second = await start();
  await second.page.waitForFunction(
    () => document.getElementById('tap').textContent === 'A new version is ready: tap to start it',
    { timeout: 20000 });
  // Its tap takes the new build: the page starts again with it, and nothing waits any more.
  await Promise.all([second.page.waitForNavigation({ timeout: 20000 }), second.page.click('#title')]);
  await second.page.waitForFunction(() => document.getElementById('title').classList.contains('ready'),
                                    { timeout: 20000 });
  assert.strictEqual(await second.page.$eval('#tap', (e) => e.textContent), 'Tap to play');
  assert.ok(await second.page.evaluate(async () => !(await navigator.serviceWorker.getRegistration()).waiting));
  await second.page.close();
  await first.page.close();
});
