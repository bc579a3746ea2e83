// The web build in a real browser: Debian's chromium, headless with
// SwiftShader's WebGL, driven through the DevTools protocol (puppeteer-core,
// no browser download). Each part plays from a fresh profile:
//   - home, PLAY, Classic, five spins; the record read back from IndexedDB
//     decrypts with the application id and holds the spins; the machine
//     screen matches the desktop's software renderer within a tolerance;
//     sound stays off until the first click, then the music plays;
//   - a reload launches on the same record (no second first-run grant);
//   - a damaged newest generation in IndexedDB: the previous one loads;
//   - no WebGL, and IndexedDB refused: the page says so (and, for storage,
//     the game plays on in memory with one console line);
//   - no page errors anywhere.
// It prints the load time to the first home frame, a spinning frame's
// main-thread time and the compressed transfer size, then
// "web: N passed, M failed"; the exit code is 1 when anything failed.
//
// node web_test.mjs --site DIR --desktop PROGRAM --assets DIR [--out DIR] [--app-id ID]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {execFileSync} from 'node:child_process';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';
import {serve} from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const site = args.site;
const appId = args['app-id'] || '846208154';
const out = args.out || fs.mkdtempSync(path.join(os.tmpdir(), 'tovrana-web-'));
fs.mkdirSync(out, {recursive: true});
// puppeteer-core and pngjs are installed beside the build, not in the tree.
const require = createRequire(path.resolve(args.modules || path.join(site, '..', 'node'), 'package.json'));
const puppeteer = require('puppeteer-core');
const {PNG} = require('pngjs');

const TRANSFER_LIMIT = 12 * 1024 * 1024;
let passed = 0, failed = 0;
const pageErrors = [];
let killing = false;  // the page is being killed on purpose

function check(name, ok, detail = '') {
  if (ok) {
    passed++;
    console.log(`web: ok   ${name}${detail ? ' (' + detail + ')' : ''}`);
  } else {
    failed++;
    console.log(`web: FAIL ${name}${detail ? ': ' + detail : ''}`);
  }
}

async function step(name, fn) {
  try {
    await fn();
  } catch (e) {
    check(name, false, e && e.stack ? e.stack.split('\n').slice(0, 3).join(' | ') : String(e));
  }
}

// ---- the page's own progress ----------------------------------------------------
const state = (page) => page.evaluate(() => JSON.parse(Module.ccall('tovrana_web_state', 'string', [], [])));

async function waitScreen(page, name, timeout = 30000) {
  await page.waitForFunction((n) => window.Module && Module.calledRun &&
      JSON.parse(Module.ccall('tovrana_web_state', 'string', [], [])).scene.indexOf(n) >= 0,
    {timeout, polling: 'raf'}, name);
}

// Waits until the game has run n more frames (its own clock, not the wall's).
async function waitFrames(page, n) {
  if (process.env.TOVRANA_WEB_TRACE) console.error('trace: waitFrames', n);
  const start = (await state(page)).frames;
  await page.waitForFunction((s, k) => JSON.parse(Module.ccall('tovrana_web_state', 'string', [], [])).frames >= s + k,
    {timeout: 120000, polling: 'raf'}, start, n);
}

async function tapItem(page, item) {
  const at = await page.evaluate((n) => Module.ccall('tovrana_web_item', 'string', ['string'], [n]), item);
  if (!at) throw new Error(`no layout item ${item}`);
  const [x, y] = at.split(' ').map(Number);
  await page.mouse.click(x, y);
}

// Every file of the data folder in IndexedDB, as {path: base64}.
async function readRecord(page) {
  if (process.env.TOVRANA_WEB_TRACE) console.error('trace: readRecord');
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(new Error('cannot open the IndexedDB database /data'));
    open.onsuccess = () => {
      const db = open.result;
      const store = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA');
      const files = {};
      store.openCursor().onsuccess = (e) => {
        const c = e.target.result;
        if (!c) { db.close(); resolve(files); return; }
        try {
          if (c.value && c.value.contents) {
            // IDBFS stores the bytes as whatever typed array the file had (often Int8Array).
            const raw = c.value.contents;
            const b = new Uint8Array(raw.buffer, raw.byteOffset, raw.byteLength);
            let s = '';
            for (let i = 0; i < b.length; i++) s += String.fromCharCode(b[i]);
            files[c.key] = btoa(s);
          }
        } catch (err) {
          reject(err);
          return;
        }
        c.continue();
      };
    };
  }));
}

// Generations by counter, newest last.
function generations(files) {
  const counter = (p) => Number(/_(\d+)\.xml$/.exec(p)[1]);
  return Object.keys(files).filter((p) => /GameData_.*_\d+\.xml$/.test(p)).sort((a, b) => counter(a) - counter(b));
}

// The document of one generation, decrypted with the application id.
function decrypt(bytes, password) {
  const file = path.join(out, 'generation.zip');
  fs.writeFileSync(file, bytes);
  return execFileSync('unzip', ['-P', password, '-p', file], {encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']});
}

function value(xml, key) {
  const m = new RegExp(`<${key}>([^<]*)</${key}>`).exec(xml);
  return m ? m[1] : undefined;
}

function newestRecord(files) {
  const g = generations(files);
  if (!g.length) throw new Error('no generation of the record in IndexedDB');
  return decrypt(Buffer.from(files[g[g.length - 1]], 'base64'), appId);
}

// Mean absolute difference per channel (0-255) and the share of pixels off by more than 48.
function compare(aFile, bFile) {
  const a = PNG.sync.read(fs.readFileSync(aFile)), b = PNG.sync.read(fs.readFileSync(bFile));
  if (a.width !== b.width || a.height !== b.height) return {mean: 255, off: 1, size: `${a.width}x${a.height} vs ${b.width}x${b.height}`};
  let sum = 0, off = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let px = 0;
    for (let c = 0; c < 3; c++) {
      const d = Math.abs(a.data[i + c] - b.data[i + c]);
      sum += d;
      px = Math.max(px, d);
    }
    if (px > 48) off++;
  }
  const n = a.width * a.height;
  return {mean: sum / (n * 3), off: off / n};
}

// The desktop's picture of the same screen: the headless program with its
// software renderer, from a fresh data folder, the same taps.
function desktopReference() {
  const dir = path.join(out, 'desktop');
  fs.rmSync(dir, {recursive: true, force: true});
  fs.mkdirSync(dir, {recursive: true});
  const script = path.join(dir, 'classic.script');
  fs.writeFileSync(script, ['wait 1', 'tap-item homepage_btn_play', 'wait 1.5', 'tap 240 548', 'wait 1.5',
    'screenshot classic.png', 'quit', ''].join('\n'));
  execFileSync(args.desktop, ['--headless', '--assets', args.assets, '--data-dir', path.join(dir, 'data'),
    '--seed', '7', '--script', script, '--shots', dir], {stdio: 'ignore'});
  return path.join(dir, 'classic.png');
}

async function newPage(browser, context) {
  const page = await context.newPage();
  await page.setViewport({width: 480, height: 800, deviceScaleFactor: 1});
  page.on('pageerror', (e) => pageErrors.push(e.message));
  page.on('error', (e) => { if (!killing) pageErrors.push(`the page crashed: ${e.message}`); });
  page.on('console', (m) => fs.appendFileSync(path.join(out, 'console.log'), m.text() + '\n'));
  return page;
}

// ---- the run --------------------------------------------------------------------------
const server = await serve(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const tracked = [];
server.on('request', (req) => { if (req.url.startsWith('/track/')) tracked.push(req.url); });
const browser = await puppeteer.launch({
  executablePath: process.env.TOVRANA_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  protocolTimeout: 150000,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--window-size=480,800', '--autoplay-policy=user-gesture-required',
         '--disable-dev-shm-usage', '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
});
const figures = {};
try {
  // ---- play, from a fresh profile ----
  const context = await browser.createBrowserContext();
  let page = await newPage(browser, context);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
  const transfer = {};
  const urls = {};
  cdp.on('Network.requestWillBeSent', (e) => { urls[e.requestId] = e.request.url; });
  cdp.on('Network.loadingFinished', (e) => {
    const name = path.basename(new URL(urls[e.requestId] || base).pathname) || 'index.html';
    transfer[name] = (transfer[name] || 0) + e.encodedDataLength;
  });

  await step('home screen after load', async () => {
    await page.goto(base + 'index.html?seed=7&track-url=' + encodeURIComponent(base + 'track'));
    await page.waitForFunction(() => window.tovranaTimes && window.tovranaTimes.home, {timeout: 60000});
    figures.loadMs = await page.evaluate(() => window.tovranaTimes.home);
    figures.firstFrameMs = await page.evaluate(() => window.tovranaTimes.firstFrame);
    check('home screen after load', true, `first frame ${figures.firstFrameMs.toFixed(0)} ms, home ${figures.loadMs.toFixed(0)} ms`);
    const page0 = await page.evaluate(() => {
      const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      return {rect: [r.left, r.top, r.width, r.height].join(' '), buffer: `${c.width}x${c.height}`,
              progress: document.getElementById('fill').style.width,
              loader: getComputedStyle(document.getElementById('loader')).display};
    });
    check('the load showed its progress to the end, then the game; at 480 x 800 the canvas covers the page',
      page0.progress === '100%' && page0.loader === 'none' && page0.rect === '0 0 480 800' && page0.buffer === '480x800',
      `progress ${page0.progress}, loader ${page0.loader}, canvas ${page0.rect}, buffer ${page0.buffer}`);
    const counted = ['tovrana.wasm', 'tovrana.js', 'tovrana.data', 'index.html'];
    figures.transfer = counted.reduce((s, n) => s + (transfer[n] || 0), 0);
    figures.transferParts = counted.map((n) => `${n} ${((transfer[n] || 0) / 1048576).toFixed(2)} MB`).join(', ');
    check('compressed transfer within 12 MB', figures.transfer > 0 && figures.transfer <= TRANSFER_LIMIT,
      `${(figures.transfer / 1048576).toFixed(2)} MB`);
  });

  await step('silent until the first touch', async () => {
    const before = await page.evaluate(() => {
      const a = Module.tovranaAudio;
      return {unlocked: !!(a && a.unlocked), music: !!(a && a.music && a.music.source)};
    });
    check('sound is off before the first touch', !before.unlocked && !before.music,
      `music ${before.music ? 'playing' : 'waiting'}`);
  });

  await step('tracking goes out through the browser\'s fetch', async () => {
    await waitFrames(page, 30);
    const login = tracked.filter((u) => u.startsWith('/track/v1/Login?'));
    check('the launch\'s tracking event reaches the tracking address through fetch', login.length === 1,
      login[0] || `requests: ${tracked.join(' ') || 'none'}`);
  });

  await step('PLAY opens the machine selection', async () => {
    await tapItem(page, 'homepage_btn_play');
    await waitScreen(page, 'TVRChoseLevelScene');
    check('PLAY opens the machine selection', true);
    const audio = await page.evaluate(() => {
      const a = Module.tovranaAudio;
      return {state: a && a.ctx && a.ctx.state, music: !!(a && a.unlocked && a.music && a.music.source)};
    });
    check('the first touch starts the sound and the music', audio.state === 'running' && audio.music,
      `context ${audio.state}, music ${audio.music ? 'playing' : 'not playing'}`);
  });

  await step('hiding the page is the background, showing it the foreground', async () => {
    const flip = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await flip(true);
    const hidden = await state(page);
    const paused = await page.evaluate(() => !Module.tovranaAudio.music || !Module.tovranaAudio.music.source);
    await flip(false);
    await waitFrames(page, 10);
    const shown = await state(page);
    const playing = await page.evaluate(() => !!(Module.tovranaAudio.music && Module.tovranaAudio.music.source));
    check('hiding the page sends the game to the background (music paused), showing it brings it back',
      hidden.background && !shown.background && paused && playing,
      `hidden: background ${hidden.background}, music ${paused ? 'paused' : 'on'}; shown: background ${shown.background}, music ${playing ? 'on' : 'off'}`);
  });

  let reference;
  await step('Classic opens and looks as on the desktop', async () => {
    await waitFrames(page, 90);
    await page.mouse.click(240, 800 - 548);
    await waitScreen(page, 'TVRPlayScene');
    await waitFrames(page, 90);
    const shot = path.join(out, 'web_classic.png');
    await page.screenshot({path: shot});
    reference = desktopReference();
    const d = compare(shot, reference);
    check('the machine screen matches the desktop software renderer', d.mean < 6 && d.off < 0.03,
      `mean difference ${d.mean.toFixed(2)} of 255, ${(d.off * 100).toFixed(2)} % of pixels off${d.size ? ', ' + d.size : ''}`);
  });

  await step('five spins', async () => {
    const samples = [];
    const busy = [];  // the renderer main thread's busy time per frame, all tasks (DevTools' TaskDuration)
    await cdp.send('Performance.enable');
    const taskSeconds = async () =>
      (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    for (let i = 0; i < 5; i++) {
      await tapItem(page, 'classic_btn_spin');
      // The reels spin for about 2.6 s; the frames while they do are measured.
      await waitFrames(page, 10);
      const task0 = await taskSeconds(), frames0 = (await state(page)).frames;
      const ms = await page.evaluate(() => new Promise((resolve) => {
        const got = [];
        let last = -1;
        (function sample() {
          const s = JSON.parse(Module.ccall('tovrana_web_state', 'string', [], []));
          if (s.frames !== last) { got.push(s.frameMs); last = s.frames; }
          if (got.length >= 60) resolve(got); else requestAnimationFrame(sample);
        })();
      }));
      samples.push(...ms);
      const task1 = await taskSeconds(), frames1 = (await state(page)).frames;
      busy.push((task1 - task0) * 1000 / Math.max(1, frames1 - frames0));
      await waitFrames(page, 240);
    }
    samples.sort((a, b) => a - b);
    figures.frameMedian = samples[Math.floor(samples.length / 2)];
    figures.frameP95 = samples[Math.floor(samples.length * 0.95)];
    busy.sort((a, b) => a - b);
    figures.busyPerFrame = busy[Math.floor(busy.length / 2)];
    await page.screenshot({path: path.join(out, 'web_spins.png')});
    check('five spins played', true);
  });

  let before;
  await step('the record in IndexedDB holds the spins', async () => {
    // The last spin's settlement reaches IndexedDB with the frame end that saved it.
    await waitFrames(page, 120);
    const files = await readRecord(page);
    before = newestRecord(files);
    check('the record in IndexedDB decrypts with the application id and holds the five spins',
      value(before, 'play_count_history') === '5', `play_count_history ${value(before, 'play_count_history')}`);
    let wrong = false;
    try {
      decrypt(Buffer.from(files[generations(files).pop()], 'base64'), appId + '1');
    } catch (e) {
      wrong = true;
    }
    check('another password does not open it', wrong);
  });

  await step('a reload launches on the same record', async () => {
    await page.reload();
    await waitScreen(page, 'TVRMainScene', 60000);
    await waitFrames(page, 60);
    const after = newestRecord(await readRecord(page));
    check('a reload launches on the record (no second first-run grant)',
      value(after, 'play_count_history') === '5' && value(after, 'coin_current_today') === value(before, 'coin_current_today') &&
      Number(value(after, 'RunCount')) > Number(value(before, 'RunCount')),
      `spins ${value(after, 'play_count_history')}, coins ${value(before, 'coin_current_today')} -> ${value(after, 'coin_current_today')}, runs ${value(before, 'RunCount')} -> ${value(after, 'RunCount')}`);
  });

  await step('a page killed mid-spin keeps a frame end\'s record', async () => {
    await tapItem(page, 'homepage_btn_play');
    await waitScreen(page, 'TVRChoseLevelScene');
    await waitFrames(page, 90);
    await page.mouse.click(240, 800 - 548);
    await waitScreen(page, 'TVRPlayScene');
    await waitFrames(page, 60);
    await tapItem(page, 'classic_btn_spin');
    await waitFrames(page, 3);
    const cdpKill = await page.createCDPSession();
    killing = true;
    await cdpKill.send('Page.crash').catch(() => {});
    await new Promise((r) => setTimeout(r, 500));
    killing = false;
    const next = await newPage(browser, context);
    await next.goto(base + 'no-game-here');
    const files = await readRecord(next);
    const g = generations(files);
    const every = g.map((p) => decrypt(Buffer.from(files[p], 'base64'), appId));
    const spins = value(every[every.length - 1], 'play_count_history');
    check('a page killed mid-spin: every generation in IndexedDB decrypts, the newest holds 5 or 6 spins',
      every.length > 0 && (spins === '5' || spins === '6'), `${every.length} generations, ${spins} spins`);
    page = next;
  });

  await step('a damaged newest generation: the previous one loads', async () => {
    // A page of the same origin without the game, so nothing writes meanwhile.
    await page.goto(base + 'no-game-here');
    const files = await readRecord(page);
    const g = generations(files);
    const previous = decrypt(Buffer.from(files[g[g.length - 2]], 'base64'), appId);
    await page.evaluate((key) => new Promise((resolve, reject) => {
      const open = indexedDB.open('/data');
      open.onsuccess = () => {
        const db = open.result;
        const tx = db.transaction(['FILE_DATA'], 'readwrite');
        const store = tx.objectStore('FILE_DATA');
        store.get(key).onsuccess = (e) => {
          const entry = e.target.result;
          const junk = new Uint8Array(entry.contents.length);
          for (let i = 0; i < junk.length; i++) junk[i] = (i * 31 + 7) & 255;
          entry.contents = junk;
          store.put(entry, key);
        };
        tx.oncomplete = () => { db.close(); resolve(); };
        tx.onerror = () => reject(new Error('cannot damage the record'));
      };
    }), g[g.length - 1]);
    await page.goto(base + 'index.html?seed=7');
    await waitScreen(page, 'TVRMainScene', 60000);
    await waitFrames(page, 60);
    const now = newestRecord(await readRecord(page));
    check('a damaged generation in IndexedDB: the previous one loads',
      value(now, 'play_count_history') === value(previous, 'play_count_history') &&
      Number(value(now, 'RunCount')) > Number(value(previous, 'RunCount')),
      `spins ${value(now, 'play_count_history')}, runs ${value(previous, 'RunCount')} -> ${value(now, 'RunCount')}`);
  });
  await context.close();

  // ---- no WebGL ----
  await step('no WebGL: the page says so', async () => {
    const ctx = await browser.createBrowserContext();
    const p = await newPage(browser, ctx);
    await p.evaluateOnNewDocument(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return /webgl/i.test(type) ? null : get.call(this, type, ...rest);
      };
    });
    await p.goto(base + 'index.html');
    await p.waitForFunction(() => document.getElementById('note').textContent.length > 0, {timeout: 60000});
    const text = await p.evaluate(() => document.getElementById('note').textContent);
    check('no WebGL: the page says so', /WebGL/.test(text), text);
    await ctx.close();
  });

  // ---- IndexedDB refused ----
  await step('IndexedDB refused: the page says so and the game plays in memory', async () => {
    const ctx = await browser.createBrowserContext();
    const p = await newPage(browser, ctx);
    // A wider window on a high-density screen: letterboxed, drawn at twice the pixels.
    await p.setViewport({width: 600, height: 800, deviceScaleFactor: 2});
    const lines = [];
    p.on('console', (m) => { if (/IndexedDB is not available/.test(m.text())) lines.push(m.text()); });
    await p.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', {
        configurable: true,
        get() {
          return {open() { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); }};
        },
      });
    });
    await p.goto(base + 'index.html');
    await waitScreen(p, 'TVRMainScene', 60000);
    await tapItem(p, 'homepage_btn_play');
    await waitScreen(p, 'TVRChoseLevelScene');
    await waitFrames(p, 30);
    const fit = await p.evaluate(() => {
      const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      return {rect: [r.left, r.top, r.width, r.height].join(' '), buffer: `${c.width}x${c.height}`};
    });
    check('a 600 x 800 window at pixel ratio 2: the canvas is letterboxed at 480 : 800 and drawn at 960 x 1600',
      fit.rect === '60 0 480 800' && fit.buffer === '960x1600', `canvas ${fit.rect}, buffer ${fit.buffer}`);
    const text = await p.evaluate(() => document.getElementById('note').textContent);
    check('IndexedDB refused: the page says so, the game plays on in memory, one console line',
      /nothing is kept/.test(text) && lines.length === 1, `${lines.length} console line(s); note "${text}"`);
    await ctx.close();
  });

  check('no page errors', pageErrors.length === 0, pageErrors.slice(0, 3).join(' | '));
} finally {
  await browser.close();
  server.close();
}

const mb = (n) => (n / 1048576).toFixed(2);
if (figures.loadMs !== undefined)
  console.log(`web: page load to the first home frame ${figures.loadMs.toFixed(0)} ms (first frame ${figures.firstFrameMs.toFixed(0)} ms; target 2000 ms)`);
if (figures.frameMedian !== undefined)
  console.log(`web: a spinning machine frame takes ${figures.frameMedian.toFixed(2)} ms of the main thread in the game's frame (median; 95th percentile ${figures.frameP95.toFixed(2)} ms), ${figures.busyPerFrame.toFixed(2)} ms with every task of the page's main thread (target 4 ms)`);
if (figures.transfer !== undefined)
  console.log(`web: transfer ${mb(figures.transfer)} MB compressed (${figures.transferParts}; limit 12 MB)`);
console.log(`web: screenshots in ${out}`);
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
