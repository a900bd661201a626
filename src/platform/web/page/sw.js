// The page's service worker: keeps the game's files in the browser so that a second visit downloads
// none of them and the page starts and plays with no network. tools/web/finish_page.py writes the
// build's name and its files with their SHA-256 into the copy beside the page.
//
// - Installing a build fetches its files (a file the last build had with the same content is taken
//   from the last build's cache instead of the network) and checks each against its hash: a file
//   that does not match fails the install, and the build that was there goes on serving.
// - The big files carry their content's hash in their names, so an old page still running beside a
//   new build finds its own files; the build before the current one is kept for it until the next.
// - Requests for the page itself (any query) get the kept index.html; the kept files are answered
//   from the cache; everything else (the configuration download) goes to the network as it is.
'use strict';
const BUILD = /*BUILD*/'';
const FILES = /*FILES*/{};
const PREFIX = 'page-';
const CACHE = PREFIX + BUILD;
const LISTING = 'page-build.json';

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function checked(name, response) {
  if (!response || !response.ok) throw new Error(`${name}: ${response ? 'HTTP ' + response.status : 'no answer'}`);
  const body = await response.clone().arrayBuffer();
  const digest = hex(await crypto.subtle.digest('SHA-256', body));
  if (digest !== FILES[name]) throw new Error(`${name}: its content does not match this build's list`);
  return response;
}

// The files other builds kept, by content hash: {hash: [cache name, file name]}.
async function keptByHash() {
  const kept = {};
  for (const key of await caches.keys()) {
    if (!key.startsWith(PREFIX) || key === CACHE) continue;
    const cache = await caches.open(key);
    const listing = await cache.match(LISTING);
    if (!listing) continue;
    let files = {};
    try {
      files = await listing.json();
    } catch (e) {
      continue;
    }
    for (const [name, hash] of Object.entries(files)) kept[hash] = [cache, name];
  }
  return kept;
}

async function install() {
  const cache = await caches.open(CACHE);
  const kept = await keptByHash();
  for (const [name, hash] of Object.entries(FILES)) {
    if (await cache.match(name)) continue;
    let response = null;
    if (kept[hash]) response = await kept[hash][0].match(kept[hash][1]);
    // A content-hashed name always means the same bytes: the browser's own cache may answer (the
    // page has just downloaded it). Any other file is revalidated with the server first.
    const hashed = /^(index|later)\.[0-9a-f]{12}\./.test(name);
    if (!response) response = await fetch(new Request(name, {cache: hashed ? 'default' : 'no-cache'}));
    await cache.put(name, await checked(name, response));
  }
  // Written last: a cache with a listing is complete.
  await cache.put(LISTING, new Response(JSON.stringify(FILES), {headers: {'Content-Type': 'application/json'}}));
}

self.addEventListener('install', (event) => {
  event.waitUntil(install().then(() => self.skipWaiting()));
});

// Keeps this build and the one before it (an open page of that build may still ask for its files).
async function tidy() {
  const ours = (await caches.keys()).filter((k) => k.startsWith(PREFIX) && k !== CACHE);
  const complete = [];
  for (const key of ours) {
    const cache = await caches.open(key);
    if (await cache.match(LISTING)) complete.push(key);
    else await caches.delete(key);
  }
  // caches.keys() lists in the order the caches were made: the last other one was current until now.
  for (const key of complete.slice(0, Math.max(0, complete.length - 1))) await caches.delete(key);
}

self.addEventListener('activate', (event) => {
  event.waitUntil(tidy().then(() => self.clients.claim()));
});

function keptName(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) return 'index.html';
  if (url.search) return null;
  return Object.prototype.hasOwnProperty.call(FILES, name) || /^(index|later)\.[0-9a-f]{12}\./.test(name) ? name : null;
}

async function answer(request, name) {
  const own = await caches.open(CACHE);
  const hit = (await own.match(name)) || (await caches.match(name));
  if (hit) return hit;
  return fetch(request);
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = keptName(event.request);
  if (name) event.respondWith(answer(event.request, name));
});
