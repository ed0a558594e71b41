// The static server of scripts/web.sh and the browser tests: what it serves, with which type, and
// what it refuses (anything outside the site, folders, hidden files).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliDecompressSync } from 'node:zlib';
import { startServer } from './serve.mjs';

let root;
let server;

// A raw GET, so paths reach the server exactly as written (no client-side normalising of "..").
function get(path, headers = {}) {
  return new Promise((ok, fail) => {
    const req = request({ host: '127.0.0.1', port: server.port, path, headers }, (res) => {
      const parts = [];
      res.on('data', (part) => parts.push(part));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.on('error', fail);
    req.end();
  });
}

before(async () => {
  const top = mkdtempSync(join(tmpdir(), 'pelmora-serve-'));
  root = join(top, 'site');
  mkdirSync(join(root, 'sub'), { recursive: true });
  writeFileSync(join(top, 'secret.txt'), 'outside the site');
  writeFileSync(join(root, 'index.html'), '<!doctype html><title>x</title>');
  writeFileSync(join(root, 'pelmora.wasm'), Buffer.alloc(4096, 7));
  writeFileSync(join(root, 'pelmora.webmanifest'), '{}');
  writeFileSync(join(root, '.hidden'), 'no');
  symlinkSync(join(top, 'secret.txt'), join(root, 'link.txt'));
  server = await startServer({ root, port: 0, hosts: ['127.0.0.1'] });
});

after(async () => {
  await server.close();
  rmSync(join(root, '..'), { recursive: true, force: true });
});

test('serves the site with the types browsers insist on', async () => {
  const cases = [
    { path: '/', type: 'text/html; charset=utf-8' },
    { path: '/?store=a', type: 'text/html; charset=utf-8' },
    { path: '/pelmora.wasm', type: 'application/wasm' },
    { path: '/pelmora.webmanifest', type: 'application/manifest+json' },
  ];
  for (const c of cases) {
    const res = await get(c.path);
    assert.equal(res.status, 200, c.path);
    assert.equal(res.headers['content-type'], c.type, c.path);
  }
});

test('refuses what lies outside the site, folders and hidden files', async () => {
  for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/sub/../../secret.txt', '/sub/', '/sub',
    '/.hidden', '/link.txt', '/missing.js', '/%00', '/%E0%A4%A']) {
    const res = await get(path);
    assert.ok(res.status === 404 || res.status === 400, `${path}: ${res.status}`);
    assert.ok(!res.body.toString().includes('outside the site'), path);
  }
  assert.equal((await get('/')).status, 200);
});

test('revalidates with its tag and compresses when asked', async () => {
  const first = await get('/pelmora.wasm', { 'accept-encoding': 'gzip, br' });
  assert.equal(first.headers['content-encoding'], 'br');
  assert.deepEqual(brotliDecompressSync(first.body), Buffer.alloc(4096, 7));
  const again = await get('/pelmora.wasm', { 'if-none-match': first.headers.etag });
  assert.equal(again.status, 304);
});
