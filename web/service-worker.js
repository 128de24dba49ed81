// Keeps every file of the site, so that after one visit it plays with no
// network, as an installed app too. The build writes in the site's files and a
// hash of them all: each build keeps its files in a cache of its own, named by
// that hash, and once it takes over, the caches of older builds go. A page is
// answered from the one cache of the build that serves it, so its script and
// its program always come from the same build; what is not kept comes from the
// network.
'use strict';

const Build = '@PASTIMES_SITE_HASH@';
const Files = [@PASTIMES_SITE_FILES@];
const Cache = `pastimes-${Build}`;

// Each file from the server itself, never the browser's own cache of an older build's.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(Cache).then((cache) => cache.addAll(['./', ...Files]
    .map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('pastimes-') && name !== Cache)
    .map((name) => caches.delete(name)))));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(Cache)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
