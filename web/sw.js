// Lets the page be installed and played offline: the network first (a new build is always
// taken), the last copy of each file when there is no network.
'use strict';
const CACHE = 'emberstone';

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (e) => e.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== self.location.origin) return;
  // One copy per file, whatever the query string (the command line) says.
  const key = url.origin + url.pathname;
  e.respondWith(
    fetch(e.request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((c) => c.put(key, copy));
        }
        return response;
      })
      .catch(() => caches.match(key).then((r) => r || Response.error())));
});
