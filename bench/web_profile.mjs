// Where the web build's time goes, at a CPU slowed down as the benchmark's
// (web_bench.mjs): the start in its steps (the page's script, the program
// compiled, its JavaScript half in, the program instantiated, Qt's main, the
// first frame), and a CPU profile of the main thread over a cold start and
// over a race of touches, as self time by function. Function names need a
// build linked with --profiling-funcs; without them the program's functions
// are only numbers.
//   node bench/web_profile.mjs [SITE] [RUNS] [RATES] [TOP]   (default build-web/site, 3, 1,4,10, 25)
// Not a test: figures depend on the machine.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] ?? path.join(here, '../build-web/site'));
const runs = Number(process.argv[3] ?? 3);
const rates = (process.argv[4] ?? '1,4,10').split(',').map(Number);
const top = Number(process.argv[5] ?? 25);
process.env.NUMBER_RACE_SITE = site;
const { serve, launch, Game } = await import('../tests/web/browser.mjs');
const { watchDraws, inPage } = await import('./web_frames.mjs');
const { withLimit } = await import('../tests/web/limits.mjs');

// Notes when each step of the start ends, in the page's clock, without
// touching the page: the compiler's and the instantiation's promises, the
// program's JavaScript half as it defines createQtAppInstance, and the
// configuration's onRuntimeInitialized, which runs just before main.
function steps() {
    const at = window.startSteps = { pageScript: NaN };
    const note = (name) => { at[name] ??= performance.now(); };
    const wrap = (name, step) => {
        const original = WebAssembly[name];
        if (original)
            WebAssembly[name] = (...args) => original.apply(WebAssembly, args).then((value) => { note(step); return value; });
    };
    wrap('compileStreaming', 'compiled');
    wrap('compile', 'compiled');
    wrap('instantiate', 'instantiated');
    let create;
    Object.defineProperty(window, 'createQtAppInstance', {
        configurable: true,
        get: () => create,
        set(value) {
            note('programScript');
            create = (config) => {
                const initialized = config.onRuntimeInitialized;
                config.onRuntimeInitialized = function (...args) {
                    note('main');
                    return initialized?.apply(this, args);
                };
                return value(config);
            };
        },
    });
    document.addEventListener('readystatechange', () => {
        if (document.readyState === 'interactive')
            note('pageParsed');
    });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Self time by function over a profile of the Profiler domain, largest first,
// with the share of all sampled time.
function selfTimes(profile) {
    const byId = new Map(profile.nodes.map((node) => [node.id, node]));
    const self = new Map();
    let total = 0;
    for (let i = 0; i < profile.samples.length; ++i) {
        const node = byId.get(profile.samples[i]);
        const dt = profile.timeDeltas[i + 1] ?? 0;
        const frame = node.callFrame;
        const name = frame.functionName || `(${frame.url ? path.basename(frame.url) : 'anonymous'})`;
        self.set(name, (self.get(name) ?? 0) + dt);
        total += dt;
    }
    return { total: total / 1000, rows: [...self].sort((a, b) => b[1] - a[1]).map(([name, us]) => [name, us / 1000]) };
}

// Time spent in each named step and all it called, for the steps that the
// start and a touch go through, by the names the program's functions have
// with --profiling-funcs (a prefix of the name matches).
const profiledSteps = [
    'main', 'QApplication::QApplication', 'setUpFonts', 'TForm1::TForm1', 'TForm1::createBoard', 'TForm1::createLabels',
    'TForm1::createMenu', 'AboutPanel::AboutPanel', 'Announcer::Announcer', 'QLayout::activate', 'TForm1::FormCreate',
    'ScreenFit::showFullScreenOn', 'QWidget::setVisible', 'QWasmCompositor::frame', 'QWasmCompositor::deliverUpdateRequests',
    'QWidgetRepaintManager::sync', 'QWidgetRepaintManager::paintAndFlush', 'QWasmBackingStore::updateTexture',
    'texSubImage2D', 'QWasmCompositor::touchCallback', 'QWasmCompositor::processMouse', 'TForm1::NumberClick',
    'TForm1::showRace', 'TForm1::prepareNextTouch', 'PictureLabel::drawWanted', 'Announcer::say', 'QEventDispatcherWasm',
    'getExtension', 'hasWebGL', 'instantiate',
    // Qt 6.8: each window's picture put on its 2D canvas, and the pointer events it takes.
    'QWasmWindow::paint', 'dom::drawImageToWebImageDataArray', 'putImageData', 'ClientArea::processPointer',
];
function inclusiveTimes(profile) {
    const parent = new Map();
    for (const node of profile.nodes)
        for (const child of node.children ?? [])
            parent.set(child, node.id);
    const byId = new Map(profile.nodes.map((node) => [node.id, node]));
    const times = new Map(profiledSteps.map((step) => [step, 0]));
    for (let i = 0; i < profile.samples.length; ++i) {
        const dt = (profile.timeDeltas[i + 1] ?? 0) / 1000;
        const seen = new Set();
        for (let id = profile.samples[i]; id !== undefined; id = parent.get(id)) {
            // The program's own functions carry their namespace.
            const name = byId.get(id).callFrame.functionName.replace(/^ui::/, '');
            for (const step of profiledSteps)
                if (name.startsWith(step))
                    seen.add(step);
        }
        for (const step of seen)
            times.set(step, times.get(step) + dt);
    }
    return times;
}

// NUMBER_RACE_PROFILES=DIR keeps each profile there too, as a .cpuprofile
// that Chromium's DevTools opens (Performance, Load profile).
let saved = 0;
function printProfile(title, profile) {
    if (process.env.NUMBER_RACE_PROFILES)
        fs.writeFileSync(path.join(process.env.NUMBER_RACE_PROFILES, `${++saved}.cpuprofile`), JSON.stringify(profile));
    const { total, rows } = selfTimes(profile);
    console.log(`\n${title}: ${total.toFixed(0)} ms sampled`);
    console.log('  with all it called:');
    for (const [step, ms] of inclusiveTimes(profile))
        if (ms > 0)
            console.log(`  ${ms.toFixed(1).padStart(8)} ms  ${(100 * ms / total).toFixed(1).padStart(5)} %  ${step}`);
    console.log('  by itself:');
    for (const [name, ms] of rows.slice(0, top))
        console.log(`  ${ms.toFixed(1).padStart(8)} ms  ${(100 * ms / total).toFixed(1).padStart(5)} %  ${name}`);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function open(browser, url, rate, profiled) {
    let cdp;
    const game = new Game(await browser.open(url, {
        width: 1280, height: 800, init: inPage(watchDraws, steps),
        async beforeLoad(session) {
            // A profile of a slowed-down start is large: minutes, not forever.
            cdp = { send: (method, params) => withLimit(session.send(method, params), 300000, `Chromium's ${method}`) };
            await cdp.send('Emulation.setCPUThrottlingRate', { rate });
            if (profiled) {
                await cdp.send('Profiler.enable');
                await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
                await cdp.send('Profiler.start');
            }
        },
    }));
    return { game, cdp };
}

const browser = await launch();
try {
    const order = ['pageParsed', 'compiled', 'programScript', 'instantiated', 'main', 'firstFrame'];
    for (const rate of rates) {
        const seen = Object.fromEntries(order.map((name) => [name, []]));
        for (let run = 0; run < runs; ++run) {
            const server = await serve(site);
            const { game } = await open(browser, server.url, rate, false);
            await game.waitForBoards(120000);
            const at = await game.evaluate(() => ({ ...window.startSteps, firstFrame: window.draws[0].end }));
            for (const name of order)
                seen[name].push(at[name]);
            await game.close();
            await server.close();
        }
        console.log(`\nCPU ${rate}x, cold start, median of ${runs}, ms since the page was asked for:`);
        for (const name of order)
            console.log(`  ${name.padEnd(14)} ${median(seen[name]).toFixed(0).padStart(6)}`);

        // One start and one race under the profiler.
        const server = await serve(site);
        const { game, cdp } = await open(browser, server.url, rate, true);
        await game.waitFor(() => window.draws.length > 0, undefined, 120000);
        printProfile(`CPU ${rate}x, cold start to the first frame, main thread`, (await cdp.send('Profiler.stop')).profile);
        await game.waitForBoards(120000);
        await cdp.send('Profiler.start');
        for (let n = 2; n <= 21; ++n) {
            await game.fingersDown([{ ...game.cellCentre('left', n), id: 1 }]);
            await game.fingersUp([1]);
            await sleep(100);
            await game.fingersDown([{ ...game.cellCentre('right', n), id: 2 }]);
            await game.fingersUp([2]);
            await sleep(100);
        }
        await sleep(1000);
        printProfile(`CPU ${rate}x, 40 touches, 5 a second, main thread`, (await cdp.send('Profiler.stop')).profile);
        await game.close();
        await server.close();
    }
} finally {
    await browser.close();
}
