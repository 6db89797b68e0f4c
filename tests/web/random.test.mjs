// Thousands of random presses and touches in Chromium, anywhere on the game:
// fingers that come down together or in turn, rest while others come and go,
// move a little, lift in any order or are cancelled, with now and then a new
// game from the menu. After every action the page must have said what the
// rules say, as a screen reader can follow it (each player's newest count at
// most once a second, and both results at once at a win); every so often the
// screen must show every number found, and only those, in green.
//   RANDOM_INPUT_SEED=n RANDOM_INPUT_ACTIONS=n replay one run.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedBrowser, openGame, Colours, hex, Layout } from './browser.mjs';

// One fixed seed by default, so every run of the suite plays the same sequence.
const seed = Number(process.env.RANDOM_INPUT_SEED ?? 89766);
const actions = Number(process.env.RANDOM_INPUT_ACTIONS ?? 2500);

// A small, seedable generator (mulberry32): the same seed, the same run.
function generator(s) {
    return () => {
        s = (s + 0x6d2b79f5) | 0;
        let t = Math.imul(s ^ (s >>> 15), 1 | s);
        t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

// The rules as the players see them at the level of the start.
class Model {
    constructor() { this.reset(); }
    reset() {
        this.progress = { left: 1, right: 1 };
        this.winner = null;
        this.heard = [];
        this.wins ??= { left: 0, right: 0 };
    }
    next(side) { return this.progress[side] + 1; }
    touch(side, n) {
        if (n !== this.next(side) || (n === 50 && this.winner))
            return;
        this.progress[side] = n;
        this.heard.push(`Игрок ${side === 'left' ? 1 : 2}: ${n}`);
        if (n === 50) {
            // Both results, player 1's first, whoever won.
            this.winner = side;
            const result = (s) => (s === side ? 'Вы выиграли' : 'Вы проиграли');
            this.heard.push(`Игрок 1: ${result('left')}`, `Игрок 2: ${result('right')}`);
            // Then what the race came to: its time and the wrong touches as
            // figures(), which the offscreen tests hold to the rules.
            ++this.wins[side];
            const found = (s) => (this.progress[s] > 1 ? `найдено до ${this.progress[s]}` : 'ничего не найдено');
            this.heard.push(`Время забега: *. Игрок 1: ${found('left')}, неверных касаний: *. ` +
                            `Игрок 2: ${found('right')}, неверных касаний: *. ` +
                            `Счёт урока: ${this.wins.left} : ${this.wins.right}.`);
        }
    }
}

// The page says each player's newest count at most once a second, and the
// results at once. So what it said must hold every result of the rules, in
// their order, and of each player's counts only some, in their order: one
// left out is passed by a newer count of that player, or still to come (a
// count waits up to a second). The two players' counts wait apart, so they
// may come in another order between the players.
const isCount = (line) => /^Игрок [12]: \d+$/.test(line);
function isSubsequence(part, whole) {
    let i = 0;
    for (const line of part) {
        while (i < whole.length && whole[i] !== line)
            ++i;
        if (i === whole.length)
            return false;
        ++i;
    }
    return true;
}
const figures = (line) => line.replace(/^(Время забега: )\d+:\d\d\./, '$1*.')
    .replaceAll(/(неверных касаний: )\d+/g, '$1*');
function fits(heard, rules) {
    const results = (lines) => lines.filter((line) => !isCount(line)).map(figures);
    if (results(heard).join('|') !== results(rules).join('|'))
        return false;
    return ['Игрок 1: ', 'Игрок 2: '].every((player) => {
        const counts = (lines) => lines.filter((line) => isCount(line) && line.startsWith(player));
        return isSubsequence(counts(heard), counts(rules));
    });
}

// The cell under a designed point, if any; null for gaps and everything else.
function cellAt(x, y) {
    for (const side of ['left', 'right']) {
        const column = Math.floor((x - Layout.boardLeft[side]) / Layout.cellPitch);
        const row = Math.floor((y - Layout.boardTop) / Layout.cellPitch);
        if (column < 0 || column > 6 || row < 0 || row > 6)
            continue;
        const inX = x - Layout.boardLeft[side] - column * Layout.cellPitch;
        const inY = y - Layout.boardTop - row * Layout.cellPitch;
        // Half a pixel away from every edge, where the scaled edge might fall either way.
        if (inX > 0.5 && inX < Layout.cellSize - 0.5 && inY > 0.5 && inY < Layout.cellSize - 0.5)
            return { side, n: Layout.boards[side][row][column] };
        return undefined;  // on an edge or in a gap: no clear answer, not asked
    }
    return null;
}

// Banners hide parts of rows 2 and 3 once shown; points there are left out
// after a win, as their exact extent depends on the font.
const underBanner = (x, y) => y >= 225 && y <= 300 && ((x >= 50 && x <= 470) || (x >= 515 && x <= 935));

const shared = servedBrowser('chromium');

test(`${actions} random presses and touches keep the game's promises (seed ${seed})`, async () => {
    const random = generator(seed);
    const pick = (list) => list[Math.floor(random() * list.length)];
    const game = await openGame(shared.browser, shared.server.url, { width: 1280, height: 800 });
    const model = new Model();
    const log = [];
    let done = 0;  // actions, for the replay; the log also holds the lifts between them
    const fail = (message) => {
        assert.fail(`${message}\nseed ${seed}; the last actions:\n  ${log.slice(-10).join('\n  ')}\n` +
                    `replay: RANDOM_INPUT_SEED=${seed} RANDOM_INPUT_ACTIONS=${done}`);
    };
    // A point that the model can judge: a cell's inside, or clear background.
    const point = () => {
        for (;;) {
            let x, y;
            const r = random();
            if (r < 0.5) {
                const side = pick(['left', 'right']);
                const cell = game.cellRect(side, Math.min(model.next(side), 50));
                x = cell.x + 2 + random() * (cell.size - 4);
                y = cell.y + 2 + random() * (cell.size - 4);
            } else {
                x = random() * Layout.clientWidth;
                y = random() * Layout.clientHeight;
            }
            const at = cellAt(x, y);
            if (at === undefined || (model.winner && underBanner(x, y)))
                continue;
            // The titles and counters take no touch; everything else is background.
            return { x, y, at };
        }
    };
    // Fingers still down from an earlier action, by their number: a finger
    // may rest on the glass while others come and go, and counts only when
    // it comes down. A new finger takes the lowest free number, as Android's do.
    const held = new Map();
    const finger = (id) => ({ ...game.css(held.get(id).x, held.get(id).y), id });
    const liftAll = async () => {
        if (held.size === 0)
            return;
        log.push(`lift ${[...held.keys()].join(', ')}`);
        await game.fingersUp();
        held.clear();
    };
    try {
        for (let i = 0; i < actions; ++i) {
            done = i + 1;
            const kind = random();
            if (kind < 0.01) {
                await liftAll();
                log.push('new game');
                await game.newGame();
                model.reset();
                // The live region keeps what it said; the model starts a new list.
                model.heard = [...(await game.heard())];
                continue;
            }
            if (kind < 0.45) {
                await liftAll();
                const p = point();
                log.push(`click (${p.x.toFixed(1)}, ${p.y.toFixed(1)})`);
                await game.click(game.css(p.x, p.y));
                if (p.at)
                    model.touch(p.at.side, p.at.n);
            } else {
                const fresh = [point()];
                while (held.size + fresh.length < 4 && random() < 0.4)
                    fresh.push(point());
                const together = random() < 0.5;
                const ids = [];
                for (let k = 0; k < fresh.length; ++k) {
                    let id = 1;
                    while (held.has(id) || ids.includes(id))
                        ++id;
                    ids.push(id);
                }
                log.push(`${fresh.length} fingers ${together ? 'at once' : 'one after another'}` +
                         `${held.size ? ` beside ${[...held.keys()].join(', ')}` : ''}: ` +
                         fresh.map((p, k) => `${ids[k]} (${p.x.toFixed(1)}, ${p.y.toFixed(1)})`).join(' '));
                fresh.forEach((p, k) => held.set(ids[k], p));
                if (together)
                    await game.fingersDown(ids.map(finger));
                else
                    for (const id of ids)
                        await game.fingersDown([finger(id)]);
                for (const p of fresh)
                    if (p.at)
                        model.touch(p.at.side, p.at.n);
                const then = random();
                if (then < 0.05) {
                    log.push('cancel');
                    await game.fingersCancel();
                    held.clear();
                } else {
                    if (then < 0.3) {
                        // A small shift of every finger down, still within its place.
                        log.push('move');
                        await game.fingersMove([...held.keys()].map((id) => ({ ...finger(id), x: finger(id).x + 0.5 })));
                    }
                    // Each lifts or rests on; those lifting go together or one by one.
                    const lifting = [...held.keys()].filter(() => random() < 0.7);
                    if (lifting.length) {
                        log.push(`lift ${lifting.join(', ')}`);
                        if (random() < 0.5)
                            await game.fingersUp(lifting);
                        else
                            for (const id of lifting)
                                await game.fingersUp([id]);
                        for (const id of lifting)
                            held.delete(id);
                    }
                }
            }
            await game.settle();
            const heard = await game.heard();
            if (!fits(heard, model.heard))
                fail(`after action ${i + 1} the page said\n  ${heard.slice(-4).join(' | ')}\n` +
                     `but the rules say\n  ${model.heard.slice(-4).join(' | ')}`);
            if (i % 250 === 249 || i === actions - 1) {
                const image = await game.shot();
                for (const side of ['left', 'right'])
                    for (let n = 2; n <= 50; ++n) {
                        if (model.winner && underBanner(game.cellRect(side, n).x + 28, game.cellRect(side, n).y + 28))
                            continue;
                        const colour = game.numberColour(image, side, n);
                        const found = n <= model.progress[side];
                        if ((colour === Colours.found) !== found)
                            fail(`after action ${i + 1} the ${side} ${n} is ${hex(colour)}, ` +
                                 `though ${found ? 'found' : 'not found'}`);
                    }
            }
        }
        await liftAll();
        assert.deepEqual(await game.errors(), []);
    } finally {
        await game.close();
    }
});
