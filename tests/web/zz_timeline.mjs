// one-off: where the start goes (not committed)
import { chromium } from 'playwright-core';
const site = process.argv[2]; const runs = Number(process.argv[3] ?? 3);
process.env.NUMBER_RACE_SITE = site;
const { serve } = await import('./browser.mjs');
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });
const init = () => {
  window.marks = {};
  const mark = (k) => { window.marks[k] ??= Math.round(performance.now()); };
  const W = WebAssembly;
  for (const f of ['compileStreaming', 'compile', 'instantiate', 'instantiateStreaming']) {
    const orig = W[f]?.bind(W); if (!orig) continue;
    W[f] = (...a) => { mark(f + ' called'); const p = orig(...a); p.then(() => mark(f + ' done')); return p; };
  }
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => request((t) => { cb(t); mark('first frame'); });
  new MutationObserver(() => { if (document.querySelector('canvas')) mark('canvas made'); }).observe(document, { childList: true, subtree: true });
};
for (let r = 0; r < runs; ++r) {
  const server = await serve(site);
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, hasTouch: true });
  await context.addInitScript(init);
  const page = await context.newPage();
  for (const visit of ['cold', 'warm1', 'warm2']) {
    if (visit === 'cold') await page.goto(server.url); else await page.reload();
    await page.waitForFunction(() => window.marks['first frame'], null, { timeout: 60000 });
    if (visit === 'cold') await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const m = await page.evaluate(() => { const w = performance.getEntriesByType('resource').find((e) => e.name.endsWith('.wasm')); return { ...window.marks, 'wasm responseEnd': w ? Math.round(w.responseEnd) : null, 'wasm start': w ? Math.round(w.startTime) : null }; });
    console.log(visit, JSON.stringify(Object.entries(m).sort((a, b) => a[1] - b[1])));
  }
  await context.close(); await server.close();
}
await browser.close();
