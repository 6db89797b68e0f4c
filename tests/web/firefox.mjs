// Debian's Firefox ESR, driven by puppeteer-core over WebDriver BiDi (Debian
// has no geckodriver, and Firefox speaks BiDi itself). It runs with a window,
// on the X display that DISPLAY names, as on a teacher's computer (and as
// Qt 6.4's build needed: headless Firefox has no WebGL, which it drew with).
// The same tab interface as chromium.mjs.
import puppeteer from 'puppeteer-core';

const executablePath = process.env.NUMBER_RACE_FIREFOX ?? '/usr/bin/firefox-esr';

export async function launch() {
    if (!process.env.DISPLAY)
        throw new Error('Firefox runs with a window here: set DISPLAY (an Xvfb will do)');
    const browser = await puppeteer.launch({
        browser: 'firefox',
        protocol: 'webDriverBiDi',
        executablePath,
        headless: false,
        // The pages' languages: Russian, the game's designed ones, whatever
        // the machine's (the game speaks the browser's language).
        extraPrefsFirefox: { 'intl.accept_languages': 'ru-RU, ru' },
    });
    return {
        name: 'firefox',
        native: browser,
        open: (url, options) => open(browser, url, options),
        close: () => browser.close(),
    };
}

async function open(browser, url, { width = 1280, height = 800, scale = 1, init } = {}) {
    // A context of its own: no cache, storage or service worker of another page.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const viewport = (w, h) => page.setViewport({ width: w, height: h, deviceScaleFactor: scale, hasTouch: true });
    await viewport(width, height);
    if (init)
        await page.evaluateOnNewDocument(init);
    await page.goto(url);
    // Each finger is a touch pointer of its own that stays down between calls.
    // Firefox's WebDriver numbers the touches itself, and after each action
    // sends a touchmove, in place, for a finger that stays down.
    const fingers = new Map();
    return {
        native: page,
        context,
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        screenshot: async () => Buffer.from(await page.screenshot()),
        setViewport: viewport,
        reload: () => page.reload(),
        mouseMove: (x, y) => page.mouse.move(x, y),
        mouseDown: () => page.mouse.down(),
        mouseUp: () => page.mouse.up(),
        click: (x, y) => page.mouse.click(x, y),
        press: (key) => page.keyboard.press(key),
        async touchStart(list) {
            for (const f of list)
                fingers.set(f.id, await page.touchscreen.touchStart(f.x, f.y));
        },
        async touchMove(list) {
            for (const f of list)
                await fingers.get(f.id).move(f.x, f.y);
        },
        async touchEnd(ids = [...fingers.keys()]) {
            for (const id of ids) {
                await fingers.get(id).end();
                fingers.delete(id);
            }
        },
        close: () => context.close(),
    };
}
