// The site's service worker: on the first visit it keeps every file of the site in a cache
// named after this build, and from then on answers from that cache, so the app opens with the
// network cut. A new build has a new version, so its files replace the old cache whole.
// scripts/web.sh writes the version and the file list in place of the two markers.
"use strict";
const VERSION = "@WG_VERSION@";
const FILES = @WG_FILES@;
const CACHE = "wordgarden-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names
        .filter((name) => name.startsWith("wordgarden-") && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page's query (?trace) names no other file.
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(request)));
});
