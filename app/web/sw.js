// The page's offline copy: one build at a time, every file of it, kept under the build's version
// (written here by app/web/stamp.py). A new build's worker downloads its files whole beside the
// old copy and waits; the page offers a reload, and only then does it take over and drop the old
// copy, so a page never runs files of two builds.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'brawler-' + VERSION;

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // The files as the server has them now, checked to be this build's: a build made while this
    // one downloaded would otherwise mix with it.
    const stamp = await fetch('build.json', { cache: 'no-cache' }).then(r => r.json());
    if (stamp.version !== VERSION) throw new Error('the server has build ' + stamp.version + ', not ' + VERSION);
    await Promise.all(FILES.map(async file => {
      const response = await fetch(file, { cache: 'no-cache' });
      if (!response.ok) throw new Error(file + ': ' + response.status);
      await cache.put(file, response);
    }));
  })());
});

self.addEventListener('message', event => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('brawler-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let file = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (file === '') file = 'index.html';
  if (file === null || !FILES.includes(file)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(file);
    return kept || fetch(request);
  })());
});
