// The web build's rows of the benchmark table: what a school's network
// carries, how soon the game is on screen on a first visit (cold) and on the
// next (warm: from the service worker's copy and the browser's compiled
// code), and how soon a touch shows, on this machine's CPU and on one slowed
// down as Lighthouse stands for a mid-range phone (4x) and a low-end one
// (10x). Headless Chromium on loopback, so the network is never the limit;
// the rates take turns within each run, and so do the builds when SITE names
// several (comma-separated: one before a change and one after), so that a
// change in the machine's load falls on all of them alike.
//   node bench/web_bench.mjs [SITE[,SITE…]] [RUNS] [RATES]   (default build-web/site, 5, 1,4,10)
// The size of the one-file page beside each site (SITE/../number-race.html) is reported too.
// Not a test: figures depend on the machine.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const sites = (process.argv[2] ?? path.join(here, '../build-web/site')).split(',').map((site) => path.resolve(site));
const runs = Number(process.argv[3] ?? 5);
const rates = (process.argv[4] ?? '1,4,10').split(',').map(Number);
process.env.NUMBER_RACE_SITE = sites[0];
const { serve, launch, Game, Colours } = await import('../tests/web/browser.mjs');
const { watchDraws, inPage } = await import('./web_frames.mjs');

// What the bench keeps of the page besides its frames (web_frames.mjs).
function instrument() {
    window.touchTimes = [];
    // What the program hands the canvas of its windows' pictures, in pixels
    // (Qt 6.4 to WebGL, Qt 6.8 to a 2D canvas): the same on every machine
    // and at every rate, unlike the times.
    window.uploaded = { start: 0, race: 0 };
    window.uploadsCount = 'start';
    for (const context of [WebGLRenderingContext, WebGL2RenderingContext])
        for (const [name, width, height] of [['texImage2D', 3, 4], ['texSubImage2D', 4, 5]]) {
            const upload = context.prototype[name];
            context.prototype[name] = function (...args) {
                // Only the forms that take a size: an image element brings its own.
                if (typeof args[width] === 'number' && typeof args[height] === 'number')
                    window.uploaded[window.uploadsCount] += args[width] * args[height];
                return upload.apply(this, args);
            };
        }
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image, ...args) {
        // (image, x, y) puts all of it; (image, x, y, dirtyX, dirtyY, dirtyWidth, dirtyHeight) a part.
        window.uploaded[window.uploadsCount] += args.length >= 6 ? args[4] * args[5] : image.width * image.height;
        return put.call(this, image, ...args);
    };
    window.addEventListener('touchstart', (event) => window.touchTimes.push(event.timeStamp), true);
    // When the program has handled it: on the way back up, after the canvas's own listener.
    window.touchHandled = [];
    window.addEventListener('touchstart', () => window.touchHandled.push(performance.now()));
}

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Two children at the board, touching in turns five times a second, each the
// next number of their own board, until the left one reaches 50. The pace is
// the clock's, not the answers': a slow answer does not slow the children.
// Each touch comes up to a refresh after its turn, at random (the same
// random every run): at exactly five a second every touch of a race would
// meet the screen's refresh at the same point, and the whole race would
// show that point's luck. Returns each touch's time to the end of the first
// callback that drew after it, and whether that answer missed a frame: the
// frame that drew it was begun more than one refresh (60 a second, as
// headless Chromium draws) after the program had handled the touch, when
// the frame before could have shown it.
async function race(game) {
    const touchesBefore = await game.evaluate(() => {
        window.uploadsCount = 'race';
        return window.touchTimes.length;
    });
    const pace = 200;
    let seed = 1;
    const jitter = () => {
        seed = (seed * 48271) % 2147483647;
        return (seed / 2147483647) * (1000 / 60);
    };
    const start = Date.now();
    let touches = 0;
    for (let n = 2; n <= 50; ++n) {
        for (const [side, id] of [['left', 1], ['right', 2]]) {
            if (side === 'right' && n === 50)
                break;
            await sleep(start + touches * pace + jitter() - Date.now());
            await game.fingersDown([{ ...game.cellCentre(side, n), id }]);
            await game.fingersUp([id]);
            ++touches;
        }
    }
    await game.waitFor(({ before, count }) => {
        const last = window.touchTimes[before + count - 1];
        return window.touchTimes.length >= before + count && window.draws.some((d) => d.start > last);
    }, { before: touchesBefore, count: touches }, 30000);
    return game.evaluate(({ before, count }) => window.touchTimes.slice(before, before + count).map((input, i) => {
        const answer = window.draws.find((d) => d.start > input);
        return { latency: answer.end - input, late: answer.frame - window.touchHandled[before + i] > 1000 / 60 + 1 };
    }), { before: touchesBefore, count: touches });
}

const browser = await launch();
const figuresOf = new Map(sites.map((site) => [site, {
    transfer: 0, encoding: null,
    byRate: new Map(rates.map((rate) => [rate, { cold: [], warm: [], touch: [], late: 0, startPixels: [], racePixels: [] }])),
}]));
try {
    for (let run = 0; run < runs; ++run) {
        for (const rate of rates) {
            for (const site of sites) {
                const ofSite = figuresOf.get(site);
                const figures = ofSite.byRate.get(rate);
                // Cold: a new server, a new browser profile, nothing cached.
                const server = await serve(site);
                const game = new Game(await browser.open(server.url, {
                    width: 1280, height: 800, init: inPage(watchDraws, instrument),
                    beforeLoad: (cdp) => cdp.send('Emulation.setCPUThrottlingRate', { rate }),
                }));
                await game.waitForBoards(120000);
                figures.cold.push(await game.evaluate(() => window.draws[0].end));
                figures.startPixels.push(await game.evaluate(() => window.uploaded.start));
                // All that a first visit takes: the page, and what the service
                // worker keeps once the game shows.
                await game.evaluate(() => navigator.serviceWorker.ready.then(() => true));
                if (run === 0 && rate === rates[0]) {
                    ofSite.transfer = server.stats.bytesSent;
                    ofSite.encoding = server.stats.sent.find((s) => s.name.endsWith('.wasm') && s.status === 200)?.encoding;
                }
                // Warm: the same profile again, twice; the second one also finds the
                // code that the browser compiled and kept on the first.
                for (let visit = 0; visit < 2; ++visit) {
                    await game.reload();
                    figures.warm.push(await game.evaluate(() => window.draws[0].end));
                }
                for (const { latency, late } of await race(game)) {
                    figures.touch.push(latency);
                    if (late)
                        ++figures.late;
                }
                figures.racePixels.push(await game.evaluate(() => window.uploaded.race));
                const image = await game.shot();
                if (game.numberColour(image, 'left', 50) !== Colours.found)
                    throw new Error(`the race did not reach the left 50 at ${rate}x`);
                await game.close();
                await server.close();
            }
        }
    }
} finally {
    await browser.close();
}

const sizeIn = (site, name) => {
    try {
        return fs.statSync(path.join(site, name)).size;
    } catch {
        return NaN;
    }
};
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
const ms = (v) => `${v.toFixed(1)} ms`;
const mpx = (v) => `${(v / 1e6).toFixed(2)} Mpx`;
const row = (measure, median, p95, goal, met) =>
    console.log(`| ${measure.padEnd(39)} | ${median.padEnd(10)} | ${p95.padEnd(10)} | ${goal.padEnd(10)} | ${met === undefined ? '-   ' : met ? 'yes ' : 'NO  '} |`);
const sizeRow = (measure, bytes, goal) => row(measure, mb(bytes), '-', goal ? `<= ${mb(goal)}` : '-', goal ? bytes <= goal : undefined);
const timeRow = (measure, values, goal) =>
    row(measure, ms(median(values)), ms(percentile(values, 0.95)), goal ? `<= ${goal.ms} ms${goal.p95 ? ' p95' : ''}` : '-',
        goal ? (goal.p95 ? percentile(values, 0.95) : median(values)) <= goal.ms : undefined);
// The goals: on this machine's CPU, at the slowed rates a phone's, and at
// 20x the slowest panel's, whose touch may miss a frame now and then.
const goals = {
    1: { cold: { ms: 1500 }, warm: { ms: 800 }, touch: { ms: 33 }, late: 0 },
    4: { cold: { ms: 3000 }, warm: { ms: 1500 } },
    10: { cold: { ms: 6000 }, touch: { ms: 50, p95: true } },
    20: { cold: { ms: 6000 }, touch: { ms: 50 } },
};
for (const [site, { transfer, encoding, byRate }] of figuresOf) {
    const size = (name) => sizeIn(site, name);
    const wasm = fs.readdirSync(site).find((name) => name.endsWith('.wasm'));
    const oneFile = size('../number-race.html');
    const touches = byRate.get(rates[0]).touch.length / runs;
    console.log(`\n${site}`);
    console.log(`web build, headless Chromium on loopback, ${runs} cold loads and ${2 * runs} warm at each CPU rate, ` +
                `${touches} touches a race`);
    console.log('| measure                                 | median     | p95        | goal       | met? |');
    console.log('|-----------------------------------------|------------|------------|------------|------|');
    sizeRow('.wasm', size(wasm));
    sizeRow('.wasm, gzip', size(`${wasm}.gz`), 3.5e6);
    sizeRow('.wasm, brotli', size(`${wasm}.br`), 2.8e6);
    sizeRow(`first visit's transfer, ${encoding ?? 'unpacked'}`, transfer, 3.0e6);
    sizeRow('the one file, number-race.html', oneFile, 16e6);
    for (const [rate, figures] of byRate) {
        const goal = goals[rate] ?? {};
        timeRow(`CPU ${rate}x: cold load to first frame`, figures.cold, goal.cold);
        timeRow(`CPU ${rate}x: warm load to first frame`, figures.warm, goal.warm);
        timeRow(`CPU ${rate}x: touch to its frame`, figures.touch, goal.touch);
        row(`CPU ${rate}x: pixels to the canvas, start`, mpx(median(figures.startPixels)), '-', '-');
        row(`CPU ${rate}x: pixels to the canvas, a race`, mpx(median(figures.racePixels)), '-', '-');
        row(`CPU ${rate}x: answers that missed a frame`, `${figures.late}`, '-',
            goal.late === undefined ? '-' : `${goal.late}`, goal.late === undefined ? undefined : figures.late <= goal.late);
    }
}
