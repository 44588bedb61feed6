// The web version end to end, as a person uses it on a phone: real touch
// events on a 540x960 page in headless Chromium. Opens the page, taps
// through to a picture, fills two regions, finishes, reloads and sees the
// thumbnail show the artwork; paints another picture without finishing,
// reloads and sees the draft come back; pinches it with two fingers and sees
// the view zoom. Every check reads the page's pixels from screenshots.
//
//   node tests/web/e2e.mjs [--site DIR] [--out DIR]
//
// SITE defaults to build-web/site, the screenshots go to OUT (default
// build-web/web-test/). Exit 0 when every check passes, 1 otherwise.
import fs from 'node:fs';
import path from 'node:path';
import { serve, launch, phonePage, waitFor, centre, root } from './browser.mjs';
import { decodePng } from './png.mjs';
import { Image, lightRegions, colourRegions, colourShare, medianColour, distance } from './pixels.mjs';

const options = { site: path.join(root, 'build-web', 'site'), out: path.join(root, 'build-web', 'web-test') };
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if ((a === '--site' || a === '--out') && i + 1 < process.argv.length) options[a.slice(2)] = path.resolve(process.argv[++i]);
  else {
    console.error(`usage: node tests/web/e2e.mjs [--site DIR] [--out DIR] (not ${a})`);
    process.exit(2);
  }
}
fs.mkdirSync(options.out, { recursive: true });
// The folder shows one run: the last run's screenshots go.
for (const f of fs.readdirSync(options.out)) if (/\.(png|log)$/.test(f)) fs.rmSync(path.join(options.out, f));

const started = Date.now();
const clock = () => `${((Date.now() - started) / 1000).toFixed(1).padStart(6)} s`;
const pageLog = [];
const sleep = (ms) => new Promise((res) => setTimeout(res, ms));

class CheckFailed extends Error {}
function check(ok, why) {
  if (!ok) throw new CheckFailed(why);
}

const PAINT = 'Canvas/PaintPanel';
const BAR = `${PAINT}/BottomBar`;
const ITEM = (id) => `Canvas/GroupImagePanel/Scroll/Viewport/Content/Item${id}`;
const ADVERT_CLOSE = 'TestAdverts/Interstitial/Close';
// Two unlocked pictures (the locked ones open after a video).
const FINISHED = 3, DRAFT = 1;

let page, touch;

// One finger: down, a short hold, up (a person's tap lasts a few frames).
async function tap(point) {
  const p = { x: Math.round(point.x), y: Math.round(point.y), id: 1 };
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
  await sleep(60);
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Two fingers on a line through `at`, from `from` to `to` pixels apart.
async function pinch(at, from, to, steps = 12) {
  const points = (d) => [
    { x: Math.round(at.x - d / 2), y: Math.round(at.y), id: 1 },
    { x: Math.round(at.x + d / 2), y: Math.round(at.y), id: 2 },
  ];
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(from) });
  for (let i = 1; i <= steps; i++) {
    await sleep(40);
    await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(from + ((to - from) * i) / steps) });
  }
  await sleep(40);
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const locate = (p) => page.evaluate((q) => window.tintora && window.tintora.locate(q), p);

// Waits for a control as a person does: a test advert in front is closed by
// its ×, as the person would, and the wait goes on.
async function reach(objectPath, timeoutMs = 60000) {
  const start = Date.now();
  for (;;) {
    const close = await locate(ADVERT_CLOSE);
    if (close) {
      console.log(`${clock()}   a test advert showed; closing it`);
      await tap(centre(close));
      await sleep(300);
      continue;
    }
    const r = await locate(objectPath);
    if (r) return r;
    if (Date.now() - start > timeoutMs) throw new CheckFailed(`${objectPath} did not show within ${timeoutMs / 1000} s`);
    await sleep(50);
  }
}

async function press(objectPath) {
  await tap(centre(await reach(objectPath)));
}

async function shoot(name, clip) {
  const file = path.join(options.out, `${name}.png`);
  const png = await page.screenshot({ path: file, ...(clip ? { clip } : {}) });
  return new Image(decodePng(png));
}

// The drawing area: between the top bar and the bottom bar, full width.
async function drawingArea() {
  const top = await reach(`${PAINT}/TopBar/Home`);
  const bottom = await reach(`${BAR}/Fill`);
  const y0 = Math.ceil(top.y + top.height + 8);
  const palette = await locate(`${BAR}/Palette`);
  const y1 = Math.floor((palette ? palette.y : bottom.y) - 8);
  const width = await page.evaluate(() => window.innerWidth);
  return { x: 0, y: y0, width, height: y1 - y0 };
}

// The fill tool, plain colours (no glitter: one colour to look for) and the
// first swatch.
async function chooseFill() {
  await press(`${BAR}/Fill`);
  await sleep(300);
  await press(`${BAR}/Kind/Colors`);
  await sleep(300);
  const swatch = await reach(`${BAR}/Palette/Viewport/FillParent/FillSwatch`);
  await tap(centre(swatch));
  await sleep(500);
}

// The drawing area once it has settled (no change between two looks, or
// ten seconds), and its pixels.
async function settledArea(name) {
  const area = await drawingArea();
  let before = await shoot(name, area);
  for (let i = 0; i < 40; i++) {
    await sleep(250);
    const now = await shoot(name, area);
    if (now.sameAs(before)) return { area, image: now };
    before = now;
  }
  return { area, image: before };
}

// Polls a look at the page until `ok` holds for it or the time runs out.
async function until(look, ok, timeoutMs) {
  const start = Date.now();
  for (;;) {
    const seen = await look();
    if (ok(seen) || Date.now() - start > timeoutMs) return seen;
    await sleep(250);
  }
}

async function storedAfter(kept, timeoutMs = 30000) {
  const start = Date.now();
  for (;;) {
    const s = await page.evaluate(() => window.tintora.storage());
    if (s.kept > kept && !s.running) return s;
    if (Date.now() - start > timeoutMs)
      throw new CheckFailed(`no copy of the data folder reached IndexedDB within ${timeoutMs / 1000} s (${JSON.stringify(s)})`);
    await sleep(100);
  }
}
const kept = () => page.evaluate(() => window.tintora.storage().kept);

// Share of a region's pixels that show `colour` now.
const regionShare = (image, region, colour) => colourShare(image, region.pixels, colour);

const steps = [];
const step = (name, run) => steps.push({ name, run });
const state = {};

step('open the page, the splash and the menu', async () => {
  await page.goto(state.url);
  await shoot('loading');
  // The app's splash shows from its first frame, while its scenes load.
  await page.waitForFunction(() => window.Module && window.Module.calledRun, { polling: 20, timeout: 180000 });
  await shoot('splash');
  await reach('Canvas/MainPanel/Play', 180000);
  await sleep(500);
  await shoot('menu');
});

step('the catalogue, a picture opened', async () => {
  await press('Canvas/MainPanel/Play');
  const item = await reach(ITEM(FINISHED));
  await sleep(1500);
  state.thumbBefore = await shoot('thumbnail_before', await reach(`${ITEM(FINISHED)}/Frame/Picture`));
  await shoot('catalogue');
  await tap(centre(item));
  await reach(`${PAINT}/TopBar/Finish`);
});

step('two regions filled', async () => {
  await chooseFill();
  const { area, image } = await settledArea('paint_before');
  const regions = lightRegions(image);
  check(regions.length >= 2, `the picture shows ${regions.length} outlined regions large enough to tap (want two)`);
  const chosen = regions.slice(0, 2);
  for (const r of chosen) await tap({ x: area.x + r.inside.x, y: area.y + r.inside.y }), await sleep(400);
  const after = await until(() => shoot('painted_area', area),
                            (im) => chosen.every((r) => regionShare(im, r, medianColour(im, r.pixels)) > 0.9 &&
                                                        distance(medianColour(im, r.pixels), [255, 255, 255]) > 60),
                            10000);
  const colours = chosen.map((r) => medianColour(after, r.pixels));
  chosen.forEach((r, i) => {
    const share = regionShare(after, r, colours[i]);
    check(distance(colours[i], [255, 255, 255]) > 60 && share > 0.9,
          `region ${i + 1} (tapped at ${r.inside.x},${r.inside.y + area.y}) did not take the colour: ` +
          `${(share * 100).toFixed(0)}% of it is ${colours[i]}`);
  });
  check(distance(colours[0], colours[1]) < 30, `the two regions took different colours, ${colours[0]} and ${colours[1]}`);
  // Paint stays inside the outlines: the rest of the page's line art is as it was.
  const rest = regions.slice(2).filter((r) => regionShare(image, r, [255, 255, 255]) > 0.9);
  for (const r of rest)
    check(regionShare(after, r, colours[0]) < 0.1, `the fill spread into a region it was not tapped in`);
  state.colour = colours[0];
  await shoot('painted');
});

step('finished, the finish panel, the work kept in IndexedDB', async () => {
  const before = await kept();
  await press(`${PAINT}/TopBar/Finish`);
  await reach('Canvas/SharePanel/Card/Close');
  await sleep(1000);
  await shoot('finish');
  await press('Canvas/SharePanel/Card/Close');
  await press(`${PAINT}/TopBar/Home`);
  await reach(ITEM(FINISHED));
  await storedAfter(before);
});

const thumbnailShare = async (name) => {
  const frame = await reach(`${ITEM(FINISHED)}/Frame/Picture`);
  const im = await shoot(name, frame);
  return im.share(state.colour);
};

step('reloaded: the thumbnail shows the artwork', async () => {
  await page.reload();
  await press('Canvas/MainPanel/Play');
  await reach(ITEM(FINISHED));
  const was = state.thumbBefore.share(state.colour);
  const share = await until(() => thumbnailShare('thumbnail_after_reload'), (s) => s > was + 0.02, 10000);
  check(share > was + 0.02,
        `after the reload thumbnail ${FINISHED} shows the fill colour on ${(share * 100).toFixed(1)}% of it ` +
        `(${(was * 100).toFixed(1)}% before the picture was painted)`);
});

step('a draft painted, kept on leaving, back after a reload', async () => {
  await press(ITEM(DRAFT));
  await reach(`${PAINT}/TopBar/Finish`);
  await chooseFill();
  const { area, image } = await settledArea('draft_before');
  const regions = lightRegions(image);
  check(regions.length >= 1, 'the second picture shows no outlined region large enough to tap');
  const region = regions[0];
  await tap({ x: area.x + region.inside.x, y: area.y + region.inside.y });
  const painted = await until(() => shoot('draft_painted', area), (im) => regionShare(im, region, state.colour) > 0.9, 10000);
  check(regionShare(painted, region, state.colour) > 0.9, 'the second picture did not take the fill');
  const before = await kept();
  await press(`${PAINT}/TopBar/Home`);
  await reach(ITEM(DRAFT));
  await storedAfter(before);
  await page.reload();
  await press('Canvas/MainPanel/Play');
  await press(ITEM(DRAFT));
  await reach(`${PAINT}/TopBar/Finish`);
  const back = await until(() => shoot('draft_after_reload', area), (im) => regionShare(im, region, state.colour) > 0.9, 15000);
  const share = regionShare(back, region, state.colour);
  check(share > 0.9, `after the reload the draft's region shows the colour on ${(share * 100).toFixed(0)}% of it`);
  state.draft = { area };
});

step('two fingers pinch the picture: the view zooms', async () => {
  const { area } = state.draft;
  // Two fingers zoom in the zoom mode, which a magnifier turns on (with a
  // tool chosen they paint); the magnifier's own step is waited out first.
  await press(`${BAR}/ZoomIn`);
  const { image: before } = await settledArea('pinch_before');
  const painted = colourRegions(before, state.colour);
  check(painted.length >= 1, 'the painted region is not on the screen after the magnifier');
  const region = painted[0];
  const at = { x: area.x + region.inside.x, y: area.y + region.inside.y };
  const count = (im) => im.count(state.colour);
  await pinch(at, 80, 260);
  const after = await until(() => shoot('pinch_after', area), (im) => count(im) > count(before) * 1.3, 5000);
  // Zooming in about a point inside the region keeps that point in it and
  // makes the region larger on the screen; a pan or a paint stroke cannot
  // do both.
  check(count(after) > count(before) * 1.3,
        `the painted region covers ${count(after)} pixels after the pinch, ${count(before)} before: no zoom`);
  check(colourShare(after, [region.insideIndex], state.colour) === 1,
        `the point between the fingers (${at.x},${at.y}) left the painted region`);
  await shoot('pinched');
});

async function main() {
  const server = await serve(options.site);
  const browser = await launch();
  const stop = async () => {
    await browser.close().catch(() => {});
    server.close();
  };
  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => stop().then(() => process.exit(1)));
  let failed = null;
  try {
    page = await phonePage(browser, { log: (line) => pageLog.push(`${clock()} ${line}`) });
    touch = await page.createCDPSession();
    // Touch emulation takes one finger unless told otherwise; a pinch needs two.
    await touch.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    state.url = server.url;
    console.log(`${clock()} the site ${options.site} served at ${server.url}`);
    for (const s of steps) {
      const t = Date.now();
      try {
        await s.run();
      } catch (e) {
        failed = `${s.name}: ${e instanceof CheckFailed ? e.message : e.stack}`;
        await shoot('failed').catch(() => {});
        console.log(`${clock()} FAIL ${failed}`);
        break;
      }
      console.log(`${clock()} ok   ${s.name} (${((Date.now() - t) / 1000).toFixed(1)} s)`);
    }
  } finally {
    fs.writeFileSync(path.join(options.out, 'page.log'), pageLog.join('\n') + '\n');
    await stop();
  }
  console.log(`${clock()} screenshots and the page's log in ${options.out}`);
  if (failed) {
    console.log(`web test: FAILED at ${failed}`);
    process.exit(1);
  }
  console.log('web test: every check passed');
}

main().catch((e) => {
  console.error(`web test: ${e.stack || e}`);
  process.exit(1);
});
