// Shared by the web version's browser test and benchmarks: serving a built
// site (tools/web-serve) and starting Debian's Chromium headless with
// touch, driven through puppeteer-core.
import { spawn, execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '..', '..');

// Chromium from PATH, or TINTORA_CHROMIUM.
export function chromiumPath() {
  if (process.env.TINTORA_CHROMIUM) return process.env.TINTORA_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch (e) {}
  }
  throw new Error('no Chromium on PATH (install the chromium package, or set TINTORA_CHROMIUM)');
}

// Serves `site` on a free port; resolves to { url, close }.
export function serve(site) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(root, 'tools', 'web-serve'), site, '--port', '0'],
                        { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/served at (http:\/\/\S+\/)/);
      if (m) resolve({ url: m[1], close: () => child.kill() });
    });
    child.on('exit', (code) => reject(new Error(`web-serve ended (${code}) before serving`)));
  });
}

// A headless Chromium with WebGL 2 on the CPU (SwiftShader). The sandbox is
// off only for root, where Chromium will not start with it.
export async function launch() {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-quic', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, protocolTimeout: 600000 });
}

// A phone-sized page with touch, logging what the page says.
export async function phonePage(browser, { width = 540, height = 960, log = null } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  if (log) {
    page.on('console', (m) => log(`page: ${m.text()}`));
    page.on('pageerror', (e) => log(`page error: ${e.message}`));
  }
  return page;
}

// Waits until window.tintora.locate(path) finds the control; its rectangle.
export async function waitFor(page, objectPath, timeoutMs = 60000) {
  const start = Date.now();
  for (;;) {
    const r = await page.evaluate((p) => window.tintora && window.tintora.locate(p), objectPath);
    if (r) return r;
    if (Date.now() - start > timeoutMs) throw new Error(`${objectPath} did not show within ${timeoutMs} ms`);
    await new Promise((res) => setTimeout(res, 50));
  }
}

export const centre = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });
