// The page before and around the game: its title and colour from the first
// paint, the Russian progress while the program loads, and the Russian
// reasons it gives where the game cannot start.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { servedBrowser, decodePng, Colours, hex, Layout, siteDir } from './browser.mjs';

const shared = servedBrowser('chromium');

async function withPage(body, prepare = async () => {}) {
    const context = await shared.browser.native.newContext({ viewport: { width: 800, height: 600 } });
    const page = await context.newPage();
    try {
        await prepare(page);
        await body(page);
    } finally {
        await context.close();
    }
}

test('while the program loads: the title, the window colour and a Russian progress bar', () => withPage(async (page) => {
    await page.goto(shared.server.url, { waitUntil: 'domcontentloaded' });
    assert.equal(await page.title(), Layout.caption, "the window's caption");
    await page.waitForSelector('#loading-text', { state: 'visible' });
    assert.equal(await page.textContent('#loading-text'), 'Загрузка игры…');
    assert.equal(await page.isVisible('#progress'), true);
    const image = decodePng(await page.screenshot());
    assert.equal(hex(image.at(5, 5)), hex(Colours.window));
    assert.equal(hex(image.at(795, 595)), hex(Colours.window));
}, async (page) => {
    // The program never arrives: the page stays as it is before.
    await page.route('**/*.wasm', () => {});
}));

const failures = [
    {
        name: 'without WebAssembly',
        prepare: (page) => page.addInitScript(() => { delete window.WebAssembly; }),
        message: /не умеет WebAssembly/,
    },
    {
        name: 'when the program cannot be fetched',
        prepare: (page) => page.route('**/*.wasm', (route) => route.fulfill({ status: 404 })),
        message: /не удалось загрузить/i,
    },
];
for (const f of failures)
    test(`a clear Russian message ${f.name}`, () => withPage(async (page) => {
        await page.goto(shared.server.url);
        await page.waitForSelector('#error', { state: 'visible' });
        assert.match(await page.textContent('#error-text'), f.message);
    }, f.prepare));

test('opened straight from disk, the page says how to serve it', () => withPage(async (page) => {
    await page.goto(pathToFileURL(path.join(siteDir, 'index.html')).href);
    await page.waitForSelector('#error', { state: 'visible' });
    const text = await page.textContent('#error-text');
    assert.match(text, /python3 -m http\.server 8000/);
    assert.match(text, /number-race\.html/, 'the one file that plays from disk');
}));

test('the manifest makes it installable, full screen, in the window colour', () => withPage(async (page) => {
    const manifest = await (await page.request.get(shared.server.url + 'manifest.webmanifest')).json();
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.background_color.toUpperCase(), hex(Colours.window));
    const sizes = manifest.icons.map((icon) => icon.sizes);
    assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), 'the icons a home screen needs');
    for (const icon of manifest.icons)
        assert.equal((await page.request.get(shared.server.url + icon.src)).status(), 200, icon.src);
}));
