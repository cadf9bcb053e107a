// The page's own server (web/serve.py): validators, so that a browser's second visit costs a
// 304 and no body, and the pre-compressed copies by what the browser accepts.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { spawn } = require('node:child_process');
const { test, before, after } = require('node:test');

let server, base, dir;
before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'emberstone-serve-'));
  const body = Buffer.alloc(50000, 'emberstone ');
  fs.writeFileSync(path.join(dir, 'emberstone.data'), body);
  fs.writeFileSync(path.join(dir, 'emberstone.data.br'), zlib.brotliCompressSync(body));
  fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html><title>x</title>');
  server = spawn('python3', [path.join(__dirname, '..', 'serve.py'), dir], { stdio: ['ignore', 'pipe', 'inherit'] });
  base = await new Promise((resolve) => server.stdout.once('data', (d) => resolve(d.toString().trim().replace(/index\.html$/, ''))));
});
after(() => {
  server.kill();
  fs.rmSync(dir, { recursive: true, force: true });
});

function get(name, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(base + name, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

test('validators: a revalidation with either one is a 304 without a body', async () => {
  const plain = await get('emberstone.data');
  assert.strictEqual(plain.status, 200);
  assert.strictEqual(plain.body.length, 50000);
  assert.ok(plain.headers.etag && plain.headers['last-modified']);
  for (const headers of [{ 'If-None-Match': plain.headers.etag },
                         { 'If-Modified-Since': plain.headers['last-modified'] }]) {
    const again = await get('emberstone.data', headers);
    assert.strictEqual(again.status, 304, JSON.stringify(headers));
    assert.strictEqual(again.body.length, 0);
  }
  const stale = await get('emberstone.data', { 'If-None-Match': '"other"' });
  assert.strictEqual(stale.status, 200);
});

test('the brotli copy to a browser that takes it, gzip made on the fly otherwise', async () => {
  const br = await get('emberstone.data', { 'Accept-Encoding': 'gzip, br' });
  assert.strictEqual(br.headers['content-encoding'], 'br');
  assert.strictEqual(zlib.brotliDecompressSync(br.body).length, 50000);
  const gz = await get('emberstone.data', { 'Accept-Encoding': 'gzip' });
  assert.strictEqual(gz.headers['content-encoding'], 'gzip');
  assert.strictEqual(zlib.gunzipSync(gz.body).length, 50000);
  assert.notStrictEqual(br.headers.etag, gz.headers.etag, 'one tag per encoding');
  assert.strictEqual((await get('emberstone.data', { 'Accept-Encoding': 'gzip, br', 'If-None-Match': br.headers.etag })).status, 304);
  assert.strictEqual((await get('', {})).body.toString(), '<!doctype html><title>x</title>');
});
