// The web build's rows of the benchmark table: what a school's network
// carries, how soon the game is on screen on a first visit (cold) and on the
// next (warm: from the service worker's copy and the browser's compiled
// code), and how soon a touch shows. Headless Chromium on loopback, so the
// network is never the limit.
//   node bench/web_bench.mjs [SITE] [RUNS]   (default build-web/site, 7)
// The size of the one-file page beside the site (SITE/../number-race.html) is reported too.
// Not a test: figures depend on the machine.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] ?? path.join(here, '../build-web/site'));
const runs = Number(process.argv[3] ?? 7);
process.env.NUMBER_RACE_SITE = site;
const { serve, launch, Game, Colours } = await import('../tests/web/browser.mjs');

// Qt draws a frame with WebGL in an animation-frame callback, and only when
// something changed: the end of the first callback that draws after an input
// is when the answer is drawn, and the end of the first one of all is the
// first frame. The page asks for animation frames of its own, which draw
// nothing.
function instrument() {
    window.frameEnds = [];
    window.inputTimes = [];
    let drew = false;
    for (const context of [WebGLRenderingContext, WebGL2RenderingContext])
        for (const name of ['drawArrays', 'drawElements']) {
            const draw = context.prototype[name];
            context.prototype[name] = function (...args) {
                drew = true;
                return draw.apply(this, args);
            };
        }
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => {
        drew = false;
        callback(time);
        if (drew)
            window.frameEnds.push(performance.now());
    });
    for (const type of ['pointerdown', 'touchstart'])
        window.addEventListener(type, (event) => window.inputTimes.push(event.timeStamp), true);
}

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

const browser = await launch();
const coldFrames = [];
const warmFrames = [];
const inputLatencies = [];
let transfer = 0;
let encoding = null;
try {
    for (let run = 0; run < runs; ++run) {
        // Cold: a new server, a new browser profile, nothing cached.
        const server = await serve(site);
        const game = new Game(await browser.open(server.url, { width: 1280, height: 800, init: instrument }));
        await game.waitForBoards();
        coldFrames.push(await game.evaluate(() => window.frameEnds[0]));
        // All that a first visit takes: the page, and what the service
        // worker keeps once the game shows.
        await game.evaluate(() => navigator.serviceWorker.ready.then(() => true));
        if (run === 0) {
            transfer = server.stats.bytesSent;
            encoding = server.stats.sent.find((s) => s.name.endsWith('.wasm') && s.status === 200)?.encoding;
        }
        // Warm: the same profile again, twice; the second one also finds the
        // code that the browser compiled and kept on the first.
        for (let visit = 0; visit < 2; ++visit) {
            await game.reload();
            warmFrames.push(await game.evaluate(() => window.frameEnds[0]));
        }
        // Every number of the left board, by mouse, then the right, by touch.
        for (let n = 2; n <= 50; ++n) {
            const inputs = await game.evaluate(() => window.inputTimes.length);
            if (n % 2)
                await game.click(game.cellCentre('left', n));
            else {
                await game.fingersDown([{ ...game.cellCentre('left', n), id: 1 }]);
                await game.fingersUp();
            }
            // The answer is the first frame to end after the input. Waiting
            // for any new frame could stop at one that ended before the
            // input, and then no answer was found: a NaN in the table.
            await game.waitFor((count) => window.inputTimes.length > count &&
                                          window.frameEnds.at(-1) > window.inputTimes[count], inputs);
            inputLatencies.push(await game.evaluate((count) => {
                const input = window.inputTimes[count];
                return window.frameEnds.find((end) => end > input) - input;
            }, inputs));
        }
        const image = await game.shot();
        if (game.numberColour(image, 'left', 50) !== Colours.found)
            throw new Error('the race did not reach the left 50');
        await game.close();
        await server.close();
    }
} finally {
    await browser.close();
}

const size = (name) => {
    try {
        return fs.statSync(path.join(site, name)).size;
    } catch {
        return NaN;
    }
};
const wasm = fs.readdirSync(site).find((name) => name.endsWith('.wasm'));
const oneFile = size('../number-race.html');
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
const ms = (v) => `${v.toFixed(1)} ms`;
const row = (measure, median, p95, goal, met) =>
    console.log(`| ${measure.padEnd(39)} | ${median.padEnd(10)} | ${p95.padEnd(10)} | ${goal.padEnd(10)} | ${met === undefined ? '-   ' : met ? 'yes ' : 'NO  '} |`);
const sizeRow = (measure, bytes, goal) => row(measure, mb(bytes), '-', goal ? `<= ${mb(goal)}` : '-', goal ? bytes <= goal : undefined);
const timeRow = (measure, values, goal) =>
    row(measure, ms(median(values)), ms(percentile(values, 0.95)), `<= ${goal} ms`, median(values) <= goal);
console.log(`web build, headless Chromium on loopback, ${runs} cold loads, ${warmFrames.length} warm, ` +
            `${inputLatencies.length} inputs`);
console.log('| measure                                 | median     | p95        | goal       | met? |');
console.log('|-----------------------------------------|------------|------------|------------|------|');
sizeRow('.wasm', size(wasm));
sizeRow('.wasm, gzip', size(`${wasm}.gz`), 3.5e6);
sizeRow('.wasm, brotli', size(`${wasm}.br`), 2.8e6);
sizeRow(`first visit's transfer, ${encoding ?? 'unpacked'}`, transfer, 3.0e6);
sizeRow('the one file, number-race.html', oneFile, 16e6);
timeRow('cold load to first frame', coldFrames, 1500);
timeRow('warm load to first frame', warmFrames, 800);
timeRow('input to changed frame', inputLatencies, 33);
