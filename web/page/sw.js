// Keeps the whole drill on the device: every file of the page is stored at
// the first visit, and each request is answered from the network when there
// is one (so a new version arrives whole) and from the store when not.
'use strict';
const STORE = 'drimo';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const files = await (await fetch('precache.json', { cache: 'no-store' })).json();
    const store = await caches.open(STORE);
    await store.addAll(files);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

// The school server's API and the teachers' pages are never stored: they
// are one person's, and a stored answer would be stale.
const passing = ['api/', 'teacher'].map((path) => new URL(path, self.registration.scope).href);

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  if (passing.some((prefix) => request.url.startsWith(prefix))) return;
  event.respondWith((async () => {
    const store = await caches.open(STORE);
    try {
      const answer = await fetch(request);
      if (answer.ok) await store.put(request, answer.clone());
      return answer;
    } catch (offline) {
      const kept = await store.match(request, { ignoreSearch: true });
      if (kept) return kept;
      throw offline;
    }
  })());
});
