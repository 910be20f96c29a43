// Serves the page's folder: on 127.0.0.1 unless told otherwise, gzip-compressed for browsers that
// take it (the build's own .gz copies as they are; the wasm, the script and the packed content
// shrink to about a third), with validators so that a browser's second visit downloads only what
// changed (ETag and Last-Modified; a matching request gets 304 Not Modified). Used by
// scripts/web.sh and the tests.
//   node serve.mjs DIR [PORT] [HOST]   (PORT 0 or none: any free port) prints the address,
//                                      serves until killed
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { createHash } from 'node:crypto';
import { extname, join, normalize, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json',
};

// What goes out for one file, made once per file and modification time.
async function prepare(file, cache) {
  const info = await stat(file);
  if (!info.isFile()) throw new Error('not a file');
  const key = file + ':' + info.mtimeMs;
  let entry = cache.get(key);
  if (entry) return entry;
  const body = await readFile(file);
  let zipped = null;
  try {
    const gz = file + '.gz';
    if ((await stat(gz)).mtimeMs >= info.mtimeMs) zipped = await readFile(gz);
  } catch { /* no copy of its own: compressed here */ }
  if (!zipped && /\.(html|js|wasm|data|json|webmanifest|svg)$/.test(file)) zipped = gzipSync(body, { level: 9 });
  const tag = createHash('sha1').update(body).digest('base64url').slice(0, 20);
  entry = { body, zipped, tag: `"${tag}"`, modified: new Date(Math.floor(info.mtimeMs / 1000) * 1000) };
  cache.set(key, entry);
  return entry;
}

export async function startServer(dir, port = 0, host = '127.0.0.1') {
  const root = normalize(dir + sep);
  const cache = new Map();
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      const file = normalize(join(root, path === '/' ? 'index.html' : path));
      // Nothing outside the folder, whatever the address says.
      if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
      const entry = await prepare(file, cache);
      const gzip = entry.zipped && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
      // One tag per encoding: a cache holding the compressed bytes must not answer for the plain.
      const tag = gzip ? entry.tag.replace(/"$/, '-gz"') : entry.tag;
      const headers = {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        // Kept, but asked about on every visit: a rebuild shows at once, an unchanged file costs a 304.
        'Cache-Control': 'no-cache', 'ETag': tag, 'Last-Modified': entry.modified.toUTCString(), 'Vary': 'Accept-Encoding',
      };
      const match = req.headers['if-none-match'];
      const since = Date.parse(req.headers['if-modified-since'] || '');
      if (match ? match.split(/\s*,\s*/).includes(tag) : since >= entry.modified.getTime()) {
        res.writeHead(304, headers).end();
        return;
      }
      const body = gzip ? entry.zipped : entry.body;
      if (gzip) headers['Content-Encoding'] = 'gzip';
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers).end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve, reject) => server.once('error', reject).listen(port, host, resolve));
  const shown = host.includes(':') ? `[${host}]` : host;
  return {
    url: `http://${shown === '0.0.0.0' ? '127.0.0.1' : shown}:${server.address().port}/`,
    port: server.address().port,
    close: () => new Promise(r => { server.close(r); server.closeAllConnections?.(); }),
  };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [dir, port, host] = process.argv.slice(2);
  if (!dir) { console.error('usage: node serve.mjs DIR [PORT] [HOST]'); process.exit(2); }
  const listen = host || '127.0.0.1';
  const { url, port: bound } = await startServer(dir, Number(port || 0), listen);
  if (listen === '0.0.0.0' || listen === '::') {
    // Every address of this machine's networks: the one a phone on the same network opens.
    const { networkInterfaces } = await import('node:os');
    const ours = Object.values(networkInterfaces()).flat().filter(a => !a.internal && a.family === 'IPv4');
    for (const a of ours) console.log(`http://${a.address}:${bound}/`);
  }
  console.log(url);
}
