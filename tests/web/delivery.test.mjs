// How the page travels, in Chromium: each file in the build's own packed
// copy, the program downloaded once on a first visit though the service
// worker keeps it too, and compiled while it streams in, whether it comes
// from the server or, on the next visit, from the service worker.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { serve, launch, openGame, siteDir } from './browser.mjs';

let browser;
before(async () => { browser = await launch('chromium'); });
after(async () => { await browser?.close(); });

// How each compilation of the program went: 'streamed' (compiled as it
// arrived), 'whole' (the page fell back to the downloaded bytes), or
// 'failed to stream'.
function watchCompiling() {
    window.compiled = [];
    const streaming = WebAssembly.compileStreaming;
    WebAssembly.compileStreaming = (...args) => streaming.apply(WebAssembly, args).then(
        (module) => { window.compiled.push('streamed'); return module; },
        (error) => { window.compiled.push('failed to stream'); throw error; });
    const whole = WebAssembly.compile;
    WebAssembly.compile = (...args) => { window.compiled.push('whole'); return whole.apply(WebAssembly, args); };
}

const program = fs.readdirSync(siteDir).find((name) => name.endsWith('.wasm'));

test('every text and the program have packed copies beside them', () => {
    const names = fs.readdirSync(siteDir);
    for (const name of names.filter((n) => /\.(wasm|js|html)$/.test(n)))
        for (const packed of [`${name}.br`, `${name}.gz`])
            assert.ok(names.includes(packed), `${packed} beside ${name}`);
    // A copy that is not packed at all would pass for one by its name alone.
    const raw = fs.readFileSync(path.join(siteDir, program));
    assert.ok(fs.statSync(path.join(siteDir, `${program}.br`)).size < raw.length / 2, 'brotli packs the program');
});

test('a first visit takes the program once, packed, compiled as it streams; the next from the service worker',
     async () => {
         const server = await serve();
         try {
             const game = await openGame(browser, server.url, { init: watchCompiling });
             // The service worker has kept every file once it is active.
             await game.evaluate(() => navigator.serviceWorker.ready.then(() => true));
             const sent = server.stats.sent.filter((s) => s.name === program);
             assert.deepEqual(sent.filter((s) => s.status === 200).map((s) => s.encoding), ['br'],
                              `the program as sent: ${JSON.stringify(sent)}`);
             for (const s of server.stats.sent.filter((s) => /\.(js|html)$/.test(s.name) && s.status === 200))
                 assert.equal(s.encoding, 'br', s.name);
             assert.deepEqual(await game.evaluate(() => window.compiled), ['streamed']);

             // The next visit: nothing of the program from the server.
             const before = server.stats.sent.length;
             await game.reload();
             assert.deepEqual(await game.evaluate(() => window.compiled), ['streamed']);
             const asked = server.stats.sent.slice(before).map((s) => s.name);
             assert.ok(!asked.includes(program), `asked of the server: ${asked}`);
             assert.deepEqual(await game.errors(), []);
             await game.close();
         } finally {
             await server.close();
         }
     });

test('on a host that sends index.html on to its folder, the page loads through the service worker too',
     async () => {
         const server = await serve(siteDir, { redirects: { 'index.html': '/' } });
         try {
             const game = await openGame(browser, `${server.url}index.html`);
             // A worker that could not keep the build never becomes active.
             assert.ok(await game.evaluate(() => Promise.race([
                 navigator.serviceWorker.ready.then(() => true),
                 new Promise((resolve) => setTimeout(() => resolve(false), 30000))])),
                       'the service worker did not keep the build');
             assert.ok(server.stats.sent.some((s) => s.name === 'index.html' && s.status === 301),
                       'the server sent index.html on');
             // Loaded again by the same name, the page comes from the service
             // worker's copy, and the game starts.
             await game.tab.native.goto(`${server.url}index.html`);
             await game.waitForBoards();
             assert.ok(await game.evaluate(() => navigator.serviceWorker.controller !== null));
             assert.deepEqual(await game.errors(), []);
             await game.close();
         } finally {
             await server.close();
         }
     });
