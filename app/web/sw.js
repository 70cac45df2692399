// The game's service worker: it keeps one build of the game for play without a network, in a cache
// named after the build, and takes a new build when one is served.
//
// - Installing keeps every file of this build (the page, the program, its data, the icons); the
//   program's files are asked for with the build's stamp, so a later build never mixes with this one.
// - The page itself is asked of the network first, so that a new build is found whenever there is a
//   network, and taken from the cache when there is none.
// - Everything else comes from the cache when it is there.
// - A new build's worker (this file changes with every build) takes over at once and drops the caches
//   of older builds; a page still running the old build needs nothing more from them.
'use strict';
var CACHE = 'furrow-@BUILD@';
var FILES = @FILES@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.indexOf('furrow-') === 0 && name !== CACHE; })
      .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    // The page's options (?autoplay, ...) do not change the page: offline, any of them gets it.
    event.respondWith(fetch(request).catch(function () {
      return caches.open(CACHE).then(function (cache) { return cache.match('./'); });
    }));
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request).then(function (kept) { return kept || fetch(request); });
  }));
});
