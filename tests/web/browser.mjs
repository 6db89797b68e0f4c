// The web tests' shared part and the benchmark's: serves the assembled page
// on 127.0.0.1, opens it in one of the three engines (Debian's Chromium,
// Firefox ESR or WebKit, never a downloaded browser; one driver module each),
// finds the game on the page from its pixels, and presses, touches and reads
// what a person would, the same way in every engine.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { withLimit } from './limits.mjs';

export const siteDir = process.env.NUMBER_RACE_SITE ?? path.resolve('site');

// The designed window, in its own pixels, and its colours: layout.json, from
// which the game is built. NUMBER_RACE_LAYOUT names it; else it is the
// checkout's.
export const layoutFile = process.env.NUMBER_RACE_LAYOUT ||
    fileURLToPath(new URL('../../layout/layout.json', import.meta.url));

function readLayout(file) {
    try {
        return JSON.parse(fs.readFileSync(file, 'utf8'));
    } catch (error) {
        throw new Error(`no window layout at ${file} (${error.message}): ` +
                        'name the checkout\'s layout/layout.json in NUMBER_RACE_LAYOUT');
    }
}

const designed = readLayout(layoutFile);

export const Layout = {
    // The page's title is the game's caption.
    caption: 'Найди все числа от 2 до 50',
    cellSize: designed.cell.size,
    cellPitch: designed.cell.pitch,
    boardTop: designed.boardTop,
    boardLeft: { left: designed.boards.left.left, right: designed.boards.right.left },
    clientWidth: designed.client.width,
    clientHeight: designed.client.height,
    // Each board's numbers, row by row.
    boards: { left: designed.boards.left.rows, right: designed.boards.right.rows },
    // Top left corners, { x, y }, and the size that a banner never goes below.
    banners: designed.banners,
    bannerSize: designed.bannerSize,
    about: designed.about,  // { x, y, width, height }
    // After a race: { left, right, lesson }, each { x, y, width, height }.
    results: designed.results,
};

// 0xRRGGBB, as the screenshots' pixels are read.
export const Colours = Object.fromEntries(
    Object.entries(designed.colours).map(([name, rgb]) => [name, Number.parseInt(rgb.slice(1), 16)]));

export const hex = (rgb) => '#' + rgb.toString(16).padStart(6, '0').toUpperCase();

// --- the server ---------------------------------------------------------------

const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
    '.png': 'image/png', '.svg': 'image/svg+xml', '.txt': 'text/plain; charset=utf-8',
};

// A static server as a school's would be, set up as docs/web-hosting.md says: the
// right types, the build's own packed copy (name.br, name.gz) where the
// browser takes it, and a 304 for a copy that the browser already holds.
// Counts what it sent, so a test can tell a reload that reached it from one
// that did not, and lists the names it was asked for and how each was sent.
// cacheControl is what it tells the browser of keeping its answers;
// redirects maps names to the addresses it sends them on to (301);
// switchTo(dir) puts another build on the same address, as an update does.
export async function serve(dir = siteDir, { cacheControl = 'no-cache', redirects = {} } = {}) {
    const stats = { requests: 0, bytesSent: 0, asked: [], sent: [] };
    const server = http.createServer((request, response) => {
        stats.requests += 1;
        const asked = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '');
        // A name the host sends on to another address, as static hosts with
        // "pretty URLs" send index.html to its folder's.
        if (asked in redirects) {
            stats.asked.push(asked);
            stats.sent.push({ name: asked, status: 301 });
            response.writeHead(301, { 'Location': redirects[asked], 'Cache-Control': cacheControl }).end();
            return;
        }
        const name = asked || 'index.html';
        stats.asked.push(name);
        const file = path.join(dir, name);
        if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        const accepted = (request.headers['accept-encoding'] ?? '').split(',').map((e) => e.trim().split(';')[0]);
        const encoding = [['br', '.br'], ['gzip', '.gz']].find(
            ([coding, suffix]) => accepted.includes(coding) && fs.existsSync(file + suffix));
        const sentFile = encoding ? file + encoding[1] : file;
        const { size, mtimeMs } = fs.statSync(sentFile);
        const etag = `"${size.toString(16)}-${Math.floor(mtimeMs).toString(16)}"`;
        const headers = { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
                          'Cache-Control': cacheControl, 'ETag': etag, 'Vary': 'Accept-Encoding' };
        if (encoding)
            headers['Content-Encoding'] = encoding[0];
        if (request.headers['if-none-match'] === etag) {
            stats.sent.push({ name, status: 304 });
            response.writeHead(304, headers).end();
            return;
        }
        const body = fs.readFileSync(sentFile);
        headers['Content-Length'] = body.length;
        stats.bytesSent += body.length;
        stats.sent.push({ name, status: 200, encoding: encoding?.[0] ?? null, bytes: body.length });
        response.writeHead(200, headers).end(body);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const sockets = new Set();
    server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
    });
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        stats,
        switchTo(newDir) {
            dir = newDir;
        },
        close: () => withLimit(new Promise((resolve) => {
            for (const socket of sockets)
                socket.destroy();
            server.close(resolve);
        }), 10000, 'the test server to close', () => `${sockets.size} connections still open`),
    };
}

// --- the browser --------------------------------------------------------------

export const engines = ['chromium', 'firefox', 'webkit'];

// The engine that NUMBER_RACE_ENGINE names, Chromium by default. A browser
// opens pages: open(url, { width, height, scale, init }) gives a tab (see
// chromium.mjs, whose pages also take a locale) that the Game drives.
export async function launch(engine = process.env.NUMBER_RACE_ENGINE || 'chromium') {
    if (!engines.includes(engine))
        throw new Error(`no engine ${engine}: one of ${engines.join(', ')}`);
    const driver = await import(`./${engine}.mjs`);
    return limited(await withLimit(driver.launch(), 120000, `${engine} to start`));
}

// Every call to a browser and its tabs ends within its limit, or fails
// saying what it asked; what the tab last answered is what it saw.
function limited(browser) {
    const tab = (opened, url) => {
        let answered = `nothing since it opened ${url}`;
        const calls = { ...opened };
        for (const [name, call] of Object.entries(opened)) {
            if (typeof call === 'function') {
                calls[name] = (...args) => withLimit(call.apply(opened, args), 120000, `${browser.name}'s tab to ${name}`,
                                                     () => `no answer; the last that came: ${answered}`)
                    .then((value) => { answered = name; return value; });
            }
        }
        return calls;
    };
    return {
        ...browser,
        open: async (url, options) => tab(await withLimit(browser.open(url, options), 120000,
                                                          `${browser.name} to open ${url}`), url),
        close: () => withLimit(browser.close(), 60000, `${browser.name} to close`),
    };
}

// The one-file page, when NUMBER_RACE_ONE_FILE names it: opened from disk.
export const oneFile = process.env.NUMBER_RACE_ONE_FILE;

// For a test file: the page served and a browser open before its tests, both
// closed after them. Read .server, .url and .browser inside the tests. With
// the one-file page there is no server: .url is the file's own.
export function servedBrowser(engine) {
    const shared = {};
    before(async () => {
        if (oneFile) {
            shared.url = pathToFileURL(path.resolve(oneFile)).href;
        } else {
            shared.server = await serve();
            shared.url = shared.server.url;
        }
        shared.browser = await launch(engine);
    });
    after(async () => {
        // The server too, when the browser fails to close: else it keeps
        // node, and the test, running.
        try {
            await shared.browser?.close();
        } finally {
            await shared.server?.close();
        }
    });
    return shared;
}

// A page with the game loaded and drawn, and the game found on it. A test's
// own init runs after the page watch.
export async function openGame(browser, url, { init, ...options } = {}) {
    const script = init ? `(${watchPage})();\n(${init})();` : watchPage;
    const game = new Game(await browser.open(url, { init: script, ...options }));
    await game.waitForBoards();
    return game;
}

// In the page, as early as the engine lets it run (before the page's own
// scripts where it can, else once the page has loaded), and again once the
// boards show, after a page that the game itself loaded anew: keeps the script errors
// and the promises rejected with no one to handle them, the same way in every
// engine, and what the live region says, though the region keeps only its
// last lines. The game says nothing before its first input, so even a late
// start hears all of it.
function watchPage() {
    if (window.pageErrors)
        return;
    window.pageErrors = [];
    window.heardSoFar = [];
    window.heardAt = [];  // when each was added, in ms of the page's clock
    const keep = (error, where = '') => window.pageErrors.push(`${error}${where} ${error?.stack ?? ''}`.trim());
    window.addEventListener('error', (event) => keep(event.error ?? event.message, ` (${event.filename}:${event.lineno})`));
    window.addEventListener('unhandledrejection', (event) => {
        // Qt asks for the clipboard permissions that only Chromium knows, and
        // leaves the answer of Firefox and WebKit, a TypeError, unhandled. The
        // game uses no clipboard: that one is not the game's error. In WebKit
        // this watch comes only once the page has loaded, and Qt may have
        // asked before: WebKit's own answer is known by its stack, which
        // starts in the engine's query, the only one the page calls.
        const beforeTheWatch = event.reason instanceof TypeError && /^query@\[native code\]/.test(event.reason.stack);
        if (!event.reason?.clipboardQuestion && !beforeTheWatch)
            keep(event.reason);
    });
    const query = navigator.permissions?.query?.bind(navigator.permissions);
    if (query)
        navigator.permissions.query = (descriptor, ...rest) => query(descriptor, ...rest).catch((error) => {
            if (error instanceof TypeError && /^clipboard-(read|write)$/.test(descriptor?.name))
                error.clipboardQuestion = true;
            throw error;
        });
    const listen = () => new MutationObserver((changes) => {
        for (const change of changes)
            for (const node of change.addedNodes) {
                window.heardSoFar.push(node.textContent);
                window.heardAt.push(performance.now());
            }
    }).observe(document.getElementById('announcements'), { childList: true });
    if (document.getElementById('announcements'))
        listen();
    else
        document.addEventListener('DOMContentLoaded', listen);
}

// One test's game: opened, played by body, checked for script errors, closed.
export async function withGame(shared, options, body) {
    const game = await openGame(shared.browser, shared.url, options);
    try {
        await body(game);
        assert.deepEqual(await game.errors(), [], 'no script error on the page');
    } finally {
        await game.close();
    }
}

// The colour a cell's number is drawn in, as a test compares it.
export const colourOf = (game, image, side, n) => hex(game.numberColour(image, side, n));

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class Game {
    constructor(tab) {
        this.tab = tab;
    }

    async close() {
        await this.tab.close();
    }

    // Script errors the page has met.
    errors() {
        return this.evaluate(() => window.pageErrors);
    }

    evaluate(fn, arg) {
        return this.tab.evaluate(fn, arg);
    }

    wait(ms) {
        return sleep(ms);
    }

    // Until fn(arg), run in the page, holds.
    async waitFor(fn, arg, timeout = 10000) {
        const until = Date.now() + timeout;
        let answer;
        while (!(answer = await this.tab.evaluate(fn, arg))) {
            if (Date.now() > until)
                throw new Error(`waited ${timeout / 1000} s for ${fn}; saw: ${JSON.stringify(answer)} (page state `
                                + `${await this.state().catch(() => '?')}, script errors ${await this.errors().catch(() => '?')})`);
            await sleep(50);
        }
    }

    state() {
        return this.evaluate(() => document.body.dataset.state);
    }

    // Everything the page's live region has said since the page loaded, oldest first.
    heard() {
        return this.evaluate(() => window.heardSoFar);
    }

    // The same, each with when it came: [{ text, at }], at in milliseconds.
    heardWhen() {
        return this.evaluate(() => window.heardSoFar.map((text, i) => ({ text, at: window.heardAt[i] })));
    }

    // What the live region holds now.
    liveRegion() {
        return this.evaluate(() => [...document.querySelectorAll('#announcements p')].map((line) => line.textContent));
    }

    async shot() {
        return decodePng(await this.tab.screenshot());
    }

    // Waits until both boards are drawn, then finds where the game stands: the
    // cells of both boards span a known designed rectangle, so its device
    // pixels give the scale and the offset.
    async waitForBoards(timeout = 30000) {
        const until = Date.now() + timeout;
        let box = null;
        for (;;) {
            // A page that is being replaced, as by a reload, answers nothing yet.
            const state = await this.state().catch(() => 'navigating');
            if (state === 'running') {
                const image = await this.shot();
                // The cells never reach the page's edge, where Qt's compositor
                // may leave a device pixel of the window's picture at a
                // fractional size (seen at a ratio of 2).
                box = image.box(Colours.cell, 1);
                if (box && box.width > 100) {
                    const columns = Layout.boards.right[0].length;
                    const designedWidth = Layout.boardLeft.right + (columns - 1) * Layout.cellPitch + Layout.cellSize
                                          - Layout.boardLeft.left;
                    this.scale = box.width / designedWidth;
                    this.origin = { x: box.left - Layout.boardLeft.left * this.scale,
                                    y: box.top - Layout.boardTop * this.scale };
                    this.deviceScale = await this.evaluate(() => window.devicePixelRatio);
                    await this.evaluate(watchPage);
                    return image;
                }
            }
            if (state === 'error' || Date.now() > until)
                throw new Error((state === 'error' ? 'the game failed to start'
                                 : `waited ${timeout / 1000} s for the game to show its boards`) + `; saw: page state ${state}, `
                                + `the cells' colour ${box ? `over ${box.width} x ${box.height} px` : 'nowhere'}, `
                                + `script errors ${await this.errors().catch(() => '?')}`);
            await sleep(100);
        }
    }

    async setViewport(width, height) {
        await this.tab.setViewport(width, height);
    }

    async reload() {
        await this.tab.reload();
        await this.waitForBoards();
    }

    // How the game fills the page as the full-screen start fills a screen:
    // the largest scale at which the designed window fits, so it touches two
    // opposite edges (from the menu bar's top to the client area's bottom)
    // and stands in the middle between the other two, to Qt's own pixels.
    async fit(image) {
        const bar = await this.menuBar();
        const margins = {
            left: this.device(0, 0).x,
            right: image.width - this.device(Layout.clientWidth, 0).x,
            top: bar.top,
            bottom: image.height - this.device(0, Layout.clientHeight).y,
        };
        const near = (a, b) => Math.abs(a - b) <= 1.5;
        const across = near(margins.left, 0) && near(margins.right, 0);
        const down = near(margins.top, 0) && near(margins.bottom, 0);
        const centred = (a, b) => Math.abs(a - b) <= 2 * this.scale + 1;
        return { margins, fills: across || down,
                 centred: across ? centred(margins.top, margins.bottom) : centred(margins.left, margins.right) };
    }

    // A point of the designed client area, in device pixels and in CSS pixels.
    device(x, y) {
        return { x: this.origin.x + x * this.scale, y: this.origin.y + y * this.scale };
    }

    css(x, y) {
        const d = this.device(x, y);
        return { x: d.x / this.deviceScale, y: d.y / this.deviceScale };
    }

    cellRect(side, n) {
        const board = Layout.boards[side];
        for (let row = 0; row < board.length; ++row) {
            const column = board[row].indexOf(n);
            if (column >= 0)
                return { x: Layout.boardLeft[side] + column * Layout.cellPitch, y: Layout.boardTop + row * Layout.cellPitch,
                         size: Layout.cellSize };
        }
        throw new Error(`no ${n} on the ${side} board`);
    }

    // Where a person touches a cell: its middle, in CSS pixels.
    cellCentre(side, n) {
        const r = this.cellRect(side, n);
        return this.css(r.x + r.size / 2, r.y + r.size / 2);
    }

    // A press without a release: the number must count on the press itself.
    async press(point) {
        await this.tab.mouseMove(point.x, point.y);
        await this.tab.mouseDown();
    }

    async release() {
        await this.tab.mouseUp();
    }

    async click(point) {
        await this.tab.click(point.x, point.y);
    }

    // Fingers, { x, y, id } in CSS pixels, that come down together while
    // the others stay; that move; that lift (by id; without ids, all).
    fingersDown(fingers) {
        return this.tab.touchStart(fingers);
    }

    fingersMove(fingers) {
        return this.tab.touchMove(fingers);
    }

    fingersUp(ids) {
        return this.tab.touchEnd(ids);
    }

    // The browser takes every finger off, as when a gesture of its own
    // takes over. Chromium alone can be told to.
    fingersCancel() {
        if (!this.tab.touchCancel)
            throw new Error('this engine cannot cancel a touch');
        return this.tab.touchCancel();
    }

    // Lets the program see the input and draw its answer.
    async settle() {
        await this.evaluate(() => new Promise((resolve) =>
            requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 0)))));
    }

    // The colour that the number of a cell is drawn in: the colour of the
    // cell's pixels that are neither its background nor anti-aliasing, i.e.
    // the most common colour in it besides the background.
    numberColour(image, side, n) {
        const r = this.cellRect(side, n);
        const from = this.device(r.x, r.y);
        const to = this.device(r.x + r.size, r.y + r.size);
        return image.dominant(Math.ceil(from.x) + 1, Math.ceil(from.y) + 1, Math.floor(to.x) - 1, Math.floor(to.y) - 1,
                              [this.background(image, side, n)]);
    }

    // A cell's background: its top left corner, inside its edge.
    background(image, side, n) {
        const r = this.cellRect(side, n);
        const p = this.device(r.x + 2, r.y + 2);
        return image.at(p.x, p.y);
    }

    // Keyboard and mouse through the menus, as a person would: a click on
    // "Файл" at the left of the menu bar, then arrows.
    async openFileMenu() {
        const bar = await this.menuBar();
        await this.click({ x: (this.origin.x + 12 * this.scale) / this.deviceScale, y: bar.middle / this.deviceScale });
        await sleep(150);
    }

    async menuBar() {
        // The menu bar stands above the client area and is not window-coloured.
        const image = await this.shot();
        const x = Math.round(this.device(930, 0).x);
        const clientTop = Math.round(this.origin.y);
        let top = clientTop - 1;
        while (top > 0 && image.at(x, top - 1) !== Colours.window)
            --top;
        return { top, bottom: clientTop, middle: (top + clientTop) / 2 };
    }

    async keys(...names) {
        for (const name of names) {
            await this.tab.press(name);
            await sleep(60);
        }
        await this.settle();
    }

    async newGame() {
        await this.openFileMenu();
        await this.keys('ArrowDown', 'Enter');
    }

    // Level entries are 0, 1, 2; the one in force is disabled, and arrows
    // skip it. A menu opened by an arrow has its first entry chosen already.
    async selectLevel(level, current) {
        await this.openFileMenu();
        const downs = [0, 1, 2].filter((l) => l !== current).indexOf(level);
        await this.keys('ArrowRight', 'ArrowRight', ...Array(downs).fill('ArrowDown'), 'Enter');
    }

    // Left of "Файл" comes round to "Справка", the last menu.
    async showAbout() {
        await this.openFileMenu();
        await this.keys('ArrowLeft', 'Enter');
    }

    async exit() {
        await this.openFileMenu();
        await this.keys('ArrowDown', 'ArrowDown', 'Enter');
    }
}

// --- pixels -------------------------------------------------------------------

class Image {
    constructor(width, height, rgb) {
        this.width = width;
        this.height = height;
        this.rgb = rgb;  // 0xRRGGBB per pixel, row by row
    }

    at(x, y) {
        return this.rgb[Math.round(y) * this.width + Math.round(x)];
    }

    // The bounding box of every pixel of one colour, the outermost `inset`
    // pixels of the picture left out.
    box(colour, inset = 0) {
        let left = Infinity, top = Infinity, right = -1, bottom = -1;
        for (let y = inset; y < this.height - inset; ++y)
            for (let x = inset; x < this.width - inset; ++x)
                if (this.rgb[y * this.width + x] === colour) {
                    left = Math.min(left, x); right = Math.max(right, x);
                    top = Math.min(top, y); bottom = Math.max(bottom, y);
                }
        return right < 0 ? null : { left, top, right, bottom, width: right - left + 1, height: bottom - top + 1 };
    }

    count(colour, x0 = 0, y0 = 0, x1 = this.width, y1 = this.height) {
        let n = 0;
        for (let y = y0; y < y1; ++y)
            for (let x = x0; x < x1; ++x)
                n += this.rgb[y * this.width + x] === colour;
        return n;
    }

    dominant(x0, y0, x1, y1, except = []) {
        const counts = new Map();
        for (let y = y0; y < y1; ++y)
            for (let x = x0; x < x1; ++x) {
                const c = this.rgb[y * this.width + x];
                if (!except.includes(c))
                    counts.set(c, (counts.get(c) ?? 0) + 1);
            }
        let best = null, most = 0;
        for (const [c, n] of counts)
            if (n > most) {
                best = c;
                most = n;
            }
        return best;
    }
}

// The engines' screenshots: 8-bit RGB or RGBA, not interlaced.
export function decodePng(buffer) {
    let offset = 8;
    let width, height, colourType;
    const data = [];
    while (offset < buffer.length) {
        const length = buffer.readUInt32BE(offset);
        const type = buffer.toString('latin1', offset + 4, offset + 8);
        const chunk = buffer.subarray(offset + 8, offset + 8 + length);
        if (type === 'IHDR') {
            width = chunk.readUInt32BE(0);
            height = chunk.readUInt32BE(4);
            if (chunk[8] !== 8 || chunk[12] !== 0)
                throw new Error('only 8-bit, non-interlaced PNG');
            colourType = chunk[9];
        } else if (type === 'IDAT') {
            data.push(chunk);
        }
        offset += 12 + length;
    }
    const channels = { 2: 3, 6: 4 }[colourType];
    if (!channels)
        throw new Error(`PNG colour type ${colourType}`);
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = pixels.subarray(y * stride, (y + 1) * stride);
        const previous = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? out[i - channels] : 0;
            const b = previous[i];
            const c = i >= channels ? previous[i - channels] : 0;
            let value = line[i];
            if (filter === 1) value += a;
            else if (filter === 2) value += b;
            else if (filter === 3) value += (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c;
                const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            out[i] = value & 0xff;
        }
    }
    const rgb = new Uint32Array(width * height);
    for (let i = 0; i < width * height; ++i)
        rgb[i] = (pixels[i * channels] << 16) | (pixels[i * channels + 1] << 8) | pixels[i * channels + 2];
    return new Image(width, height, rgb);
}
