// Keeps the page's files so that after one visit it opens and plays with no
// network: each file is fetched from the network when there is one (so a new
// build is seen at once) and kept; without a network the kept one is used.
"use strict";

var CACHE = "kavaluna-page";
var FILES = ["./", "index.html", "page.js", "pad.js", "programs.js", "words.js", "language_control.js", "welcome.js", "programs_control.js", "phone_view.js", "continue_share.js", "reader.js", "speaker-synth.js", "speaker-timeline.js", "kavaluna.js", "kavaluna.wasm", "GAMES.FIL", "manifest.webmanifest",
             "icon-32.png", "icon-192.png", "icon-512.png"];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
                    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) { event.waitUntil(self.clients.claim()); });

self.addEventListener("fetch", function (event) {
  var request = event.request;
  var url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  // The address's parameters choose the run, not the file.
  var key = url.origin + url.pathname;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok && response.status === 200) {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { return cache.put(key, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(key).then(function (kept) {
      return kept || (url.pathname.endsWith("/") ? caches.match(url.origin + url.pathname + "index.html") : kept) ||
             Response.error();
    });
  }));
});
