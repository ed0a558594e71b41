// A small static server for the browser build: serves one folder (the site) and nothing outside it,
// with no directory listings, the MIME types browsers insist on (.wasm for streaming compilation,
// .webmanifest), ETags so the service worker's install revalidates instead of downloading again,
// and gzip or brotli when the browser asks (a phone on a weak network gets a third of the bytes).
//   node serve.mjs SITE_DIR [--port N] [--host ADDRESS]...
// Prints "serving http://HOST:PORT/" for each address once it listens (port 0 picks a free one).
import { createServer } from 'node:http';
import { readFile, realpath, stat } from 'node:fs/promises';
import { extname, resolve, sep } from 'node:path';
import { brotliCompressSync, gzipSync, constants as zlib } from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

function usage(message) {
  console.error(`serve.mjs: ${message}\nusage: node serve.mjs SITE_DIR [--port N] [--host ADDRESS]...`);
  process.exit(2);
}

function parseArgs(argv) {
  const options = { root: null, port: 8080, hosts: [] };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    if (arg === '--port' || arg === '--host') {
      const value = argv[++i];
      if (value === undefined) usage(`${arg} needs a value`);
      if (arg === '--port') {
        if (!/^[0-9]{1,5}$/.test(value) || Number(value) > 65535) usage(`not a port: ${value}`);
        options.port = Number(value);
      } else {
        if (!/^[0-9A-Za-z.:_-]{1,64}$/.test(value)) usage(`not an address: ${value}`);
        options.hosts.push(value);
      }
    } else if (options.root === null && !arg.startsWith('--')) {
      options.root = arg;
    } else {
      usage(`unknown argument ${arg}`);
    }
  }
  if (options.root === null) usage('no site folder');
  if (options.hosts.length === 0) options.hosts.push('127.0.0.1');
  return options;
}

// Compressed bodies are kept per file and version, so each is made once.
const compressed = new Map();

function encodedBody(path, tag, body, encoding) {
  const key = `${path}\n${tag}\n${encoding}`;
  let out = compressed.get(key);
  if (!out) {
    out = encoding === 'br'
      ? brotliCompressSync(body, { params: { [zlib.BROTLI_PARAM_QUALITY]: 9, [zlib.BROTLI_PARAM_SIZE_HINT]: body.length } })
      : gzipSync(body, { level: 9 });
    compressed.set(key, out);
  }
  return out;
}

function pickEncoding(header, type) {
  if (!header || type === 'image/png') return null;
  const accepted = header.split(',').map((part) => part.trim().split(';')[0]);
  if (accepted.includes('br')) return 'br';
  if (accepted.includes('gzip')) return 'gzip';
  return null;
}

export function startServer({ root, port = 0, hosts = ['127.0.0.1'], log = () => {} }) {
  const site = resolve(root);
  let siteReal = site;
  const handler = async (req, res) => {
    const fail = (status, text) => {
      res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' });
      res.end(`${text}\n`);
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return fail(405, 'method not allowed');
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      return fail(400, 'bad request');
    }
    if (pathname.includes('\0')) return fail(400, 'bad request');
    if (pathname.endsWith('/')) pathname += 'index.html';
    const file = resolve(site, `.${pathname}`);
    // Only regular files inside the site, and no hidden ones: a folder is never listed.
    if (file !== site && !file.startsWith(site + sep)) return fail(404, 'not found');
    if (file.slice(site.length).split(sep).some((part) => part.startsWith('.'))) return fail(404, 'not found');
    let info;
    try {
      // A link inside the site may point anywhere: what it reaches must be inside too.
      const real = await realpath(file);
      if (!real.startsWith(siteReal + sep)) return fail(404, 'not found');
      info = await stat(real);
    } catch {
      return fail(404, 'not found');
    }
    if (!info.isFile()) return fail(404, 'not found');
    const type = kTypes[extname(file).toLowerCase()] || 'application/octet-stream';
    const tag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': type,
      ETag: tag,
      // Always revalidated: the service worker is what keeps the game for offline starts.
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
      Vary: 'Accept-Encoding',
    };
    if (req.headers['if-none-match'] === tag) {
      res.writeHead(304, headers);
      return res.end();
    }
    let body;
    try {
      body = await readFile(file);
    } catch {
      return fail(404, 'not found');
    }
    const encoding = pickEncoding(req.headers['accept-encoding'], type);
    if (encoding && body.length > 1024) {
      body = encodedBody(file, tag, body, encoding);
      headers['Content-Encoding'] = encoding;
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
    log(`${req.method} ${pathname} ${res.statusCode}`);
  };
  const servers = hosts.map((host) => createServer((req, res) => {
    handler(req, res).catch(() => {
      if (!res.headersSent) res.writeHead(500);
      res.end();
    });
  }));
  // One after the other: every address shares the first one's port (a free one when 0 was asked).
  const listen = (server, host, wanted) => new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(wanted, host, () => ok(server));
  });
  return (async () => {
    siteReal = await realpath(site);
    const closeAll = () => Promise.all(servers.map((s) => new Promise((ok) => {
      s.closeAllConnections?.();
      s.close(() => ok());
    })));
    try {
      await listen(servers[0], hosts[0], port);
      for (let i = 1; i < servers.length; ++i) await listen(servers[i], hosts[i], servers[0].address().port);
    } catch (error) {
      await closeAll();
      throw error;
    }
    const bound = servers[0].address().port;
    return {
      port: bound,
      urls: hosts.map((host) => `http://${host.includes(':') ? `[${host}]` : host}:${bound}/`),
      close: closeAll,
    };
  })();
}

if (process.argv[1] && resolve(process.argv[1]) === resolve(new URL(import.meta.url).pathname)) {
  const options = parseArgs(process.argv.slice(2));
  try {
    const info = await stat(options.root);
    if (!info.isDirectory()) usage(`${options.root} is not a folder`);
  } catch {
    usage(`${options.root} is not there`);
  }
  try {
    const server = await startServer({ ...options, log: process.env.PELMORA_SERVE_LOG ? console.error : undefined });
    for (const url of server.urls) console.log(`serving ${url}`);
    const stop = () => server.close().then(() => process.exit(0));
    process.on('SIGINT', stop);
    process.on('SIGTERM', stop);
  } catch (error) {
    console.error(`serve.mjs: cannot listen: ${error.message}`);
    process.exit(1);
  }
}
