// The page as an app: every file of one build, kept in a cache named for
// that build and served from it first, so that after one visit the page
// starts with no network at all. make_worker.py writes the build's name and
// its files' digests in; a new build is therefore a new worker, which the
// browser finds at a visit and installs in the background. It takes over
// once its cache is whole: a page already running has all it needs in
// memory and plays on, and a page still starting starts again (page.js), so
// none runs one build's script with another's wasm.
"use strict";
const build = "@SEVENDOWN_BUILD@";
const files = { /* @SEVENDOWN_FILES@ */ };  // name: SHA-256 in hex

// Named for the folder too: two copies of the page on one server keep
// their own caches.
const ours = "7down " + self.registration.scope + " ";
const cacheName = ours + build;

function hex(digest) {
  return [...new Uint8Array(digest)].map((byte) => byte.toString(16).padStart(2, "0")).join("");
}

// The file as this build has it. What the HTTP cache holds is taken when it
// is this build's; otherwise, or when the server changed the file while
// this worker was fetched, the server's own, checked again.
async function fetchOurs(name) {
  for (const mode of ["default", "reload"]) {
    const response = await fetch(new Request(name, { cache: mode }));
    if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
    const bytes = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest("SHA-256", bytes)) === files[name])
      return new Response(bytes, { status: 200, headers: response.headers });
  }
  throw new Error(`${name} on the server is not build ${build}'s`);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    try {
      await Promise.all(Object.keys(files).map(async (name) => cache.put(name, await fetchOurs(name))));
    } catch (error) {
      // Tried again at the next visit, from nothing.
      await caches.delete(cacheName);
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith(ours) && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url), scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // The folder itself is its index.html; a query (?scale=2) asks the same file.
  const name = decodeURIComponent(url.pathname.substring(scope.pathname.length)) || "index.html";
  if (!Object.hasOwn(files, name)) return;
  event.respondWith((async () => (await (await caches.open(cacheName)).match(name)) || fetch(request))());
});
