// Keeps the page's own files, so that after one visit it opens without a network. make web
// puts the list of the files and a version made from their bytes into the copy beside the
// page: a new build is a new version, which replaces the files kept before.
'use strict';
const version = 'SITE_VERSION';
const siteFiles = ['SITE_FILES'];
const keptFiles = 'trelunax-' + version;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(keptFiles)
    .then((cache) => cache.addAll(siteFiles))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('trelunax-') &&
                                                        name !== keptFiles)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page's own files from what is kept, whatever query a link adds; anything else from the
// network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(keptFiles)
    .then((cache) => cache.match(event.request, {ignoreSearch: true}))
    .then((kept) => kept || fetch(event.request)));
});
