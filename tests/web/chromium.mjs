// Debian's Chromium, driven by playwright-core over the DevTools protocol.
// One of the three engine drivers; each gives the same small tab interface
// (see firefox.mjs and webkit.mjs), which the Game of browser.mjs drives.
import { chromium } from 'playwright-core';

const executablePath = process.env.NUMBER_RACE_CHROMIUM ?? '/usr/bin/chromium';

export async function launch() {
    const browser = await chromium.launch({
        executablePath,
        args: [
            '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            // WebGL on the CPU, for the bench's build before Qt 6.8 (6.8 draws
            // without WebGL): the machines that run the tests have no GPU.
            '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
        ],
    });
    return {
        name: 'chromium',
        // playwright's own Browser, for the tests that only Chromium runs.
        native: browser,
        open: (url, options) => open(browser, url, options),
        close: () => browser.close(),
    };
}

// A page of its own (a new profile) at a viewport of CSS pixels and a device
// pixel ratio, with touch; init runs in the page before the page's scripts.
// A tablet is isMobile, with its browser's userAgent where that matters.
// The browser's language is Russian, the game's designed one, whatever the
// machine's, unless locale names another: the game speaks the browser's.
// beforeLoad(cdp), the benchmark's, gets the page's DevTools session before
// the page loads: to slow its CPU down, or to profile it, from its first script.
async function open(browser, url, { width = 1280, height = 800, scale = 1, init, isMobile = false, userAgent,
                                    locale = 'ru-RU', beforeLoad } = {}) {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale, hasTouch: true,
                                               isMobile, userAgent, locale });
    if (init)
        await context.addInitScript(init);
    const page = await context.newPage();
    let cdp = null;
    if (beforeLoad) {
        cdp = await context.newCDPSession(page);
        await beforeLoad(cdp);
    }
    await page.goto(url);
    const touchPoint = (f) => ({ x: f.x, y: f.y, id: f.id, radiusX: 5, radiusY: 5, force: 1 });
    // The fingers on the screen, by id. A touchStart or touchMove of the
    // protocol lists every finger still down; a touchEnd lists the fingers
    // that lift (none: all of them).
    const down = new Map();
    const touch = async (type, fingers) => {
        cdp ??= await context.newCDPSession(page);
        await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: fingers.map(touchPoint) });
    };
    return {
        native: page,
        context,
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        screenshot: () => page.screenshot({ scale: 'device' }),
        setViewport: (w, h) => page.setViewportSize({ width: w, height: h }),
        reload: () => page.reload(),
        mouseMove: (x, y) => page.mouse.move(x, y),
        mouseDown: () => page.mouse.down(),
        mouseUp: () => page.mouse.up(),
        click: (x, y) => page.mouse.click(x, y),
        press: (key) => page.keyboard.press(key),
        async touchStart(fingers) {
            for (const f of fingers)
                down.set(f.id, f);
            await touch('touchStart', [...down.values()]);
        },
        async touchMove(fingers) {
            for (const f of fingers)
                down.set(f.id, f);
            await touch('touchMove', [...down.values()]);
        },
        async touchEnd(ids = [...down.keys()]) {
            const lifted = ids.map((id) => down.get(id));
            for (const id of ids)
                down.delete(id);
            await touch('touchEnd', down.size ? lifted : []);
        },
        async touchCancel() {
            down.clear();
            await touch('touchCancel', []);
        },
        close: () => context.close(),
    };
}
