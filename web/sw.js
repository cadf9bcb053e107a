// Makes the page playable offline from the first visit on, and quick to start on every visit.
//
// - Installing caches every file of the build (tools/web.sh stamps the list and the version in
//   below) in a cache named by the version; the server's validators make that a revalidation of
//   what the page has just downloaded, not a second download.
// - Cache first: the build's files come from the cache, with no network request in the way, so a
//   hanging or missing network does not hold the start. Anything else goes to the network.
// - A new build means a new sw.js: the browser installs it in the background while the old one
//   goes on serving; it waits until the page tells it to take over (the "new version" offer on
//   the next start), then the old caches are deleted.
'use strict';
const BUILD = /*@BUILD@*/null || { version: 'unstamped', files: {} };
const CACHE = 'emberstone-' + BUILD.version;
const PREFIX = 'emberstone-';
const scope = new URL(self.registration.scope);

// The build's files by path (the scope's root is the page).
const files = new Map();
for (const name of Object.keys(BUILD.files)) files.set(new URL(name, scope).pathname, name);
files.set(scope.pathname, 'index.html');

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(
    // Revalidated against the server (not the browser's possibly older copy).
    Object.keys(BUILD.files).map((name) => new Request(name, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((n) => n.startsWith(PREFIX) && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (e) => {
  if (e.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  const url = new URL(e.request.url);
  // One copy per file, whatever the query string (the command line) says.
  const name = url.origin === scope.origin ? files.get(url.pathname) : undefined;
  if (name === undefined) return;
  // A miss (the cache was cleared under the worker): the network, not cached here, so that the
  // cache never mixes two builds.
  e.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(name))
    .then((hit) => hit || fetch(e.request)));
});
