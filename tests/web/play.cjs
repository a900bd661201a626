// The web build in a real browser, as a phone player keeps it: headless chromium emulating a phone
// (touch only) on each of three shapes opens the page sideways (the upright screen, the game not
// started), turns upright (the game starts), follows the tutorial and wins the first level with the
// player bot's moves made as real touches (turning sideways mid-level pauses it), reloads (the progress
// is kept), checks the manifest with the browser's installability check, visits again (no game file
// is downloaded), reloads with the server stopped (it still plays), and is killed with SIGKILL during
// the next level (opened again, the completed level is kept). No console error on the way. It prints
// the first download, the second visit's bytes and the game's own work per frame.
//
//   node tests/web/play.cjs SITE_DIR SERVE_PY
// Environment: QUOBBLE_PUPPETEER (puppeteer-core's folder), CHROMIUM (the browser), QUOBBLE_WEB_SHOTS
// (a folder for screenshots along the way), QUOBBLE_WEB_SHAPES (e.g. "390x844@3": only these shapes).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {spawn, execFileSync} = require('child_process');
const puppeteer = require(process.env.QUOBBLE_PUPPETEER || 'puppeteer-core');

const [site, servePy] = process.argv.slice(2);
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const shots = process.env.QUOBBLE_WEB_SHOTS || '';
const LEVEL_TIMEOUT_MS = 300000;
const SHAPES = [
  {name: '390x844@3', width: 390, height: 844, dpr: 3},
  {name: '360x640@2', width: 360, height: 640, dpr: 2},
  {name: '412x915@2.625', width: 412, height: 915, dpr: 2.625},
].filter((s) => !process.env.QUOBBLE_WEB_SHAPES || process.env.QUOBBLE_WEB_SHAPES.split(',').includes(s.name));
const USER_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36';
const results = [];

function check(name, ok, detail) {
  results.push({name, ok});
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const mb = (n) => `${(n / 1048576).toFixed(2)} MB`;

// ---- The page's server: started and stopped by the test, every answer noted -----------------------
class PageServer {
  constructor() {
    this.answers = [];
    this.port = 0;
  }
  async start() {
    this.process = spawn('python3', [servePy, '--dir', site, '--port', String(this.port), '--host', '127.0.0.1'],
                         {env: {...process.env, QUOBBLE_SERVE_LOG: '1'}, stdio: ['ignore', 'pipe', 'inherit']});
    let buffered = '';
    const address = new Promise((resolve, reject) => {
      this.process.on('exit', (code) => reject(new Error(`the page server ended (${code})`)));
      this.process.stdout.on('data', (chunk) => {
        buffered += chunk;
        let at;
        while ((at = buffered.indexOf('\n')) >= 0) {
          const line = buffered.slice(0, at);
          buffered = buffered.slice(at + 1);
          const seen = /^serve: the page is at http:\/\/127\.0\.0\.1:(\d+)\//.exec(line);
          if (seen) resolve(Number(seen[1]));
          const answer = /^serve: (GET|HEAD) (\S+) (\d+) (\d+)/.exec(line);
          if (answer) this.answers.push({path: answer[2], status: Number(answer[3]), bytes: Number(answer[4])});
        }
      });
    });
    this.port = await Promise.race([address, sleep(10000).then(() => { throw new Error('the page server said no address'); })]);
    this.base = `http://127.0.0.1:${this.port}/`;
  }
  async stop() {
    if (!this.process) return;
    const ended = new Promise((r) => this.process.once('exit', r));
    this.process.kill('SIGTERM');
    await ended;
    this.process = null;
  }
}

// ---- The browser ----------------------------------------------------------------------------------
async function launch(profile) {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-default-browser-check',
                '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: chromium, headless: true, userDataDir: profile, args, protocolTimeout: 60000});
}

// Everything the page said, and what counts as an error. `expected` names failures a phase causes
// on purpose (the server stopped).
function watch(page, log, errors, expected) {
  page.on('console', (m) => {
    const text = m.text();
    log.push(text);
    if (m.type() === 'error' && !(expected.offline && /Failed to load resource|net::ERR_CONNECTION_REFUSED|Failed to fetch|sw\.js/.test(text)))
      errors.push('console: ' + text);
  });
  page.on('pageerror', (e) => errors.push('page: ' + e.message));
  page.on('dialog', (d) => {
    errors.push('dialog: ' + d.message());
    d.dismiss().catch(() => {});
  });
  page.on('response', (r) => {
    if (r.status() >= 400) errors.push(`HTTP ${r.status()} for ${r.url()}`);
  });
  page.on('requestfailed', (r) => {
    // Other hosts fail here (no network but this machine's); this server fails only when stopped.
    const url = new URL(r.url());
    if ((url.hostname === '127.0.0.1' || url.hostname === 'localhost') && !expected.offline)
      errors.push(`request failed: ${r.url()}`);
  });
}

async function openPage(browser, shape, landscape, log, errors, expected) {
  const page = await browser.newPage();
  await page.emulate({viewport: viewportOf(shape, landscape), userAgent: USER_AGENT});
  watch(page, log, errors, expected);
  return page;
}

function viewportOf(shape, landscape, extraHeight = 0) {
  return {width: landscape ? shape.height : shape.width, height: landscape ? shape.width : shape.height + extraHeight,
          deviceScaleFactor: shape.dpr, isMobile: true, hasTouch: true, isLandscape: landscape};
}

async function shot(page, shape, name) {
  if (!shots) return;
  fs.mkdirSync(shots, {recursive: true});
  await page.screenshot({path: path.join(shots, `${shape.name}-${name}.png`)});
}

async function waitForLine(log, pattern, timeoutMs, from = 0) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    for (let i = from; i < log.length; ++i) if (pattern.test(log[i])) return log[i];
    await sleep(100);
  }
  return null;
}

const call = (page, name, types = [], args = []) => page.evaluate((n, t, a) => Module.ccall(n, 'string', t, a), name, types, args);
const visible = (page, id) => page.evaluate((i) => getComputedStyle(document.getElementById(i)).display !== 'none', id);
const audioState = (page) => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none');
const screenSize = async (page) => (await call(page, 'engine_screen_size')).split(',').map(Number);

// The bot's oldest gesture not yet made. A tap the bot asked for again while the first was on its
// way (it looks again before a touch arrives) is made once; the repeats are reported done.
async function nextGesture(page) {
  return page.evaluate(() => {
    const queue = Module.engineGestures || [];
    const g = queue.shift() || null;
    const same = (a, b) => JSON.stringify([a.from, a.to, a.moveFrames]) === JSON.stringify([b.from, b.to, b.moveFrames]);
    while (g && queue.length && same(queue[0], g)) {
      queue.shift();
      Module._engine_gesture_done();
    }
    return g;
  });
}

// One gesture of the bot as the browser's own touch events, at the canvas point of its screen point.
async function perform(page, client, gesture, relayed = true) {
  const rect = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  });
  const [w, h] = gesture.screen;
  const at = ([x, y]) => ({x: rect.left + (x / w) * rect.width, y: rect.top + (1 - y / h) * rect.height});
  const from = at(gesture.from);
  const to = at(gesture.to);
  await client.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{...from, id: 1}]});
  await sleep(34);
  for (let i = 1; i <= gesture.moveFrames; ++i) {
    const t = i / gesture.moveFrames;
    const p = {x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t, id: 1};
    await client.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [p]});
    await sleep(17);
  }
  await client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await sleep(17);
  if (relayed) await page.evaluate(() => Module._engine_gesture_done());
}

// The store's files as the browser keeps them (IndexedDB), read with SQLite outside the page.
async function storedGameData(page) {
  const files = await page.evaluate(async () => {
    const db = await new Promise((resolve, reject) => {
      const open = indexedDB.open('/home/web_user/.local/share');
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const out = {};
    if (!db.objectStoreNames.contains('FILE_DATA')) return out;
    await new Promise((resolve, reject) => {
      const store = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA');
      const cursor = store.openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return resolve();
        if (/store\.db(-wal)?$/.test(c.key) && c.value.contents)
          out[c.key.split('/').pop()] = Array.from(new Uint8Array(c.value.contents));
        c.continue();
      };
      cursor.onerror = () => reject(cursor.error);
    });
    db.close();
    return out;
  });
  if (!files['store.db']) return null;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quobble-web-store-'));
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), Buffer.from(bytes));
  const text = execFileSync('python3', ['-c',
    'import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); r=c.execute("select value from kv where key=\'game_data\'").fetchone(); print(r[0] if r else "null")',
    path.join(dir, 'store.db')], {encoding: 'utf8'});
  fs.rmSync(dir, {recursive: true, force: true});
  try {
    return JSON.parse(text);
  } catch (e) {
    return null;
  }
}
const levelOf = (g) => (g && g.episodeProgresses && g.episodeProgresses[0]) ? g.episodeProgresses[0].currentLevel : 0;

async function storedLevelAtLeast(page, level, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let data = null;
  while (Date.now() < end) {
    data = await storedGameData(page).catch(() => null);
    if (levelOf(data) >= level) return data;
    await sleep(200);
  }
  return data;
}

// The game's own work per frame over a while: "frames,mean ms,longest ms".
async function frameWork(page, ms) {
  await call(page, 'engine_frame_work');
  await sleep(ms);
  const [frames, mean, longest] = (await call(page, 'engine_frame_work')).split(',').map(Number);
  return {frames, mean, longest};
}

// ---- One shape, the whole visit list ---------------------------------------------------------------
async function playShape(shape, server) {
  console.log(`-- ${shape.name} (${shape.width}x${shape.height} at ${shape.dpr})`);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quobble-web-profile-'));
  const log = [];
  const errors = [];
  const expected = {offline: false};
  const figures = {};
  let browser = await launch(profile);
  try {
    // Sideways first: the upright screen, and the game waits without a size.
    let page = await openPage(browser, shape, true, log, errors, expected);
    let client = await page.target().createCDPSession();
    const firstAnswer = server.answers.length;
    const started = Date.now();
    await page.goto(new URL('?bot=careful&bot-touch=1&config=here', server.base).href, {waitUntil: 'load'});
    await sleep(3000);
    const sidewaysShown = await visible(page, 'upright');
    const mainRan = await page.evaluate(() => !!(window.Module && Module.calledRun));
    await shot(page, shape, '1-sideways');
    check(`${shape.name}: opened sideways, the upright screen shows and the game waits`, sidewaysShown && !mainRan,
          `upright screen ${sidewaysShown}, game started ${mainRan}`);

    await page.setViewport(viewportOf(shape, false));
    const playing = await waitForLine(log, /PlayerBot\] => playing careful/, 60000);
    check(`${shape.name}: turned upright, the game starts`, playing !== null && !(await visible(page, 'upright')),
          `${((Date.now() - started) / 1000).toFixed(1)} s after opening`);
    const [sw, sh] = await screenSize(page);
    check(`${shape.name}: the game gets the page's portrait size`,
          sw === Math.round(shape.width * shape.dpr) && sh === Math.round(shape.height * shape.dpr) &&
          !log.some((l) => /wider than tall/.test(l)), `${sw}x${sh}`);

    // The agreement: its Accept is seen by its text (shown, on top); the bot's finger taps it.
    let accept = '';
    for (let i = 0; i < 300 && !accept; ++i) {
      accept = await call(page, 'engine_find_text', ['string'], ['Accept']);
      if (!accept) await sleep(100);
    }
    check(`${shape.name}: the agreement is shown`, accept !== '');

    // The level: the tutorial's first drag, then play; sideways once mid-level.
    let gestures = 0;
    let ended = null;
    let sidewaysChecked = false;
    let tutorialSeen = false;
    const end = Date.now() + LEVEL_TIMEOUT_MS;
    while (Date.now() < end) {
      if (figures.firstDownload === undefined && log.some((l) => /loading complete for Game/.test(l))) {
        figures.firstDownload = server.answers.slice(firstAnswer).filter((a) => !/^\/(later\.|game\/)/.test(a.path))
          .reduce((n, a) => n + a.bytes, 0);
        console.log(`  first download before the first level: ${mb(figures.firstDownload)}`);
      }
      if (!tutorialSeen && Number(await call(page, 'engine_role_shown', ['string'], ['tutorial-hand'])) > 0) {
        tutorialSeen = true;
        figures.tutorial = await frameWork(page, 2000);
        await shot(page, shape, '2-tutorial');
      }
      const gesture = await nextGesture(page);
      if (gesture) {
        await perform(page, client, gesture);
        if (gesture.moveFrames > 0) ++gestures;
        if (gestures === 4 && !figures.play) {
          figures.play = await frameWork(page, 2000);
          await shot(page, shape, '3-playing');
        }
        if (gestures === 6 && !sidewaysChecked) {
          sidewaysChecked = true;
          await sidewaysMidLevel(page, shape);
        }
      } else {
        await sleep(30);
      }
      ended = log.find((l) => /\[LevelManager\] => level ended with \d stars/.test(l));
      if (ended) break;
    }
    const endedAt = Date.now();
    await shot(page, shape, '4-level-end');
    check(`${shape.name}: the tutorial shown and followed, the level played by touch`, tutorialSeen && gestures > 3,
          `tutorial hand seen ${tutorialSeen}, ${gestures} drags`);
    check(`${shape.name}: the first level is won`, ended !== null && /with [123] stars/.test(ended), ended || 'no level end');
    const kept = await storedLevelAtLeast(page, 2, 20000);
    check(`${shape.name}: the won level reaches the browser's storage`, levelOf(kept) >= 2,
          `level ${levelOf(kept)} stored ${((Date.now() - endedAt) / 1000).toFixed(1)} s after the level end (at most)`);

    // A reload keeps the progress: the splash waits for the agreement, so reaching the game untouched
    // means it was kept too.
    let from = log.length;
    await page.goto(server.base, {waitUntil: 'load'});
    const reloaded = await waitForLine(log, /loading complete for Game/, 60000, from);
    check(`${shape.name}: a reload reaches the game untouched and keeps the progress`,
          reloaded !== null && levelOf(await storedGameData(page)) >= 2);

    // Installable: the browser's own check of the manifest, the icons and the service worker.
    await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
    const install = await client.send('Page.getInstallabilityErrors');
    const problems = install.installabilityErrors.map((e) => e.errorId);
    const manifest = await client.send('Page.getAppManifest').catch(() => ({}));
    check(`${shape.name}: the manifest passes the browser's installability check`, problems.length === 0,
          problems.join(', ') || (manifest.url || 'no manifest'));
    const persisted = await page.evaluate(() => navigator.storage && navigator.storage.persisted ? navigator.storage.persisted() : false);
    console.log(`  storage kept for good (navigator.storage.persisted): ${persisted}`);

    // A second visit (a new tab) downloads no game file: every file comes from the service worker.
    const beforeVisit = server.answers.length;
    await page.close();
    page = await openPage(browser, shape, false, log, errors, expected);
    client = await page.target().createCDPSession();
    from = log.length;
    await page.goto(server.base, {waitUntil: 'load'});
    await waitForLine(log, /loading complete for Game/, 60000, from);
    await sleep(1500);
    const visit = server.answers.slice(beforeVisit);
    const gameFiles = visit.filter((a) => !/^\/(sw\.js|game\/)/.test(a.path) && a.status === 200);
    figures.secondVisit = visit.reduce((n, a) => n + a.bytes, 0);
    check(`${shape.name}: a second visit downloads no game file`, gameFiles.length === 0,
          `${visit.length} answers, ${(figures.secondVisit / 1024).toFixed(1)} KB (${visit.map((a) => a.path + ' ' + a.status).join(', ') || 'none'})` +
          (gameFiles.length ? `; downloaded: ${gameFiles.map((a) => a.path).join(', ')}` : ''));

    // The server stopped: a reload still starts the game and plays.
    await server.stop();
    expected.offline = true;
    from = log.length;
    await page.reload({waitUntil: 'load'});
    const offline = await waitForLine(log, /loading complete for Game/, 60000, from);
    await sleep(1000);
    const offlineWork = await frameWork(page, 2000);
    await shot(page, shape, '5-offline');
    check(`${shape.name}: with the server stopped a reload still plays`, offline !== null && offlineWork.frames > 0,
          `${offlineWork.frames} frames in 2 s`);
    await server.start();
    expected.offline = false;

    // Killed during the next level: SIGKILL of the browser, opened again, the won level is kept.
    from = log.length;
    await page.goto(new URL('?bot=careful&bot-touch=1&config=here', server.base).href, {waitUntil: 'load'});
    await waitForLine(log, /PlayerBot\] => playing careful/, 60000, from);
    let moves = 0;
    const killBy = Date.now() + 60000;
    while (moves < 4 && Date.now() < killBy) {
      const gesture = await nextGesture(page);
      if (gesture) {
        await perform(page, client, gesture);
        ++moves;
      } else {
        await sleep(30);
      }
    }
    const pid = browser.process().pid;
    process.kill(pid, 'SIGKILL');
    try { process.kill(-pid, 'SIGKILL'); } catch (e) { /* the group went with it */ }
    await sleep(500);
    browser = await launch(profile);
    page = await openPage(browser, shape, false, log, errors, expected);
    from = log.length;
    await page.goto(server.base, {waitUntil: 'load'});
    const back = await waitForLine(log, /loading complete for Game/, 60000, from);
    const afterKill = await storedGameData(page);
    await shot(page, shape, '6-after-kill');
    check(`${shape.name}: killed during play (SIGKILL after ${moves} moves) and opened again, the won level is kept`,
          back !== null && levelOf(afterKill) >= 2, `level ${levelOf(afterKill)}`);

    check(`${shape.name}: no error in the console`, errors.length === 0, errors.slice(0, 5).join(' | '));
    if (shots) fs.writeFileSync(path.join(shots, `${shape.name}-console.txt`), log.join('\n') + '\n');
  } catch (e) {
    console.log(`web test: ${shape.name} stopped: ${e.message}; the page's last lines:\n  ` + log.slice(-25).join('\n  '));
    if (errors.length) console.log('  errors: ' + errors.slice(0, 5).join(' | '));
    throw e;
  } finally {
    await browser.close().catch(() => {});
    fs.rmSync(profile, {recursive: true, force: true});
  }
  return figures;
}

// Turned sideways mid-level: the upright screen, no frames, no sound; back upright it goes on, at
// the page's size (here also taller: the address bar hidden).
async function sidewaysMidLevel(page, shape) {
  await page.setViewport(viewportOf(shape, true));
  await sleep(400);
  const shown = await visible(page, 'upright');
  const still = await frameWork(page, 800);
  const sound = await audioState(page);
  await shot(page, shape, '3b-sideways');
  await page.setViewport(viewportOf(shape, false, 56));
  await sleep(300);
  const going = await frameWork(page, 800);
  const [w, h] = await screenSize(page);
  check(`${shape.name}: turned sideways mid-level the game pauses silent; upright again it goes on at the new size`,
        shown && still.frames === 0 && sound !== 'running' && going.frames > 5 &&
        w === Math.round(shape.width * shape.dpr) && h === Math.round((shape.height + 56) * shape.dpr),
        `sideways: upright screen ${shown}, ${still.frames} frames, sound ${sound}; upright: ${going.frames} frames, ${w}x${h}`);
}

// A first visit over a phone's network (9 Mbit/s down, 60 ms each way): the seconds until the
// agreement shows. A figure, not a check: it depends on the machine.
async function timeToAgreement(server, shape) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quobble-web-profile-'));
  const browser = await launch(profile);
  try {
    const page = await browser.newPage();
    await page.emulate({viewport: viewportOf(shape, false), userAgent: USER_AGENT});
    const client = await page.target().createCDPSession();
    await client.send('Network.enable');
    await client.send('Network.emulateNetworkConditions',
                      {offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8});
    const started = Date.now();
    await page.goto(server.base, {waitUntil: 'domcontentloaded'});
    let accept = '';
    while (!accept && Date.now() - started < 120000) {
      accept = await page.evaluate(() => window.Module && Module.calledRun ? Module.ccall('engine_find_text', 'string', ['string'], ['Accept']) : '').catch(() => '');
      if (!accept) await sleep(100);
    }
    console.log(`time to the agreement at 9 Mbit/s and 60 ms: ${accept ? ((Date.now() - started) / 1000).toFixed(1) + ' s' : 'not shown in 120 s'}`);
  } finally {
    await browser.close().catch(() => {});
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

async function withoutWebGl(server) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quobble-web-profile-'));
  const args = ['--disable-webgl', '--disable-3d-apis', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-quic'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const bare = await puppeteer.launch({executablePath: chromium, headless: true, userDataDir: profile, args});
  try {
    const page = await bare.newPage();
    await page.goto(server.base, {waitUntil: 'load'});
    await sleep(500);
    const message = await page.evaluate(() => {
      const box = document.getElementById('message');
      return box && getComputedStyle(box).display !== 'none' ? box.textContent : '';
    });
    check('without WebGL the page says so', /WebGL/.test(message), message || 'no message');
  } finally {
    await bare.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

async function main() {
  const server = new PageServer();
  await server.start();
  console.log(`web test: ${server.base} in ${chromium}`);
  const all = [];
  try {
    if (SHAPES.length) await timeToAgreement(server, SHAPES[0]);
    for (const shape of SHAPES) all.push([shape, await playShape(shape, server)]);
    await withoutWebGl(server);
  } finally {
    await server.stop();
  }
  for (const [shape, f] of all) {
    const work = (w) => w ? `${w.mean.toFixed(2)} ms mean, ${w.longest.toFixed(2)} ms longest over ${w.frames} frames` : 'not measured';
    console.log(`${shape.name}: first download ${f.firstDownload !== undefined ? mb(f.firstDownload) : '?'}, ` +
                `second visit ${f.secondVisit !== undefined ? (f.secondVisit / 1024).toFixed(1) + ' KB' : '?'}; ` +
                `game work per frame: tutorial ${work(f.tutorial)}; play ${work(f.play)}`);
  }
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  return failed === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (e) => {
  console.error('web test: ' + (e && e.stack || e));
  process.exit(1);
});
