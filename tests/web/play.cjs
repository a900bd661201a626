// The web build in a real browser: headless chromium as a phone (390 x 844, touch) opens the served
// page, accepts the agreement and plays the first level with the player bot's moves made as real
// touches, reloads the page and finds the progress kept in the browser's storage, with no error in
// the console on the way.
//
//   node tests/web/play.cjs http://127.0.0.1:PORT/
// Environment: QUOBBLE_PUPPETEER (puppeteer-core's folder), CHROMIUM (the browser), QUOBBLE_WEB_SHOTS
// (a folder for screenshots along the way).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const puppeteer = require(process.env.QUOBBLE_PUPPETEER || 'puppeteer-core');

const base = process.argv[2];
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const shots = process.env.QUOBBLE_WEB_SHOTS || '';
const LEVEL_TIMEOUT_MS = 300000;
const results = [];

function check(name, ok, detail) {
  results.push({name, ok});
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function shot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, {recursive: true});
  await page.screenshot({path: path.join(shots, name + '.png')});
}

// Everything the page said, and what counts as an error.
function watch(page, log, errors) {
  page.on('console', (m) => {
    const text = m.text();
    log.push(text);
    if (m.type() === 'error') errors.push('console: ' + text);
  });
  page.on('pageerror', (e) => errors.push('page: ' + e.message));
  page.on('response', (r) => {
    if (r.status() >= 400) errors.push(`HTTP ${r.status()} for ${r.url()}`);
  });
  page.on('requestfailed', (r) => {
    // Requests to other hosts (the configuration server) fail here: no network but this machine's.
    const url = new URL(r.url());
    if (url.hostname === '127.0.0.1' || url.hostname === 'localhost') errors.push(`request failed: ${r.url()}`);
  });
}

async function waitForLine(log, pattern, timeoutMs, from = 0) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    for (let i = from; i < log.length; ++i) if (pattern.test(log[i])) return log[i];
    await sleep(100);
  }
  return null;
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

// Frame intervals over a while, from the page's own animation frames.
async function frameTimes(page, ms) {
  return page.evaluate((ms) => new Promise((resolve) => {
    const times = [];
    let last = performance.now();
    const end = last + ms;
    function tick(now) {
      times.push(now - last);
      last = now;
      if (now < end) requestAnimationFrame(tick);
      else {
        times.sort((a, b) => a - b);
        const mean = times.reduce((a, b) => a + b, 0) / times.length;
        resolve({frames: times.length, mean, p95: times[Math.floor(times.length * 0.95)]});
      }
    }
    requestAnimationFrame(tick);
  }), ms);
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quobble-web-profile-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
           '--no-first-run', '--no-default-browser-check', '--disable-background-timer-throttling',
           '--disable-renderer-backgrounding'],
  });
  try {
    const page = await browser.newPage();
    await page.emulate({
      viewport: {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
    });
    const client = await page.target().createCDPSession();
    const log = [];
    const errors = [];
    watch(page, log, errors);

    // The first visit: the bot plays, its moves made here as touches.
    const started = Date.now();
    await page.goto(new URL('?bot=careful&bot-touch=1&config=here', base).href, {waitUntil: 'load'});
    const firstFrame = await waitForLine(log, /PlayerBot\] => playing careful/, 60000);
    check('the page starts the game', firstFrame !== null, `${((Date.now() - started) / 1000).toFixed(1)} s`);
    await sleep(1500);
    await shot(page, '1-start');
    const audioBefore = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none');

    // The agreement: the test finds its button by its text and taps it, as a player does.
    let accept = '';
    for (let i = 0; i < 100 && !accept; ++i) {
      accept = await page.evaluate(() => Module.ccall('engine_find_text', 'string', ['string'], ['Accept']));
      if (!accept) await sleep(100);
    }
    check('the agreement is shown', accept !== '');
    if (accept) {
      const [x, y] = accept.split(',').map(Number);
      const screen = (await page.evaluate(() => Module.ccall('engine_screen_size', 'string', [], []))).split(',').map(Number);
      await perform(page, client, {from: [x, y], to: [x, y], moveFrames: 0, screen}, false);
    }

    let gestures = 0;
    let taps = 0;
    let measured = null;
    const end = Date.now() + LEVEL_TIMEOUT_MS;
    let ended = null;
    while (Date.now() < end) {
      const gesture = await page.evaluate(() => (Module.engineGestures || []).shift() || null);
      if (gesture) {
        await perform(page, client, gesture);
        ++gestures;
        if (gesture.moveFrames === 0) ++taps;
        if (gestures === 1) await shot(page, '2-after-first-touch');
        if (gestures === 2 && !measured) {
          await shot(page, '3-playing');
          await page.evaluate(() => Module.ccall('engine_frame_work', 'string', [], []));
          measured = await frameTimes(page, 3000);
          measured.work = (await page.evaluate(() => Module.ccall('engine_frame_work', 'string', [], []))).split(',').map(Number);
        }
      } else {
        await sleep(30);
      }
      ended = log.find((l) => /\[LevelManager\] => level ended with \d stars/.test(l));
      if (ended) break;
    }
    await shot(page, '4-level-end');
    const audioAfter = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none');
    check('the agreement is accepted and the level played by touch', gestures > 3 && taps > 0,
          `${gestures} gestures (${taps} taps)`);
    // After the agreement the game asks this page's server for its configuration.
    const configured = log.find((l) => /Config loaded from server!|Local Config Loaded/.test(l));
    check('the configuration is downloaded through the browser\'s fetch', configured !== undefined && /from server/.test(configured),
          configured || 'no configuration line');
    check('the first level ends with three stars', ended !== null && /with 3 stars/.test(ended), ended || 'no level end');
    if (audioBefore !== 'none' || audioAfter !== 'none')
      check('the first touch unlocks sound', audioAfter === 'running', `${audioBefore} -> ${audioAfter}`);
    if (measured)
      console.log(`frame interval while playing: mean ${measured.mean.toFixed(1)} ms, 95th percentile ${measured.p95.toFixed(1)} ms ` +
                  `over ${measured.frames} frames; the game's own work per frame: mean ${measured.work[1]} ms, longest ${measured.work[2]} ms`);

    // Let the end of the level reach the store and the store reach IndexedDB, then reload without the bot.
    await sleep(2500);
    const before = await storedGameData(page);
    await page.goto(base, {waitUntil: 'load'});
    const reloaded = await waitForLine(log, /loading complete for Game/, 60000, log.length);
    await sleep(1500);
    await shot(page, '5-after-reload');
    // The splash waits for the agreement: reaching the game untouched means it was kept.
    check('the reloaded page reaches the game with no touch (the agreement is not asked again)', reloaded !== null);
    const after = await storedGameData(page);
    const progress = (g) => (g && g.episodeProgresses && g.episodeProgresses[0]) ? g.episodeProgresses[0].currentLevel : 0;
    check('the progress is kept across the reload', progress(after) >= 2 && (after.money || 0) > 0,
          `level ${progress(after)}, money ${after && after.money} (before the reload: level ${progress(before)})`);

    // Two fingers: the first owns the pointer; the second neither moves it nor ends its press.
    const pointer = async () => {
      await sleep(150);
      const [held, x, y] = (await page.evaluate(() => Module.ccall('engine_pointer', 'string', [], []))).split(',').map(Number);
      return {held, x, y};
    };
    const [sw, sh] = (await page.evaluate(() => Module.ccall('engine_screen_size', 'string', [], []))).split(',').map(Number);
    const rect = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return {width: r.width, height: r.height};
    });
    // Over the backdrop's sky, where a press starts nothing.
    const first = {x: rect.width * 0.5, y: rect.height * 0.2, id: 1};
    const second = {x: rect.width * 0.3, y: rect.height * 0.3, id: 2};
    const expectX = (first.x / rect.width) * sw;
    await client.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [first]});
    const one = await pointer();
    await client.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [first, second]});
    await client.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [first, {...second, x: rect.width * 0.8}]});
    const two = await pointer();
    // The driver lifts a finger by leaving it out of the active points.
    await client.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [first]});
    const secondLifted = await pointer();
    await client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    const bothLifted = await pointer();
    check('a second finger neither moves nor ends the first finger\'s press',
          one.held === 1 && Math.abs(one.x - expectX) < 2 && two.held === 1 && Math.abs(two.x - expectX) < 2 &&
          secondLifted.held === 1 && bothLifted.held === 0,
          `first down ${JSON.stringify(one)}, second moved ${JSON.stringify(two)}, second up ${JSON.stringify(secondLifted)}, ` +
          `both up ${JSON.stringify(bothLifted)}`);
    check('no error in the console', errors.length === 0, errors.slice(0, 5).join(' | '));
    if (shots) fs.writeFileSync(path.join(shots, 'console.txt'), log.join('\n') + '\n');
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  // A browser without WebGL gets a clear message instead of a broken page.
  const bare = await puppeteer.launch({executablePath: chromium, headless: true,
                                       args: ['--no-sandbox', '--disable-webgl', '--disable-3d-apis']});
  try {
    const page = await bare.newPage();
    await page.goto(base, {waitUntil: 'load'});
    await sleep(500);
    const message = await page.evaluate(() => {
      const box = document.getElementById('message');
      return box && getComputedStyle(box).display !== 'none' ? box.textContent : '';
    });
    check('without WebGL the page says so', /WebGL/.test(message), message || 'no message');
  } finally {
    await bare.close();
  }

  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  return failed === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (e) => {
  console.error('web test: ' + (e && e.stack || e));
  process.exit(1);
});
