// The game as tablets, panels and iPads use it, in Chromium through its own
// input pipeline: fingers down and up in any order, the browser's gestures
// kept off the game, turning the panel and the browser's zoom, the mouse in
// the menus at the fractional scales a browser window gives, and an iPad.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedBrowser, withGame as playIn, colourOf, decodePng, Colours, hex, Layout } from './browser.mjs';
import { withLimit } from './limits.mjs';

const shared = servedBrowser('chromium');
const withGame = (options, body) => playIn(shared, options, body);

const tablet = { width: 1280, height: 800, scale: 2, isMobile: true };

// Chromium's own protocol, for what only it can do: its gestures, another
// device metrics, a picture of what the emulated device shows.
async function devtools(game) {
    if (!game.devtools) {
        const session = await withLimit(game.tab.context.newCDPSession(game.tab.native), 60000, "Chromium's DevTools session");
        game.devtools = { send: (method, params) => withLimit(session.send(method, params), 60000, `Chromium's ${method}`) };
    }
    return game.devtools;
}

// Fingers by name on the cells they land on, as steps like 'A down'.
class Fingers {
    constructor(game, cells) {
        this.game = game;
        this.cells = cells;  // name: [side, n, id?]
        this.down = new Map();  // name: point
        this.nudged = 0;
    }

    point(name) {
        const [side, n, id] = this.cells[name];
        return { ...this.game.cellCentre(side, n), id: id ?? Object.keys(this.cells).indexOf(name) + 1 };
    }

    async step(step) {
        const [name, action] = step.split(' ');
        if (name === 'cancel') {
            this.down.clear();
            return this.game.fingersCancel();
        }
        if (action === 'down') {
            this.down.set(name, this.point(name));
            return this.game.fingersDown([this.down.get(name)]);
        }
        if (action === 'move') {
            // A few pixels within its cell, one way then the other.
            const p = this.down.get(name);
            this.down.set(name, { ...p, x: p.x + (++this.nudged % 2 ? 4 : -4), y: p.y + 3 });
            return this.game.fingersMove([this.down.get(name)]);
        }
        const lifted = this.down.get(name);
        this.down.delete(name);
        return this.game.fingersUp([lifted.id]);
    }
}

// Every finger counts once, when it comes down, whatever the others do: a
// finger resting on a number before it was due never counts later.
const sequences = [
    {
        name: 'a finger resting on a number not yet due while others tap and lift',
        cells: { A: ['left', 3], C: ['left', 2], B: ['right', 2] },
        steps: ['A down', 'C down', 'C up', 'B down', 'B up', 'A up'],
        found: ['left 2', 'right 2'], notFound: ['left 3'],
    },
    {
        name: 'three fingers down in turn and lifted in reverse order, then another',
        cells: { A: ['left', 4], B: ['left', 2], C: ['left', 3], D: ['right', 2] },
        steps: ['A down', 'B down', 'C down', 'C up', 'B up', 'D down', 'D up', 'A up'],
        found: ['left 2', 'left 3', 'right 2'], notFound: ['left 4'],
    },
    {
        name: 'a finger lifted while another moves',
        cells: { A: ['left', 3], B: ['left', 2], C: ['right', 2] },
        steps: ['A down', 'B down', 'A move', 'B up', 'A move', 'C down', 'A move', 'C up', 'A up'],
        found: ['left 2', 'right 2'], notFound: ['left 3'],
    },
    {
        // Android hands a new finger the number of one that went before.
        name: 'a cancelled touch, then a new finger under the same number',
        cells: { A: ['left', 2], B: ['left', 4], E: ['left', 3, 1] },
        steps: ['A down', 'B down', 'cancel', 'E down', 'E up'],
        found: ['left 2', 'left 3'], notFound: ['left 4'],
    },
    {
        name: 'a cancelled touch counts nothing of the fingers still down',
        cells: { A: ['left', 3], B: ['left', 2], C: ['right', 2] },
        steps: ['A down', 'B down', 'B up', 'cancel', 'C down', 'C up'],
        found: ['left 2', 'right 2'], notFound: ['left 3'],
    },
];

for (const s of sequences)
    test(`fingers: ${s.name}`, () => withGame(tablet, async (game) => {
        const fingers = new Fingers(game, s.cells);
        for (const step of s.steps) {
            await fingers.step(step);
            await game.settle();
        }
        const image = await game.shot();
        for (const cell of s.found)
            assert.equal(colourOf(game, image, ...cell.split(' ').map((v, i) => (i ? Number(v) : v))),
                         hex(Colours.found), `${cell} found`);
        for (const cell of s.notFound)
            assert.equal(colourOf(game, image, ...cell.split(' ').map((v, i) => (i ? Number(v) : v))),
                         hex(Colours.number), `${cell} never counted`);
    }));

// Two children at five touches a second between them, each finger held
// until after the other child's comes down: the left wins the whole race.
test('two children tapping in turn at five touches a second for a whole race', () => withGame(tablet, async (game) => {
    const events = [];
    for (let n = 2; n <= 50; ++n) {
        const t = (n - 2) * 400;
        events.push({ at: t, type: 'touchStart', side: 'left', n });
        events.push({ at: t + 200, type: 'touchStart', side: 'right', n });
        events.push({ at: t + 300, type: 'touchEnd', side: 'left', n });
        events.push({ at: t + 500, type: 'touchEnd', side: 'right', n });
    }
    events.sort((a, b) => a.at - b.at);
    const ids = { left: 1, right: 2 };
    const start = Date.now();
    for (const e of events) {
        const wait = start + e.at - Date.now();
        if (wait > 0)
            await game.wait(wait);
        if (e.type === 'touchStart')
            await game.fingersDown([{ ...game.cellCentre(e.side, e.n), id: ids[e.side] }]);
        else
            await game.fingersUp([ids[e.side]]);
    }
    await game.settle();
    await game.waitFor(() => window.heardSoFar.at(-1)?.startsWith('Время забега: '));
    // What the live region said, as a screen reader can follow it: each
    // player's count no more than about once a second (a coarse timer may
    // end a little early), always newer than the last, and heard at least
    // every 3 s while the player plays; then both results, once each, in order.
    // A count still waiting at the win is said at once, with the results
    // (in the same task, so within a few milliseconds of them).
    const heard = await game.heardWhen();
    const results = heard.filter((h) => / Вы (выиграли|проиграли)$/.test(h.text));
    assert.deepEqual(results.map((h) => h.text), ['Игрок 1: Вы выиграли', 'Игрок 2: Вы проиграли']);
    assert.deepEqual(heard.slice(-3, -1), results);
    const withResults = (h) => results[0].at - h.at < 50;
    const countsOf = (player) => heard.filter((h) => h.text.startsWith(`${player}: `) && /\d$/.test(h.text))
        .map((h) => ({ n: Number(h.text.split(': ')[1]), at: h.at }));
    for (const player of ['Игрок 1', 'Игрок 2']) {
        const counts = countsOf(player);
        assert.ok(counts.length >= 10, `${player}: only ${counts.length} counts heard`);
        for (let i = 1; i < counts.length; ++i) {
            const [before, now] = [counts[i - 1], counts[i]];
            assert.ok(now.n > before.n, `${player}: ${now.n} heard after ${before.n}`);
            assert.ok(now.at - before.at >= 900 || withResults(now),
                      `${player}: ${before.n} and ${now.n} ${Math.round(now.at - before.at)} ms apart`);
            assert.ok(now.at - before.at <= 3000, `${player}: nothing heard for ${Math.round(now.at - before.at)} ms after ${before.n}`);
        }
    }
    // The winner's last count is the 50 it reached.
    assert.equal(countsOf('Игрок 1').at(-1).n, 50);
    const image = await game.shot();
    const banner = (side) => game.device(Layout.banners[side].x + 3, Layout.banners[side].y + 3);
    assert.equal(hex(image.at(banner('left').x, banner('left').y)), hex(Colours.found));
    assert.equal(hex(image.at(banner('right').x, banner('right').y)), hex(Colours.lost));
    // Away from the banners, every number the winner found stays green.
    for (const n of [2, 9, 23, 41, 50])
        assert.equal(colourOf(game, image, 'left', n), hex(Colours.found), `left ${n}`);
}));

// --- the browser keeps its hands off the game -------------------------------

const view = (game) => game.evaluate(() => ({
    zoom: visualViewport.scale,
    scrolled: [scrollX, scrollY, visualViewport.offsetLeft, visualViewport.offsetTop],
    selected: String(getSelection()),
    sameLoad: window.loadMark === true,
}));

const gestures = [
    {
        name: 'a double tap',
        async run(game, at) {
            for (let i = 0; i < 2; ++i) {
                await game.fingersDown([{ ...at, id: 1 }]);
                await game.fingersUp();
                await game.wait(80);
            }
        },
    },
    {
        name: 'two fingers moving apart',
        async run(game, at) {
            const pair = (d) => [{ x: at.x - d, y: at.y, id: 1 }, { x: at.x + d, y: at.y, id: 2 }];
            await game.fingersDown(pair(20));
            for (let d = 30; d <= 220; d += 10)
                await game.fingersMove(pair(d));
            await game.fingersUp();
        },
    },
    {
        name: "the browser's own pinch",
        run: async (game, at) => (await devtools(game)).send('Input.synthesizePinchGesture',
                                         { x: at.x, y: at.y, scaleFactor: 2.5, gestureSourceType: 'touch' }),
    },
    {
        name: 'a long press',
        async run(game, at) {
            await game.fingersDown([{ ...at, id: 1 }]);
            await game.wait(1200);
            await game.fingersUp();
        },
    },
    {
        name: 'a drag down from the top, as to refresh',
        run: async (game, at) => (await devtools(game)).send('Input.synthesizeScrollGesture',
                                         { x: at.x, y: 60, yDistance: 500, speed: 1200, gestureSourceType: 'touch' }),
    },
    {
        name: 'a drag across',
        run: async (game, at) => (await devtools(game)).send('Input.synthesizeScrollGesture',
                                         { x: at.x, y: at.y, xDistance: -400, yDistance: -300, gestureSourceType: 'touch' }),
    },
];

for (const g of gestures)
    test(`no zoom, scroll, refresh or selection from ${g.name}`, () => withGame(tablet, async (game) => {
        await game.evaluate(() => { window.loadMark = true; });
        // Between the boards, where nothing counts, and on a number.
        for (const at of [game.css(Layout.clientWidth / 2, 300), game.cellCentre('left', 17)]) {
            await g.run(game, at);
            await game.wait(400);
            assert.deepEqual(await view(game), { zoom: 1, scrolled: [0, 0, 0, 0], selected: '', sameLoad: true });
        }
        assert.deepEqual(await game.heard(), [], 'nothing counted');
    }));

// A tap focuses the game for the keyboard's keys, and nothing that would
// bring up a tablet's on-screen keyboard.
const focusedEditable = (game) => game.evaluate(() => {
    // Into the shadow roots, where Qt keeps its windows' canvases.
    let focused = document.activeElement;
    while (focused?.shadowRoot?.activeElement)
        focused = focused.shadowRoot.activeElement;
    return { tag: focused?.tagName, editable: focused?.isContentEditable || /^(INPUT|TEXTAREA)$/.test(focused?.tagName),
             inputMode: focused?.getAttribute('inputmode') ?? null };
});

const userAgents = {
    android: 'Mozilla/5.0 (Linux; Android 13; SM-X200) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 Safari/537.36',
    // iPadOS's Safari says it is a Mac, with touch.
    iPad: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.1 Safari/605.1.15',
};

// iPadOS reports "MacIntel" and touch points: Qt takes it for a Mac.
const iPad = {
    width: 1180, height: 820, scale: 2, isMobile: true, userAgent: userAgents.iPad,
    init: () => Object.defineProperty(Navigator.prototype, 'platform', { get: () => 'MacIntel' }),
};

for (const [device, options] of Object.entries({ android: { ...tablet, userAgent: userAgents.android }, iPad }))
    test(`a tap leaves no editable element focused, on ${device}`, () => withGame(options, async (game) => {
        await game.fingersDown([{ ...game.cellCentre('left', 2), id: 1 }]);
        await game.fingersUp();
        await game.settle();
        assert.deepEqual(await focusedEditable(game), { tag: 'CANVAS', editable: false, inputMode: 'none' });
        // The keyboard still reaches the game: F10 opens "Файл", Enter on
        // "Новая игра" starts anew.
        await game.keys('F10', 'ArrowDown', 'Enter');
        const image = await game.shot();
        assert.equal(colourOf(game, image, 'left', 2), hex(Colours.black), 'a new game');
    }));

test('an iPad: two fingers count, a resting finger does not, and the menus answer a touch',
     () => withGame(iPad, async (game) => {
         assert.equal(await game.evaluate(() => navigator.platform), 'MacIntel');
         const fingers = new Fingers(game, { A: ['left', 3], B: ['left', 2], C: ['right', 2] });
         for (const step of ['A down', 'B down', 'C down', 'B up', 'C up', 'A up']) {
             await fingers.step(step);
             await game.settle();
         }
         let image = await game.shot();
         assert.equal(colourOf(game, image, 'left', 2), hex(Colours.found));
         assert.equal(colourOf(game, image, 'right', 2), hex(Colours.found));
         assert.equal(colourOf(game, image, 'left', 3), hex(Colours.number));
         // "Файл", then "Новая игра", by touch.
         const bar = await game.menuBar();
         const file = { x: (game.origin.x + 12 * game.scale) / game.deviceScale, y: bar.middle / game.deviceScale };
         await game.fingersDown([{ ...file, id: 1 }]);
         await game.fingersUp();
         await game.wait(300);
         const menu = await popupBelow(game, image);
         const entry = { x: (menu.left + 30) / game.deviceScale, y: (menu.top + menu.height / 4) / game.deviceScale };
         await game.fingersDown([{ ...entry, id: 1 }]);
         await game.fingersUp();
         await game.settle();
         image = await game.shot();
         assert.equal(colourOf(game, image, 'left', 2), hex(Colours.black), 'a new game');
     }));

// --- turning the panel, and the browser's zoom ------------------------------

// The page's answer to a turn or a new pixel ratio is what is tested: the
// browser's own resize events can be kept from the game (window.keepResizes),
// as some tablets send them before the page has its new size.
function resizeKeeper() {
    for (const target of [window, window.visualViewport])
        target?.addEventListener('resize', (event) => {
            if (event.isTrusted && window.keepResizes)
                event.stopImmediatePropagation();
        }, true);
}

const keepResizes = (game) => game.evaluate(() => { window.keepResizes = true; });

// Screenshots as the overridden device shows them.
async function shootThroughDevtools(game) {
    const session = await devtools(game);
    game.shot = async () =>
        decodePng(Buffer.from((await session.send('Page.captureScreenshot', { format: 'png' })).data, 'base64'));
}

async function fitsAndCounts(game) {
    // The game window's canvas (the first in the shadow root that Qt makes
    // in the page's screen) takes its device pixels when the game refits;
    // the window is drawn anew after that.
    await game.waitFor(() => {
        const canvas = document.getElementById('screen').firstElementChild?.shadowRoot?.querySelector('canvas');
        return !!canvas && canvas.width === Math.round(innerWidth * devicePixelRatio) &&
               canvas.height === Math.round(innerHeight * devicePixelRatio);
    }, null, 5000);
    await game.wait(300);
    await game.settle();
    const image = await game.waitForBoards();
    const fit = await game.fit(image);
    assert.ok(fit.fills && fit.centred, `fills the page and stands in its middle: ${JSON.stringify(fit.margins)}`);
    assert.equal(hex(game.background(image, 'right', 50)), hex(Colours.cell));
    await game.fingersDown([{ ...game.cellCentre('right', 2), id: 1 }]);
    await game.fingersUp();
    await game.settle();
    assert.equal(colourOf(game, await game.shot(), 'right', 2), hex(Colours.found), 'a touch lands on its cell');
}

test('turning the panel upright refits the game', () => withGame({ ...tablet, init: resizeKeeper }, async (game) => {
    await shootThroughDevtools(game);
    await keepResizes(game);
    await (await devtools(game)).send('Emulation.setDeviceMetricsOverride', {
        width: 800, height: 1280, deviceScaleFactor: 2, mobile: true,
        screenOrientation: { type: 'portraitPrimary', angle: 0 },
    });
    await fitsAndCounts(game);
}));

for (const ratio of [2, 1.25])
    test(`a new device pixel ratio (${ratio}) under the same page size redraws the game at it`,
         () => withGame({ width: 1280, height: 800, scale: 1, init: resizeKeeper }, async (game) => {
             await shootThroughDevtools(game);
             await keepResizes(game);
             await (await devtools(game)).send('Emulation.setDeviceMetricsOverride',
                                 { width: 1280, height: 800, deviceScaleFactor: ratio, mobile: false });
             await fitsAndCounts(game);
         }));

// --- the mouse in the menus at fractional scales ----------------------------

// What opened since the picture before: the bounding box of the pixels that
// changed below the menu bar.
async function popupBelow(game, before, from = 0) {
    const after = await game.shot();
    const bar = await game.menuBar();
    let left = Infinity, top = Infinity, right = -1, bottom = -1;
    for (let y = bar.bottom; y < after.height; ++y)
        for (let x = from; x < after.width; ++x)
            if (after.at(x, y) !== before.at(x, y)) {
                left = Math.min(left, x); right = Math.max(right, x);
                top = Math.min(top, y); bottom = Math.max(bottom, y);
            }
    assert.ok(right >= 0, 'a menu opened');
    return { left, top, right, bottom, width: right - left + 1, height: bottom - top + 1, image: after };
}

// The words of the menu bar: runs of columns with dark pixels in it.
async function menuBarWords(game) {
    const image = await game.shot();
    const bar = await game.menuBar();
    const dark = (c) => ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) < 3 * 110;
    const words = [];
    let gap = Infinity;
    for (let x = 0; x < image.width; ++x) {
        let ink = false;
        for (let y = bar.top; y < bar.bottom && !ink; ++y)
            ink = dark(image.at(x, y));
        if (ink) {
            if (gap > 8 * game.scale)
                words.push({ left: x, right: x });
            words.at(-1).right = x;
            gap = 0;
        } else {
            ++gap;
        }
    }
    return { words, middle: bar.middle, image };
}

// The pointer from one point to another in a few steps, as a hand moves it.
async function glide(game, from, to, steps = 6) {
    for (let i = 1; i <= steps; ++i)
        await game.tab.mouseMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
}

const desktopWindows = [
    { width: 1280, height: 800, scale: 1 },
    { width: 1366, height: 768, scale: 1 },
    { width: 1920, height: 1080, scale: 1.25 },
];
for (const v of desktopWindows)
    test(`the mouse chooses a level in a ${v.width} x ${v.height} page at ${v.scale}`, () => withGame(v, async (game) => {
        assert.notEqual(Math.round(game.scale * 100) % 100, 0, `a fractional scale: ${game.scale}`);
        const css = (x, y) => ({ x: x / game.deviceScale, y: y / game.deviceScale });
        const { words, middle, image } = await menuBarWords(game);
        assert.equal(words.length, 3, 'Файл, Параметры, Справка');
        const settings = css((words[1].left + words[1].right) / 2, middle);
        await game.click(settings);
        await game.wait(300);
        const menu = await popupBelow(game, image);
        // "Уровень": the pointer on it opens its submenu.
        const level = css(menu.left + 30, menu.top + menu.height / 2);
        await glide(game, settings, level);
        await game.wait(700);
        const submenu = await popupBelow(game, menu.image, menu.right + 1);
        // "Очень простой", the first of three entries: the pointer lights it up.
        const veryEasy = css(submenu.left + 30, submenu.top + submenu.height / 6);
        await glide(game, level, veryEasy);
        await game.wait(300);
        const lit = await popupBelow(game, submenu.image, submenu.left);
        assert.ok(lit.top < submenu.top + submenu.height / 3, 'the entry under the pointer is lit');
        await game.press(veryEasy);
        await game.release();
        await game.settle();
        // Очень простой: the next number is yellow.
        await game.click(game.cellCentre('right', 2));
        await game.settle();
        const after = await game.shot();
        assert.equal(hex(game.background(after, 'right', 3)), hex(Colours.hint), 'Очень простой is in force');
    }));
