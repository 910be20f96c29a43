// The page's server (serve.mjs) as a browser meets it: validators on every file and 304 for a
// copy still current, the build's own gzip copy sent as it is (and the plain file to a client
// that takes no gzip, under a tag of its own), a new tag when the file changes, and nothing from
// outside the folder.
//   node serve_test.mjs WORK_DIR
import { mkdirSync, mkdtempSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { startServer } from './serve.mjs';

const [workRoot] = process.argv.slice(2);
if (!workRoot) { console.error('usage: node serve_test.mjs WORK_DIR'); process.exit(2); }
mkdirSync(workRoot, { recursive: true });
const dir = mkdtempSync(join(workRoot, 'serve-'));
mkdirSync(join(dir, 'page'));
const page = join(dir, 'page');
writeFileSync(join(dir, 'secret.txt'), 'not for the network');
const script = 'console.log("the build");\n'.repeat(50);
writeFileSync(join(page, 'index.js'), script);
// A copy the server must send untouched: marked so it differs from what it would compress itself.
const own = gzipSync(Buffer.from(script), { level: 1 });
writeFileSync(join(page, 'index.js.gz'), own);
writeFileSync(join(page, 'icon.png'), Buffer.from([0x89, 0x50, 0x4e, 0x47]));

let failures = 0;
const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures++; };

function get(url, headers = {}, path = null) {
  return new Promise((resolve, reject) => {
    const u = new URL(url);
    const req = request({ host: u.hostname, port: u.port, path: path || u.pathname, headers }, res => {
      const parts = [];
      res.on('data', d => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.on('error', reject);
    req.end();
  });
}

const server = await startServer(page);
try {
  const zipped = await get(server.url + 'index.js', { 'accept-encoding': 'gzip, deflate' });
  check(zipped.status === 200 && zipped.headers['content-encoding'] === 'gzip', 'a browser taking gzip gets it');
  check(zipped.body.equals(own), "the build's own compressed copy, as it is");
  check(!!zipped.headers.etag && !!zipped.headers['last-modified'], `with validators (${zipped.headers.etag}, ${zipped.headers['last-modified']})`);
  const plain = await get(server.url + 'index.js');
  check(plain.status === 200 && !plain.headers['content-encoding'] && plain.body.toString() === script, 'a client without gzip gets the plain file');
  check(plain.headers.etag !== zipped.headers.etag, 'under a tag of its own');
  const again = await get(server.url + 'index.js', { 'accept-encoding': 'gzip', 'if-none-match': zipped.headers.etag });
  check(again.status === 304 && again.body.length === 0, `the same tag again: 304 Not Modified, no body (${again.status})`);
  const wrongEncoding = await get(server.url + 'index.js', { 'if-none-match': zipped.headers.etag });
  check(wrongEncoding.status === 200, 'the compressed tag does not answer for the plain file');
  const since = await get(server.url + 'icon.png', {}, null);
  const dated = await get(server.url + 'icon.png', { 'if-modified-since': since.headers['last-modified'] });
  check(dated.status === 304, `If-Modified-Since with the file's date: 304 (${dated.status})`);
  // A rebuild: new contents, a new tag, and the stale compressed copy no longer sent.
  const next = script + 'console.log("the next build");\n';
  writeFileSync(join(page, 'index.js'), next);
  const later = new Date(Date.now() + 5000);
  utimesSync(join(page, 'index.js'), later, later);
  const rebuilt = await get(server.url + 'index.js', { 'accept-encoding': 'gzip', 'if-none-match': zipped.headers.etag });
  check(rebuilt.status === 200 && rebuilt.headers.etag !== zipped.headers.etag, 'after a rebuild the old tag gets the new file');
  check(!rebuilt.body.equals(own), 'and not the older compressed copy');
  for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt']) {
    const outside = await get(server.url, {}, path);
    check(outside.status === 403 || outside.status === 404, `${path}: nothing from outside the folder (${outside.status})`);
    check(!outside.body.toString().includes('not for the network'), `${path}: the file's contents never sent`);
  }
  check((await get(server.url + 'missing.js')).status === 404, 'a missing file: 404');
} finally {
  await server.close();
}
process.exit(failures ? 1 : 0);
