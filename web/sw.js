// The page's service worker: every file of the page is kept in the browser's cache as it
// is fetched, so that after one visit the page starts with no server (the working folder
// is already in the browser). The server's copy is asked for first, so a new build is
// taken at once; the cache answers when the server does not.
"use strict";

const CACHE = "tarnek-page";
const SHELL = ["./", "index.html", "folder.js", "holds.js", "page.js", "tarnek.js", "tarnek.wasm",
  "tarnek-play.js", "tarnek-play.wasm", "icon.svg",
  "icon-192.png", "icon-512.png", "manifest.webmanifest", "data/STAND.PAL", "data/HFONT.FNT", "data/EFONT.FNT",
  "data/SAMPLE.TIL", "data/SAMPLE.MAP"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }, () => caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((cached) => cached || Response.error())));
});
