// The game in the browser, driven as children and teachers drive it: mouse
// presses, real multi-finger touch through Chromium's input pipeline, the
// menus, the window's resize, and "Выход"; checked by the pixels the page
// shows and by what its live region says.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, Colours, hex, Layout } from './browser.mjs';

let server, browser;
before(async () => {
    server = await serve();
    browser = await launch();
});
after(async () => {
    await browser?.close();
    await server?.close();
});

async function withGame(options, body) {
    const game = await openGame(browser, server.url, options);
    try {
        await body(game);
        assert.deepEqual(game.errors, [], 'no script error on the page');
    } finally {
        await game.close();
    }
}

const colourOf = (game, image, side, n) => hex(game.numberColour(image, side, n));

test('designed colours, exactly, at the start and after a find', () => withGame({}, async (game) => {
    let image = await game.shot();
    assert.equal(hex(image.at(2, 2)), hex(Colours.window), 'the page around the game');
    assert.equal(hex(game.background(image, 'left', 17)), hex(Colours.cell));
    assert.equal(colourOf(game, image, 'left', 17), hex(Colours.number));
    await game.click(game.cellCentre('left', 2));
    await game.settle();
    image = await game.shot();
    assert.equal(colourOf(game, image, 'left', 2), hex(Colours.found));
    assert.equal(colourOf(game, image, 'right', 2), hex(Colours.number));
}));

// The game fills the viewport as the full-screen start fills a screen: the
// largest factor at which the designed window fits, centred, at the device's
// own resolution.
const viewports = [
    { width: 1884, height: 1400, scale: 1, factor: 2 },
    { width: 1280, height: 800, scale: 2, factor: 1280 * 2 / 942 },
];
for (const v of viewports)
    test(`cells in place in a ${v.width} x ${v.height} viewport at ${v.scale} device pixels a CSS pixel`,
         () => withGame(v, async (game) => {
             const image = await game.shot();
             assert.ok(Math.abs(game.scale - v.factor) < 0.01, `scale ${game.scale}, expected ${v.factor}`);
             // Centred across: the window's left edge lies as far from the page's as its right edge.
             const left = game.device(0, 0).x;
             const right = image.width - game.device(Layout.clientWidth, 0).x;
             assert.ok(Math.abs(left - right) <= 1, `left margin ${left}, right margin ${right}`);
             for (const side of ['left', 'right'])
                 for (const n of [2, 17, 50]) {
                     const r = game.cellRect(side, n);
                     for (const [x, y] of [[r.x + 1, r.y + 1], [r.x + r.size - 1, r.y + r.size - 1]]) {
                         const p = game.device(x, y);
                         assert.equal(hex(image.at(p.x, p.y)), hex(Colours.cell), `${side} ${n} near (${x}, ${y})`);
                     }
                 }
             // The 1 px gap between two cells stays the window colour, drawn sharp.
             const gap = game.device(Layout.boardLeft.left + Layout.cellSize + 0.5, Layout.boardTop + 20);
             assert.equal(hex(image.at(gap.x, gap.y)), hex(Colours.window));
         }));

test('a mouse press counts on the press itself', () => withGame({}, async (game) => {
    await game.press(game.cellCentre('left', 2));
    await game.settle();
    const image = await game.shot();
    await game.release();
    assert.equal(colourOf(game, image, 'left', 2), hex(Colours.found));
    // What a browser's screen reader reads from the page.
    assert.deepEqual(await game.liveRegion(), ['Игрок 1: 2']);
}));

test('two fingers at once count on both boards, and a second finger put down while the first is held',
     () => withGame({}, async (game) => {
         const left2 = { ...game.cellCentre('left', 2), id: 1 };
         const right2 = { ...game.cellCentre('right', 2), id: 2 };
         await game.touch('touchStart', [left2, right2]);
         await game.settle();
         assert.deepEqual(await game.heard(), ['Игрок 1: 2', 'Игрок 2: 2']);
         await game.touch('touchEnd', []);

         const left3 = { ...game.cellCentre('left', 3), id: 3 };
         const right3 = { ...game.cellCentre('right', 3), id: 4 };
         await game.touch('touchStart', [left3]);
         await game.touch('touchStart', [left3, right3]);
         await game.settle();
         await game.touch('touchEnd', []);
         assert.deepEqual(await game.heard(), ['Игрок 1: 2', 'Игрок 2: 2', 'Игрок 1: 3', 'Игрок 2: 3']);
         const image = await game.shot();
         for (const side of ['left', 'right'])
             for (const n of [2, 3])
                 assert.equal(colourOf(game, image, side, n), hex(Colours.found), `${side} ${n}`);
     }));

test('a wrong number, a gap between cells and the background do nothing', () => withGame({}, async (game) => {
    const before = await game.shot();
    const gap = game.css(Layout.boardLeft.left + Layout.cellSize + 0.5, Layout.boardTop + 20);
    for (const point of [game.cellCentre('left', 3), game.cellCentre('right', 50), gap, game.css(470, 300)])
        await game.click(point);
    await game.touch('touchStart', [{ ...game.cellCentre('left', 4), id: 7 }]);
    await game.touch('touchEnd', []);
    await game.settle();
    const after = await game.shot();
    assert.deepEqual(await game.heard(), []);
    assert.ok(after.rgb.every((c, i) => c === before.rgb[i]), 'the page looks as before');
}));

test('a whole race to both banners, with the loser\'s 50 disabled', () => withGame({}, async (game) => {
    for (let n = 2; n <= 49; ++n) {
        await game.click(game.cellCentre('left', n));
        if (n <= 30)
            await game.click(game.cellCentre('right', n));
    }
    await game.click(game.cellCentre('left', 50));
    await game.settle();
    assert.deepEqual((await game.heard()).slice(-3), ['Игрок 1: 50', 'Игрок 1: Вы выиграли', 'Игрок 2: Вы проиграли']);
    // The right 50 no longer counts.
    for (let n = 31; n <= 50; ++n)
        await game.click(game.cellCentre('right', n));
    await game.settle();
    assert.equal((await game.heard()).at(-1), 'Игрок 2: 49');
    const image = await game.shot();
    // Each banner, over the third and fourth rows of its board.
    const banner = (side) => game.device(Layout.boardLeft[side] + 13, 231 + 3);
    assert.equal(hex(image.at(banner('left').x, banner('left').y)), hex(Colours.found));
    assert.equal(hex(image.at(banner('right').x, banner('right').y)), hex(Colours.lost));
    assert.notEqual(colourOf(game, image, 'right', 50), hex(Colours.found), 'the right 50 was never found');
    assert.notEqual(colourOf(game, image, 'right', 50), hex(Colours.number), 'drawn in the disabled look');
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

// The About panel's three texts are Times New Roman 24 px lines at fixed
// places; with a font of other metrics they ran into each other. Black text
// rows inside the panel come in separate bands, one a line.
test('the About panel shows its texts in their own lines', () => withGame({}, async (game) => {
    await game.showAbout();
    const image = await game.shot();
    const from = game.device(104 + 10, 112 + 30);
    const to = game.device(104 + 500, 112 + 200);
    assert.equal(hex(image.at(from.x, from.y)), hex(Colours.about), 'the panel shows');
    const rows = [];
    for (let y = Math.round(from.y); y < to.y; ++y)
        rows.push(image.count(Colours.black, Math.round(from.x), y, Math.round(to.x), y + 1) > 0);
    let bands = 0;
    for (let i = 0; i < rows.length; ++i)
        bands += rows[i] && !rows[i - 1];
    // Two lines of purpose, two of credits, one of names.
    assert.equal(bands, 5, `text lines in the panel: ${bands}`);
}));

test('a resized window refits the game', () => withGame({ width: 1280, height: 800 }, async (game) => {
    const before = game.scale;
    await game.page.setViewportSize({ width: 1000, height: 700 });
    await game.page.waitForTimeout(500);
    await game.waitForBoards();
    assert.ok(Math.abs(game.scale - 1000 / 942) < 0.01, `scale ${game.scale} after ${before}`);
    await game.click(game.cellCentre('left', 2));
    await game.settle();
    assert.deepEqual(await game.heard(), ['Игрок 1: 2'], 'a touch still lands on its cell');
}));

test('"Выход" leaves a message whose button starts a new game', () => withGame({}, async (game) => {
    await game.click(game.cellCentre('left', 2));
    await game.exit();
    await game.page.waitForFunction(() => document.body.dataset.state === 'ended');
    assert.match(await game.page.textContent('#ended'), /Игра закрыта/);
    await game.page.click('#again');
    await game.waitForBoards();
    const image = await game.shot();
    assert.equal(colourOf(game, image, 'left', 2), hex(Colours.number), 'a fresh game');
}));

test('after one visit the game loads and plays with the network cut', async () => {
    const own = await serve();
    const game = await openGame(browser, own.url);
    try {
        await game.page.evaluate(() => navigator.serviceWorker.ready);
        // Wait until the worker has kept every file.
        await game.page.waitForFunction(async () =>
            (await caches.keys()).length === 1 &&
            (await (await caches.open((await caches.keys())[0])).keys()).length >= 10);
        await own.close();
        await game.page.reload();
        await game.waitForBoards();
        await game.click(game.cellCentre('left', 2));
        await game.settle();
        assert.deepEqual(await game.heard(), ['Игрок 1: 2']);
    } finally {
        await game.close();
    }
});
