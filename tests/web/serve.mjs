// Serves the page's folder on 127.0.0.1 only, gzip-compressed for browsers that take it (the wasm,
// the script and the packed content shrink to about a third). Used by scripts/web.sh and the tests.
//   node serve.mjs DIR [PORT]   (PORT 0 or none: any free port) prints the address, serves until killed
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
};

export async function startServer(dir, port = 0) {
  const root = normalize(dir + sep);
  const zipped = new Map();  // path -> gzip bytes, made once per file and modification time
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      const file = normalize(join(root, path === '/' ? 'index.html' : path));
      // Nothing outside the folder, whatever the address says.
      if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
      const info = await stat(file);
      let body = await readFile(file);
      const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        const key = file + ':' + info.mtimeMs;
        if (!zipped.has(key)) zipped.set(key, gzipSync(body, { level: 9 }));
        body = zipped.get(key);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve, reject) => server.once('error', reject).listen(port, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise(r => server.close(r)) };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) { console.error('usage: node serve.mjs DIR [PORT]'); process.exit(2); }
  const { url } = await startServer(dir, Number(port || 0));
  console.log(url);
}
