// What every browser engine must show and take alike: the same tests in
// Chromium, Firefox and WebKit (NUMBER_RACE_ENGINE names the one of a run),
// through the mouse, several fingers at once and the menus, checked by the
// pixels the page shows and by what its live region says. With
// NUMBER_RACE_ONE_FILE, the one-file page opened from disk instead.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedBrowser, withGame as playIn, colourOf, Colours, hex, Layout, oneFile } from './browser.mjs';

const browser = process.env.NUMBER_RACE_ENGINE || 'chromium';
// The tests' names say where the page came from.
const engine = oneFile ? `${browser}, one file` : browser;
const shared = servedBrowser(browser);
const withGame = (options, body) => playIn(shared, options, body);

test(`${engine}: the page loads the game under its caption`, () => withGame({}, async (game) => {
    assert.equal(await game.evaluate(() => document.title), Layout.caption);
    assert.equal(await game.state(), 'running');
    assert.deepEqual(await game.heard(), [], 'nothing said before the first touch');
}));

test(`${engine}: designed colours, exactly, at the start and after a find`, () => withGame({}, async (game) => {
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
// largest factor at which the designed window fits, so it touches two opposite
// edges and stands in the middle between the other two, at the device's own
// resolution.
const viewports = [
    { width: 1884, height: 1400, scale: 1 },
    { width: 1280, height: 800, scale: 2 },
    // A panel turned upright: the width decides.
    { width: 800, height: 1280, scale: 2 },
];
for (const v of viewports)
    test(`${engine}: cells in place in a ${v.width} x ${v.height} viewport at ${v.scale} device pixels a CSS pixel`,
         () => withGame(v, async (game) => {
             const image = await game.shot();
             assert.deepEqual([image.width, image.height], [v.width * v.scale, v.height * v.scale], 'the viewport');
             const fit = await game.fit(image);
             assert.ok(fit.fills, `margins ${JSON.stringify(fit.margins)}`);
             assert.ok(fit.centred, `centred to Qt's own pixels: margins ${JSON.stringify(fit.margins)}`);
             for (const side of ['left', 'right'])
                 for (const n of [2, 17, 50]) {
                     const r = game.cellRect(side, n);
                     for (const [x, y] of [[r.x + 1, r.y + 1], [r.x + r.size - 1, r.y + r.size - 1]]) {
                         const p = game.device(x, y);
                         assert.equal(hex(image.at(p.x, p.y)), hex(Colours.cell), `${side} ${n} near (${x}, ${y})`);
                     }
                 }
             // The 1 px gap between two cells stays in the window colour, drawn
             // sharp: at least one device pixel across it is exactly that colour.
             const from = game.device(Layout.boardLeft.left + Layout.cellSize - 0.5, Layout.boardTop + 20);
             const to = game.device(Layout.boardLeft.left + Layout.cellPitch + 0.5, Layout.boardTop + 20);
             const across = [];
             for (let x = Math.floor(from.x); x <= Math.ceil(to.x); ++x)
                 across.push(image.at(x, from.y));
             assert.ok(across.includes(Colours.window), `across the gap: ${across.map(hex)}`);
         }));

test(`${engine}: a mouse press counts on the press itself`, () => withGame({}, async (game) => {
    await game.press(game.cellCentre('left', 2));
    await game.settle();
    // Heard with the button still down; seen once it is up, as WebKit's
    // driver may never answer a screenshot taken while a button is held.
    const heard = await game.heard();
    await game.release();
    await game.settle();
    const image = await game.shot();
    assert.deepEqual(heard, ['Игрок 1: 2'], 'heard before the release');
    assert.equal(colourOf(game, image, 'left', 2), hex(Colours.found));
    // What a browser's screen reader reads from the page.
    assert.deepEqual(await game.liveRegion(), ['Игрок 1: 2']);
}));

test(`${engine}: two fingers at once count on both boards, and a second finger put down while the first is held`,
     () => withGame({}, async (game) => {
         const left2 = { ...game.cellCentre('left', 2), id: 1 };
         const right2 = { ...game.cellCentre('right', 2), id: 2 };
         await game.fingersDown([left2, right2]);
         await game.settle();
         assert.deepEqual(await game.heard(), ['Игрок 1: 2', 'Игрок 2: 2']);
         await game.fingersUp();

         const left3 = { ...game.cellCentre('left', 3), id: 3 };
         const right3 = { ...game.cellCentre('right', 3), id: 4 };
         await game.fingersDown([left3]);
         await game.fingersDown([right3]);
         await game.settle();
         await game.fingersUp();
         // Each player's count at most once a second: the 3s come when the 2s had their time.
         await game.waitFor(() => window.heardSoFar.length >= 4);
         assert.deepEqual(await game.heard(), ['Игрок 1: 2', 'Игрок 2: 2', 'Игрок 1: 3', 'Игрок 2: 3']);
         const image = await game.shot();
         for (const side of ['left', 'right'])
             for (const n of [2, 3])
                 assert.equal(colourOf(game, image, side, n), hex(Colours.found), `${side} ${n}`);
     }));

// A child rests a finger on the 3 while the 2 is still to find, finds the 2
// with another finger and lifts that one alone; then the other player puts a
// finger down. The resting finger came down before its number was due and
// never moved: it is no find, however the fingers around it change.
test(`${engine}: a finger resting on a number before it is due never finds it`, () => withGame({}, async (game) => {
    const resting = { ...game.cellCentre('left', 3), id: 1 };
    const tapping = { ...game.cellCentre('left', 2), id: 3 };
    const other = { ...game.cellCentre('right', 2), id: 2 };
    await game.fingersDown([resting]);
    await game.settle();
    assert.deepEqual(await game.heard(), [], 'the 3 before the 2');
    await game.fingersDown([tapping]);
    await game.settle();
    assert.deepEqual(await game.heard(), ['Игрок 1: 2']);
    await game.fingersUp([tapping.id]);
    await game.settle();
    await game.fingersDown([other]);
    await game.settle();
    // Past the second that a count of player 1 may wait.
    await game.wait(1200);
    const heard = await game.heard();
    // Seen once every finger is up (WebKit's driver takes touches for a
    // held mouse button): lifting the resting finger finds nothing either.
    await game.fingersUp();
    await game.settle();
    const image = await game.shot();
    assert.equal(colourOf(game, image, 'left', 2), hex(Colours.found));
    assert.equal(colourOf(game, image, 'right', 2), hex(Colours.found));
    assert.equal(colourOf(game, image, 'left', 3), hex(Colours.number), 'the resting finger found the left 3');
    assert.deepEqual(heard, ['Игрок 1: 2', 'Игрок 2: 2']);
}));

test(`${engine}: a whole race to both banners, with the loser's 50 disabled`, () => withGame({}, async (game) => {
    for (let n = 2; n <= 49; ++n) {
        await game.click(game.cellCentre('left', n));
        if (n <= 30)
            await game.click(game.cellCentre('right', n));
    }
    await game.click(game.cellCentre('left', 50));
    await game.settle();
    // The results at once, then what the race came to; the winner's 50
    // before them, and maybe a count of the other player that was still waiting.
    const heard = await game.heard();
    assert.deepEqual(heard.slice(-3, -1), ['Игрок 1: Вы выиграли', 'Игрок 2: Вы проиграли']);
    assert.match(heard.at(-1), /^Время забега: \d+:\d\d\. Игрок 1: найдено до 50, неверных касаний: 0\. Игрок 2: найдено до 30, неверных касаний: 0\. Счёт урока: 1 : 0\.$/);
    assert.ok(heard.slice(-5, -3).includes('Игрок 1: 50'), heard.slice(-5).join(' | '));
    // And shows it below the boards, in black on the window's colour.
    const shown = await game.shot();
    for (const [name, r] of Object.entries(Layout.results)) {
        const from = game.device(r.x, r.y);
        const to = game.device(r.x + r.width, r.y + r.height);
        const ink = shown.count(Colours.black, Math.round(from.x), Math.round(from.y), Math.round(to.x), Math.round(to.y));
        assert.ok(ink > 100, `the ${name} results show their text: ${ink} black pixels`);
    }
    // The banners now cover the middle of rows 2 and 3: those cells take a
    // touch only above or below them. The right 50 no longer counts at all.
    const uncovered = (side, n) => {
        const r = game.cellRect(side, n);
        const row = (r.y - Layout.boardTop) / Layout.cellPitch;
        return game.css(r.x + r.size / 2, row === 2 ? r.y + 8 : row === 3 ? r.y + r.size - 4 : r.y + r.size / 2);
    };
    for (let n = 31; n <= 50; ++n)
        await game.click(uncovered('right', n));
    await game.settle();
    // The newest count, said when the one before it had its second.
    await game.waitFor(() => window.heardSoFar.at(-1) === 'Игрок 2: 49');
    const image = await game.shot();
    // Each banner, over the third and fourth rows of its board.
    const banner = (side) => game.device(Layout.banners[side].x + 3, Layout.banners[side].y + 3);
    assert.equal(hex(image.at(banner('left').x, banner('left').y)), hex(Colours.found));
    assert.equal(hex(image.at(banner('right').x, banner('right').y)), hex(Colours.lost));
    assert.notEqual(colourOf(game, image, 'right', 50), hex(Colours.found), 'the right 50 was never found');
    assert.notEqual(colourOf(game, image, 'right', 50), hex(Colours.number), 'drawn in the disabled look');
}));

// The About panel's three texts are Times New Roman 24 px lines at fixed
// places; with a font of other metrics they ran into each other. Rows with
// black text inside the panel form one band a line (a gap of a few pixels,
// as under the breve of "й", does not part a line), each no taller than a line.
test(`${engine}: the About panel shows its texts in their own lines`, () => withGame({}, async (game) => {
    await game.showAbout();
    const image = await game.shot();
    // Below the caption in the frame's top edge, left of the OK button.
    const from = game.device(Layout.about.x + 10, Layout.about.y + 36);
    const to = game.device(Layout.about.x + 500, Layout.about.y + 200);
    assert.equal(hex(image.at(from.x, from.y)), hex(Colours.about), 'the panel shows');
    const bands = [];
    for (let y = Math.round(from.y); y < to.y; ++y) {
        if (image.count(Colours.black, Math.round(from.x), y, Math.round(to.x), y + 1) === 0)
            continue;
        const last = bands.at(-1);
        if (last && y - last.bottom <= 4 * game.scale)
            last.bottom = y;
        else
            bands.push({ top: y, bottom: y });
    }
    const heights = bands.map((b) => ((b.bottom - b.top + 1) / game.scale).toFixed(1));
    // Two lines of purpose, two of credits, one of names.
    assert.equal(bands.length, 5, `text lines in the panel, their heights: ${heights}`);
    assert.ok(heights.every((h) => h <= 28), `a line taller than one: ${heights}`);
}));

test(`${engine}: "Выход" leaves a message whose button starts a new game`, () => withGame({}, async (game) => {
    await game.click(game.cellCentre('left', 2));
    await game.exit();
    await game.waitFor(() => document.body.dataset.state === 'ended');
    assert.match(await game.evaluate(() => document.getElementById('ended').textContent), /Игра закрыта/);
    // The button clicked where it shows, as a person would.
    const again = await game.evaluate(() => {
        const r = document.getElementById('again').getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    await game.click(again);
    await game.waitForBoards();
    const image = await game.shot();
    assert.equal(colourOf(game, image, 'left', 2), hex(Colours.number), 'a fresh game');
}));
