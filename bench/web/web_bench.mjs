// The web version's benchmarks, in Debian's Chromium headless on this
// machine (bench/web/run builds what they need and calls this):
//
// - first menu: from the navigation's start to the first frame on which the
//   main menu's Play button is shown and tappable (window.tintora.locate),
//   each load in a browser context of its own (empty storage and cache, as
//   on a first visit). Its peer is the desktop app started the same way (a
//   fresh data folder, the splash first) up to the moment its script sees
//   the same button shown (wait-for, the same test as locate).
// - download: what those loads fetched before the menu showed, as the
//   browser received it (compressed, headers included: CDP's
//   encodedDataLength), from the page and from its workers: the code (the
//   page, its scripts and the program) apart from everything else.
// - fill: the same fill program (fill_page.cpp) built to WebAssembly and
//   run in a page, against its native build, in alternating rounds.
//
// Prints `compare`, `size` and plain lines for bench/summarize.py.
//
//   node web_bench.mjs --site DIR --fill-site DIR --native-fill BIN --app BIN [--loads N] [--rounds N]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const { serve, launch } = await import(path.join(here, '..', '..', 'tests', 'web', 'browser.mjs'));

const PLAY = 'Canvas/MainPanel/Play';
const MENU_TIMEOUT_MS = 120000;

function options(argv) {
  const o = { loads: 5, rounds: 5 };
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '').replace(/-(.)/g, (_, c) => c.toUpperCase());
    if (!(key in { site: 1, fillSite: 1, nativeFill: 1, app: 1, loads: 1, rounds: 1 }) || i + 1 >= argv.length) {
      throw new Error(`unknown option or missing value: ${argv[i]}`);
    }
    o[key] = key === 'loads' || key === 'rounds' ? Number(argv[i + 1]) : argv[i + 1];
  }
  for (const need of ['site', 'fillSite', 'nativeFill', 'app']) {
    if (!o[need]) throw new Error(`--${need.replace(/[A-Z]/g, (c) => '-' + c.toLowerCase())} is needed`);
  }
  return o;
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Every request of a page and of its workers: when it was sent (wall-clock
// ms), its address and the bytes received for it, once it has finished.
// A worker's own script is asked for on the page's session but comes in on
// the worker's, under the same id; there Chromium counts its headers only
// (its body shows as decoded bytes alone). Such a response, when it came
// with a body (200, not a 304), is marked, and its body measured apart
// (bodyBytes).
function watchNetwork() {
  const requests = new Map();
  const watch = (session) => {
    session.on('Network.requestWillBeSent', (e) => {
      // A redirect reuses the id: the earlier hop is kept as sent.
      if (!requests.has(e.requestId)) {
        requests.set(e.requestId, { url: e.request.url, sentMs: e.wallTime * 1000, bytes: null, decoded: 0, session: session.id() });
      }
    });
    const at = (e) => requests.get(e.requestId);
    session.on('Network.responseReceived', (e) => {
      const r = at(e);
      if (r) r.status = e.response.status;
    });
    session.on('Network.dataReceived', (e) => {
      const r = at(e);
      if (r) r.decoded += e.dataLength;
    });
    session.on('Network.loadingFinished', (e) => {
      const r = at(e);
      if (!r) return;
      r.bytes = e.encodedDataLength;
      r.bodyUncounted = session.id() !== r.session && r.status === 200 && r.decoded > 0;
    });
    session.on('Network.loadingFailed', (e) => {
      const r = at(e);
      if (r) r.bytes = 0;
    });
  };
  return { requests, watch };
}

// The body of `url` as the server sends it to a browser (gzip accepted),
// in bytes on the wire; once an address.
const bodies = new Map();
function bodyBytes(url) {
  if (!bodies.has(url)) {
    bodies.set(url, new Promise((resolve, reject) => {
      http.get(url, { headers: { 'Accept-Encoding': 'gzip' } }, (res) => {
        let n = 0;
        res.on('data', (d) => { n += d.length; });
        res.on('end', () => resolve(n));
        res.on('error', reject);
      }).on('error', reject);
    }));
  }
  return bodies.get(url);
}

// In the page before any of its scripts: each animation frame asks whether
// the Play button is shown, and keeps the first frame's time (ms since the
// navigation's start) and the time the program's runtime had started.
function pollMenu(play) {
  window.benchFirstMenu = { runtimeMs: null, menuMs: null };
  const tick = () => {
    const now = performance.now();
    const m = window.benchFirstMenu;
    if (m.runtimeMs === null && typeof Module !== 'undefined' && Module.calledRun) m.runtimeMs = now;
    if (window.tintora && window.tintora.locate(play)) {
      m.menuMs = now;
      m.menuWallMs = performance.timeOrigin + now;
      return;
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

async function firstVisit(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const net = watchNetwork();
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    net.watch(cdp);
    page.on('workercreated', (w) => net.watch(w.client));
    await page.setViewport({ width: 540, height: 960, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
    await page.evaluateOnNewDocument(pollMenu, PLAY);
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => window.benchFirstMenu.menuMs !== null, { timeout: MENU_TIMEOUT_MS, polling: 200 });
    const m = await page.evaluate(() => window.benchFirstMenu);
    // What was asked for before the menu showed, once all of it has come in.
    const before = () => [...net.requests.values()].filter((r) => r.sentMs <= m.menuWallMs);
    // A worker's blocking fetch (a picture its decode needs) never reports
    // its end: once the rest are in, such a request's body is counted by
    // fetching it once more, as a worker script's is.
    const deadline = Date.now() + 10000;
    while (before().some((r) => r.bytes === null) && Date.now() < deadline)
      await new Promise((res) => setTimeout(res, 50));
    for (const r of before())
      if (r.bytes === null) {
        r.bytes = 0;
        r.bodyUncounted = true;
      }
    const fetched = before();
    for (const r of fetched) if (r.bodyUncounted) r.bytes += await bodyBytes(r.url);
    return { ...m, fetched };
  } finally {
    await context.close();
  }
}

// The page, its scripts and the program are code; anything else (the
// assets' package, pictures, sounds, a missing icon) is not.
const isCode = (url) => /\/$|\.(html|js|wasm)$/.test(new URL(url).pathname);

// The desktop app from its start, on a fresh data folder and HOME, to the
// moment its script finds the Play button shown.
function desktopFirstMenu(app) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'tintora-bench-home-'));
  const script = path.join(home, 'menu.txt');
  fs.writeFileSync(script, `wait-for @${PLAY} 3000\nframe-times menu\nquit\n`);
  const env = { ...process.env, HOME: home, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' };
  return new Promise((resolve, reject) => {
    const t0 = process.hrtime.bigint();
    const child = spawn(app, ['--headless', '--data-dir', path.join(home, 'data'), '--script', script],
                        { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '', err = '', ms = null;
    child.stdout.on('data', (d) => {
      out += d;
      if (ms === null && out.includes('frame-times menu:')) ms = Number(process.hrtime.bigint() - t0) / 1e6;
    });
    child.stderr.on('data', (d) => { err += d; });
    child.on('error', reject);
    child.on('exit', (code) => {
      fs.rmSync(home, { recursive: true, force: true });
      if (code !== 0 || ms === null) reject(new Error(`the desktop app ended with ${code} before its menu:\n${err}`));
      else resolve(ms);
    });
  });
}

const FILL_LINE = /^fill_page fill_ms=([0-9.]+) samples=(\d+) box=(\d+)x(\d+)$/;

function parseFill(line, where) {
  const m = FILL_LINE.exec(line || '');
  if (!m) throw new Error(`the ${where} fill printed no result: ${line}`);
  // All the page but column 0, which joins only a region touched in it.
  if (m[3] !== '1079' || m[4] !== '1500') throw new Error(`the ${where} fill's region is ${m[3]}x${m[4]}, not the page`);
  return Number(m[1]);
}

function nativeFill(bin) {
  return new Promise((resolve, reject) => {
    const child = spawn(bin, [], { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (d) => { out += d; });
    child.on('error', reject);
    child.on('exit', (code) => {
      if (code !== 0) reject(new Error(`the native fill ended with ${code}`));
      else resolve(parseFill(out.trim(), 'native'));
    });
  });
}

async function webFill(browser, url) {
  const page = await browser.newPage();
  try {
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => window.fillLines.length > 0 || window.fillErrors.length > 0,
                               { timeout: 120000, polling: 100 });
    const { lines, errors } = await page.evaluate(() => ({ lines: window.fillLines, errors: window.fillErrors }));
    if (errors.length) throw new Error(`the web fill failed: ${errors.join('\n')}`);
    return parseFill(lines[0], 'web');
  } finally {
    await page.close();
  }
}

const o = options(process.argv.slice(2));
const site = await serve(o.site);
const fillSite = await serve(o.fillSite);
const browser = await launch();
try {
  // [SECTION] First visits: the menu and what came before it.
  const visits = [];
  for (let i = 0; i < o.loads; i++) {
    const v = await firstVisit(browser, site.url);
    visits.push(v);
    console.log(`web_first_menu load ${i + 1}/${o.loads}: runtime started at ${v.runtimeMs.toFixed(0)} ms, ` +
                `menu at ${v.menuMs.toFixed(0)} ms, ${v.fetched.length} requests before it`);
  }
  const desktop = [];
  for (let i = 0; i < o.loads; i++) desktop.push(await desktopFirstMenu(o.app));
  console.log(`desktop_first_menu: ${desktop.map((ms) => ms.toFixed(0)).join(', ')} ms`);
  const menuMs = median(visits.map((v) => v.menuMs));
  const desktopMs = median(desktop);
  console.log(`compare web_first_menu_vs_desktop ours=${menuMs.toFixed(4)} peer=${desktopMs.toFixed(4)} ` +
              `ratio=${(menuMs / desktopMs).toFixed(3)}`);
  console.log(`web_first_menu runtime_start_ms=${median(visits.map((v) => v.runtimeMs)).toFixed(1)}`);

  const sum = (fetched, pick) => fetched.filter(pick).reduce((n, r) => n + r.bytes, 0);
  const code = median(visits.map((v) => sum(v.fetched, (r) => isCode(r.url))));
  const other = median(visits.map((v) => sum(v.fetched, (r) => !isCode(r.url))));
  console.log(`size web_download_code bytes=${code}`);
  console.log(`size web_download_assets bytes=${other}`);
  // The files behind those figures, from the first load: how often each
  // was fetched and what it came to.
  const byFile = new Map();
  for (const r of visits[0].fetched) {
    const name = new URL(r.url).pathname;
    const f = byFile.get(name) || { times: 0, bytes: 0 };
    f.times += 1;
    f.bytes += r.bytes;
    byFile.set(name, f);
  }
  for (const [name, f] of byFile) console.log(`web_download ${name}: ${f.times} fetches, ${f.bytes} bytes`);
  // The assets' package (or packages) as built, before compression.
  const packages = fs.readdirSync(o.site).filter((n) => n.endsWith('.data'));
  const packageBytes = packages.reduce((n, name) => n + fs.statSync(path.join(o.site, name)).size, 0);
  console.log(`size web_assets_package_uncompressed bytes=${packageBytes}`);

  // [SECTION] The fill, web and native in turn.
  const web = [], native = [];
  for (let i = 0; i < o.rounds; i++) {
    web.push(await webFill(browser, fillSite.url));
    native.push(await nativeFill(o.nativeFill));
  }
  console.log(`web_fill rounds: web ${web.map((x) => x.toFixed(3)).join(', ')} ms; ` +
              `native ${native.map((x) => x.toFixed(3)).join(', ')} ms`);
  const w = median(web), n = median(native);
  console.log(`compare web_fill_fullpage_1080_vs_native ours=${w.toFixed(4)} peer=${n.toFixed(4)} ` +
              `ratio=${(w / n).toFixed(3)}`);
} finally {
  await browser.close();
  site.close();
  fillSite.close();
}
