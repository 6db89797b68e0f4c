// The web build's rows of the benchmark table: what a school's network
// carries, how soon the game is on screen, and how soon a touch shows.
// Headless Chromium on loopback, so the network is never the limit.
//   node bench/web_bench.mjs [SITE] [RUNS]   (default build-web/site, 7)
// Not a test: figures depend on the machine.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] ?? path.join(here, '../build-web/site'));
const runs = Number(process.argv[3] ?? 7);
process.env.NUMBER_RACE_SITE = site;
const { serve, launch, Game, Colours } = await import('../tests/web/browser.mjs');

// Qt draws a frame in an animation-frame callback, and only when something
// changed: the end of the first such callback after an input is when the
// answer is drawn, and the end of the first one of all is the first frame.
function instrument() {
    window.frameEnds = [];
    window.inputTimes = [];
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => {
        callback(time);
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
const firstFrames = [];
const inputLatencies = [];
let transfer = 0;
try {
    for (let run = 0; run < runs; ++run) {
        // Cold: a new server, a new browser profile, nothing cached.
        const server = await serve(site);
        const game = new Game(await browser.open(server.url, { width: 1280, height: 800, init: instrument }));
        await game.waitForBoards();
        firstFrames.push(await game.evaluate(() => window.frameEnds[0]));
        if (run === 0)
            transfer = server.stats.bytesSent;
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

const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
const ms = (v) => `${v.toFixed(1)} ms`;
console.log(`web build, headless Chromium on loopback, ${runs} cold loads, ${inputLatencies.length} inputs`);
console.log('| measure                                 | median     | p95        | goal       | met? |');
console.log('|-----------------------------------------|------------|------------|------------|------|');
console.log(`| transfer, gzip, first visit             | ${mb(transfer).padEnd(10)} | -          | <= 3.5 MB  | ${transfer <= 3.5e6 ? 'yes' : 'NO'}  |`);
console.log(`| cold load to first frame                | ${ms(median(firstFrames)).padEnd(10)} | ${ms(percentile(firstFrames, 0.95)).padEnd(10)} | <= 1500 ms | ${median(firstFrames) <= 1500 ? 'yes' : 'NO'}  |`);
console.log(`| input to changed frame                  | ${ms(median(inputLatencies)).padEnd(10)} | ${ms(percentile(inputLatencies, 0.95)).padEnd(10)} | <= 33 ms   | ${median(inputLatencies) <= 33 ? 'yes' : 'NO'}  |`);
