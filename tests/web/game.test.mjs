// The game in Chromium alone, beyond what engines.test.mjs checks in every
// engine: what does nothing, the menus and levels, the window's resize, the
// browser's language, and the game without a network after one visit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedBrowser, withGame as playIn, colourOf, serve, openGame, Colours, hex, Layout } from './browser.mjs';

const shared = servedBrowser('chromium');
const withGame = (options, body) => playIn(shared, options, body);

test('a wrong number, a gap between cells and the background do nothing', () => withGame({}, async (game) => {
    const before = await game.shot();
    const gap = game.css(Layout.boardLeft.left + Layout.cellSize + 0.5, Layout.boardTop + 20);
    for (const point of [game.cellCentre('left', 3), game.cellCentre('right', 50), gap, game.css(470, 300)])
        await game.click(point);
    await game.fingersDown([{ ...game.cellCentre('left', 4), id: 7 }]);
    await game.fingersUp();
    await game.settle();
    const after = await game.shot();
    assert.deepEqual(await game.heard(), []);
    assert.ok(after.rgb.every((c, i) => c === before.rgb[i]), 'the page looks as before');
}));

test('new game and the three levels through the menus', () => withGame({}, async (game) => {
    await game.click(game.cellCentre('left', 2));
    await game.newGame();
    let image = await game.shot();
    assert.equal(colourOf(game, image, 'left', 2), hex(Colours.black), 'a new game draws every number black');

    // Очень простой: the next number is yellow.
    await game.selectLevel(0, 1);
    await game.click(game.cellCentre('right', 2));
    await game.settle();
    image = await game.shot();
    assert.equal(hex(game.background(image, 'right', 3)), hex(Colours.hint));
    assert.equal(hex(game.background(image, 'right', 2)), hex(Colours.cell));

    // Сложный: only the last number found stays green.
    await game.selectLevel(2, 0);
    await game.click(game.cellCentre('right', 3));
    await game.click(game.cellCentre('right', 4));
    await game.settle();
    image = await game.shot();
    assert.equal(colourOf(game, image, 'right', 3), hex(Colours.black));
    assert.equal(colourOf(game, image, 'right', 4), hex(Colours.found));

    // Простой: every number found stays green.
    await game.selectLevel(1, 2);
    await game.click(game.cellCentre('right', 5));
    await game.click(game.cellCentre('right', 6));
    await game.settle();
    image = await game.shot();
    assert.equal(colourOf(game, image, 'right', 5), hex(Colours.found));
    assert.equal(colourOf(game, image, 'right', 6), hex(Colours.found));
}));

// Qt draws each window on a 2D canvas of its own: a browser without WebGL
// (or with it turned off for its graphics card) plays the game all the same.
function noWebGL() {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
    };
}

test('without WebGL the game plays all the same', () => withGame({ init: noWebGL }, async (game) => {
    await game.click(game.cellCentre('left', 2));
    await game.settle();
    const image = await game.shot();
    assert.equal(colourOf(game, image, 'left', 2), hex(Colours.found));
    assert.equal(hex(game.background(image, 'right', 50)), hex(Colours.cell));
    assert.equal(await game.state(), 'running');
}));

// Every part of a picture the program puts on a canvas, with that canvas's
// size, in pixels: (image, x, y) puts all of it, (image, x, y, dirtyX,
// dirtyY, dirtyWidth, dirtyHeight) a part.
function keepPuts() {
    window.puts = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image, ...args) {
        const [width, height] = args.length >= 6 ? [args[4], args[5]] : [image.width, image.height];
        window.puts.push({ width, height, canvas: [this.canvas.width, this.canvas.height] });
        return put.call(this, image, ...args);
    };
}

// A touch changes a cell and a counter, and the window puts those alone on
// its canvas, also when the counts are said (at once, and the next one a
// second later): the page's live region says them, and nothing of the
// window is redrawn for it. The whole window put at every touch cost a slow
// tablet's touch more than a frame.
test('a touch and its count put on the canvas only what they changed', () => withGame({ init: keepPuts }, async (game) => {
    await game.settle();
    await game.evaluate(() => { window.puts = []; });
    for (const n of [2, 3]) {
        await game.fingersDown([{ ...game.cellCentre('left', n), id: 1 }]);
        await game.fingersUp();
        await game.settle();
    }
    await game.waitFor(() => window.heardSoFar.length >= 2);
    await game.settle();
    assert.deepEqual(await game.heard(), ['Игрок 1: 2', 'Игрок 1: 3']);
    const puts = await game.evaluate(() => window.puts);
    assert.ok(puts.length >= 2, `the cells were put: ${JSON.stringify(puts)}`);
    // A cell is 56 of the window's 942 x 588 pixels wide and high.
    for (const { width, height, canvas: [canvasWidth, canvasHeight] } of puts)
        assert.ok(width * height <= canvasWidth * canvasHeight / 50,
                  `no more than a cell or a counter at a time: ${JSON.stringify(puts)}`);
    const image = await game.shot();
    assert.equal(colourOf(game, image, 'left', 3), hex(Colours.found));
}));

// What the program writes to the console, kept from before it starts.
function keepConsole() {
    window.consoleSoFar = [];
    for (const level of ['log', 'info', 'warn', 'error']) {
        const original = console[level].bind(console);
        console[level] = (...args) => {
            window.consoleSoFar.push(args.join(' '));
            original(...args);
        };
    }
}

// What the console said of a link's wrong value, where it was to say something.
async function checkTold(game, told) {
    const said = await game.evaluate(() => window.consoleSoFar);
    if (told)
        assert.ok(said.some((line) => line.includes(told)), `the console says: ${said.join(' | ')}`);
}

const links = [
    { search: '?level=very-easy', twos: Colours.hint, told: null },
    { search: '?level=hard', twos: Colours.cell, told: null },
    // A wrong link must not cost the lesson its game: the designed start, and why in the console.
    { search: '?level=expert', twos: Colours.cell, told: "There is no level 'expert'. The levels are: very-easy, easy, hard." },
    // Nor a value that Qt would take for one of its own options, nor an empty one.
    { search: '?level=-platform', twos: Colours.cell, told: "There is no level '-platform'. The levels are: very-easy, easy, hard." },
    { search: '?level=-reverse', twos: Colours.cell, told: "There is no level '-reverse'." },
    { search: '?level=--kiosk', twos: Colours.cell, told: "There is no level '--kiosk'." },
    { search: '?level=', twos: Colours.cell, told: "There is no level ''." },
    // The browser decodes a link's value: %2D is the dash of very-easy.
    { search: '?level=very%2Deasy', twos: Colours.hint, told: null },
];
for (const l of links) {
    test(`the link ${l.search} starts the race ${l.told ? 'as designed, and says why' : 'at its level'}`, async () => {
        const game = await openGame(shared.browser, shared.url + l.search, { init: keepConsole });
        try {
            const image = await game.shot();
            for (const side of ['left', 'right'])
                assert.equal(hex(game.background(image, side, 2)), hex(l.twos), `the ${side} 2`);
            await checkTold(game, l.told);
            // The menu then works as designed: the hard level keeps only the last number green.
            await game.click(game.cellCentre('left', 2));
            await game.click(game.cellCentre('left', 3));
            await game.settle();
            const after = await game.shot();
            const hard = l.search === '?level=hard';
            assert.equal(colourOf(game, after, 'left', 2), hex(hard ? Colours.black : Colours.found));
            assert.deepEqual(await game.errors(), [], 'no script error on the page');
        } finally {
            await game.close();
        }
    });
}

// The results after a race: off by a link leaves the designed window alone,
// the strip below the boards bare after the win too; a wrong value keeps them,
// and the console says why.
const resultsLinks = [
    { search: '?results=off', shown: false, told: null },
    { search: '?results=on', shown: true, told: null },
    { search: '?results=maybe', shown: true, told: "There is no results setting 'maybe'. The settings are: on, off." },
];
for (const l of resultsLinks) {
    test(`the link ${l.search} ${l.shown ? 'shows' : 'leaves out'} the race's results`, async () => {
        const game = await openGame(shared.browser, shared.url + l.search, { init: keepConsole });
        try {
            // The strip below the boards as the race starts (with whatever
            // of the page stands over it), against the same after the win.
            const from = game.device(0, Layout.boardTop + 7 * Layout.cellPitch + 1);
            const to = game.device(Layout.clientWidth, Layout.clientHeight);
            const [x0, y0, x1, y1] = [from.x, from.y, to.x, to.y].map(Math.round);
            const strip = (image) => {
                const rows = [];
                for (let y = y0; y < Math.min(y1, image.height); ++y)
                    rows.push(image.rgb.slice(y * image.width + x0, y * image.width + Math.min(x1, image.width)).join());
                return rows;
            };
            const atTheStart = strip(await game.shot());
            for (let n = 2; n <= 50; ++n)
                await game.click(game.cellCentre('left', n));
            await game.settle();
            await game.waitFor(() => window.heardSoFar.includes('Игрок 2: Вы проиграли'));
            const changed = strip(await game.shot()).filter((row, i) => row !== atTheStart[i]).length;
            if (l.shown)
                assert.ok(changed > 0, 'the results show below the boards');
            else
                assert.equal(changed, 0, 'the strip below the boards stays as at the start');
            const heard = await game.heard();
            assert.equal(heard.some((line) => line.startsWith('Время забега: ')), l.shown, heard.slice(-3).join(' | '));
            await checkTold(game, l.told);
            assert.deepEqual(await game.errors(), [], 'no script error on the page');
        } finally {
            await game.close();
        }
    });
}

test('a resized window refits the game', () => withGame({ width: 1280, height: 800 }, async (game) => {
    const before = game.scale;
    await game.setViewport(1000, 700);
    await game.wait(500);
    await game.waitForBoards();
    assert.ok(Math.abs(game.scale - 1000 / Layout.clientWidth) < 0.01, `scale ${game.scale} after ${before}`);
    await game.click(game.cellCentre('left', 2));
    await game.settle();
    assert.deepEqual(await game.heard(), ['Игрок 1: 2'], 'a touch still lands on its cell');
}));

// The browser's language is the system's: an English browser hears the
// game in English, a French one in French.
for (const [locale, heard] of [['en-US', 'Player 1: 2'], ['fr-FR', 'Joueur 1 : 2']]) {
    test(`in a browser whose language is ${locale}`, () => withGame({ locale }, async (game) => {
        await game.click(game.cellCentre('left', 2));
        await game.settle();
        assert.deepEqual(await game.heard(), [heard]);
    }));
}

// A link's language over the browser's; a language the game does not speak
// leaves the browser's, and the console says why.
const languageLinks = [
    { search: '?lang=en', locale: 'ru-RU', heard: 'Player 1: 2', told: null },
    { search: '?lang=ru', locale: 'en-US', heard: 'Игрок 1: 2', told: null },
    { search: '?lang=xx', locale: 'fr-FR', heard: 'Joueur 1 : 2', told: "There is no language 'xx'. The languages are:" },
    { search: '?lang=-reverse', locale: 'fr-FR', heard: 'Joueur 1 : 2', told: "There is no language '-reverse'. The languages are:" },
    { search: '?lang=%2Dreverse', locale: 'fr-FR', heard: 'Joueur 1 : 2', told: "There is no language '-reverse'. The languages are:" },
    { search: '?lang=-platform', locale: 'fr-FR', heard: 'Joueur 1 : 2', told: "There is no language '-platform'. The languages are:" },
    // A wrong level does not cost the link its language.
    { search: '?level=-platform&lang=en', locale: 'ru-RU', heard: 'Player 1: 2', told: "There is no level '-platform'." },
];
for (const l of languageLinks) {
    test(`the link ${l.search} in a browser whose language is ${l.locale}`, async () => {
        const game = await openGame(shared.browser, shared.url + l.search, { locale: l.locale, init: keepConsole });
        try {
            const image = await game.shot();
            for (const side of ['left', 'right'])
                assert.equal(hex(game.background(image, side, 2)), hex(Colours.cell), `the ${side} 2 at the easy level`);
            await game.click(game.cellCentre('left', 2));
            await game.settle();
            assert.deepEqual(await game.heard(), [l.heard]);
            await checkTold(game, l.told);
            assert.deepEqual(await game.errors(), [], 'no script error on the page');
        } finally {
            await game.close();
        }
    });
}

test('after one visit the game loads and plays with the network cut', async () => {
    const own = await serve();
    const game = await openGame(shared.browser, own.url);
    try {
        await game.evaluate(() => navigator.serviceWorker.ready.then(() => true));
        // Wait until the worker has kept every file.
        await game.waitFor(async () =>
            (await caches.keys()).length === 1 &&
            (await (await caches.open((await caches.keys())[0])).keys()).length >= 10);
        await own.close();
        await game.reload();
        await game.click(game.cellCentre('left', 2));
        await game.settle();
        assert.deepEqual(await game.heard(), ['Игрок 1: 2']);
    } finally {
        await game.close();
    }
});

// The keyboard follows the game: after the page's own full-screen button,
// and after anything else took the focus, a press on the game gives it back.
test('after the full-screen button and a press elsewhere the keys reach the game', () => withGame({}, async (game) => {
    await game.click(game.cellCentre('left', 2));
    await game.tab.native.click('#fullscreen');
    await game.waitForBoards();
    await game.keys('F10', 'ArrowDown', 'Enter');
    let image = await game.shot();
    assert.equal(colourOf(game, image, 'left', 2), hex(Colours.black), 'a new game from the keyboard');
    await game.click(game.cellCentre('left', 2));
    await game.evaluate(() => document.activeElement.blur());
    await game.click(game.cellCentre('left', 3));
    await game.keys('F10', 'ArrowDown', 'Enter');
    image = await game.shot();
    assert.equal(colourOf(game, image, 'left', 3), hex(Colours.black), 'a new game from the keyboard after a blur');
}));
