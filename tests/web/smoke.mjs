import puppeteer from 'puppeteer-core';
const url = process.argv[2];
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
         '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
});
const page = await browser.newPage();
await page.setViewport({ width: 540, height: 960, hasTouch: true, isMobile: true });
page.on('console', (m) => console.log('page:', m.text()));
page.on('pageerror', (e) => console.log('pageerror:', e.message));
const t0 = Date.now();
await page.goto(url);
for (let i = 0; i < 60; i++) {
  const r = await page.evaluate(() => window.tintora && window.tintora.locate('Canvas/MainPanel/Play'));
  if (r) { console.log('menu after', Date.now() - t0, 'ms', JSON.stringify(r)); break; }
  await new Promise((res) => setTimeout(res, 500));
}
await page.screenshot({ path: process.argv[3] || '/tmp/web-shot.png' });
await browser.close();
