// A new build put on the server, as a school's administrator replaces the
// folder, reaches a browser that kept the old one within two reloads; no load
// ever runs files of both; and the game running when the new build comes in
// goes on. The new build is the same program with its page script and the
// program's JavaScript each changed to say so when they run, assembled by the
// build's own script.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, openGame, siteDir, Colours, hex } from './browser.mjs';

const source = fileURLToPath(new URL('../../', import.meta.url));
let browser, work, newDir;

// What each changed script adds when it runs.
const mark = (what) => Buffer.from(`\n;(self.newBuildRan ??= []).push('${what}');\n`);

function assembleNewBuild(into) {
    const old = fs.readdirSync(siteDir);
    const program = old.find((name) => /^number-race\.\w+\.js$/.test(name)).slice(0, -'.js'.length);
    const programDir = path.join(into, 'program');
    const pageDir = path.join(into, 'page');
    fs.mkdirSync(programDir);
    fs.cpSync(path.join(source, 'packaging/web'), pageDir, { recursive: true });
    fs.appendFileSync(path.join(pageDir, 'page.js'), mark('page'));
    const changed = (from, to, what) =>
        fs.writeFileSync(path.join(programDir, to), Buffer.concat([fs.readFileSync(path.join(siteDir, from)), mark(what)]));
    changed(`${program}.js`, 'number-race.js', 'program');
    fs.copyFileSync(path.join(siteDir, `${program}.wasm`), path.join(programDir, 'number-race.wasm'));
    const site = path.join(into, 'site');
    execFileSync(process.env.NUMBER_RACE_CMAKE ?? 'cmake', [
        `-Dsite=${site}`, `-Dpage=${pageDir}`, `-Dprogram=${programDir}`, `-Dicon=${path.join(siteDir, 'icon.svg')}`,
        '-Dversion=new', `-Dfonts_copyright=${path.join(siteDir, 'LICENSE.txt')}`, '-Dqt_source=qt6-base',
        `-Dsingle=${path.join(into, 'number-race.html')}`, '-Dbrotli=brotli', '-Dgzip=gzip', '-Dbase64=base64',
        '-P', path.join(source, 'packaging/web/assemble.cmake')]);
    return site;
}

before(async () => {
    work = fs.mkdtempSync(path.join(os.tmpdir(), 'number-race-update-'));
    newDir = assembleNewBuild(work);
    browser = await launch('chromium');
});

after(async () => {
    await browser?.close();
    fs.rmSync(work, { recursive: true, force: true });
});

// Which build a load ran, 'old' or 'new', by what its scripts did and by the
// names it fetched; fails if it ran or fetched anything of the other one.
async function buildRun(game, fetched) {
    const ran = await game.evaluate(() => ({ version: numberRaceBuild.version,
                                              marks: (self.newBuildRan ?? []).toSorted() }));
    const which = ran.version.startsWith('new+') ? 'new' : 'old';
    assert.deepEqual(ran.marks, which === 'new' ? ['page', 'program'] : [],
                     `the scripts that ran with the ${which} build's build-info`);
    const [own, other] = (which === 'new' ? [newDir, siteDir] : [siteDir, newDir])
        .map((dir) => new Set(fs.readdirSync(dir)));
    assert.deepEqual(fetched.filter((name) => other.has(name) && !own.has(name)), [],
                     `files of the other build fetched by the ${which} one`);
    assert.ok(fetched.some((name) => name.endsWith('.wasm') && own.has(name)), `the ${which} build's program fetched`);
    return which;
}

// The service worker has tried the new build: the server gave it the new
// program since \`since\`, and nothing is left installing or waiting.
async function updateTried(game, server, since) {
    const program = fs.readdirSync(newDir).find((name) => name.endsWith('.wasm'));
    const until = Date.now() + 60000;
    const worker = () => game.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return { installing: !!registration.installing, waiting: !!registration.waiting,
                 active: registration.active?.state ?? null };
    });
    let seen;
    while (!server.stats.asked.slice(since).includes(program) ||
           (seen = await worker()).installing || seen.waiting || seen.active !== 'activated') {
        assert.ok(Date.now() < until, `waited 60 s for the service worker to try the new build; saw: the server `
                  + `asked for ${JSON.stringify(server.stats.asked.slice(since))}, the worker ${JSON.stringify(seen)}`);
        await game.wait(100);
    }
}

const found = async (game, n) => hex(game.numberColour(await game.shot(), 'left', n)) === hex(Colours.found);

// The new build's files copied over the old ones, all but index.html and
// its packed copies.
function halfCopied() {
    const dir = path.join(work, 'half');
    fs.cpSync(siteDir, dir, { recursive: true });
    fs.cpSync(newDir, dir, { recursive: true });
    for (const name of ['index.html', 'index.html.br', 'index.html.gz'])
        fs.copyFileSync(path.join(siteDir, name), path.join(dir, name));
    return dir;
}

// What the server holds, step by step, and which build the loads after each
// step run: 'old' for both of two reloads, or 'new' by the second.
const histories = [
    { server: 'that has the browser ask again each time', cacheControl: 'no-cache',
      steps: [{ dir: () => newDir, runs: 'new' }] },
    // The browser keeps a stale index.html too.
    { server: 'that lets the browser keep every file for an hour', cacheControl: 'max-age=3600',
      steps: [{ dir: () => newDir, runs: 'new' }] },
    // The new service worker must not keep the old index.html as its own.
    { server: 'caught halfway through the update', cacheControl: 'no-cache',
      steps: [{ dir: halfCopied, runs: 'old' }, { dir: () => newDir, runs: 'new' }] },
];

for (const h of histories)
    test(`a new build runs within two reloads, never mixed with the old one, from a server ${h.server}`, async () => {
        const server = await serve(siteDir, { cacheControl: h.cacheControl });
        const game = await openGame(browser, server.url);
        try {
            assert.equal(await game.evaluate(async () => (await navigator.serviceWorker.ready).updateViaCache),
                         'none', 'sw.js is always asked of the server');
            const fetched = [];
            // Chromium's page tells every request it makes.
            game.tab.native.on('request', (request) => fetched.push(new URL(request.url()).pathname.slice(1)));
            for (const step of h.steps) {
                server.switchTo(step.dir());
                const runs = [];
                for (let reload = 1; reload <= 2; ++reload) {
                    fetched.length = 0;
                    const since = server.stats.asked.length;
                    await game.reload();
                    runs.push(await buildRun(game, fetched));
                    if (runs.at(-1) === 'new')
                        break;
                    // A race under way while the new build comes in: it is not
                    // reloaded, and it goes on.
                    await game.evaluate(() => { window.sameLoad = true; });
                    await game.click(game.cellCentre('left', 2));
                    await updateTried(game, server, since);
                    await game.click(game.cellCentre('left', 3));
                    await game.settle();
                    assert.equal(await game.evaluate(() => window.sameLoad), true, 'the running game was not reloaded');
                    assert.equal(await game.state(), 'running');
                    assert.ok(await found(game, 2) && await found(game, 3), 'both finds on the board');
                }
                if (step.runs === 'new')
                    assert.equal(runs.at(-1), 'new', `the loads after the update ran ${runs.join(', ')}`);
                else
                    assert.deepEqual(runs, ['old', 'old']);
            }
            // The old build's copy is let go once the new one runs.
            await game.waitFor(async () =>
                (await caches.keys()).filter((name) => name.startsWith('number-race-')).length === 1);
            assert.deepEqual(await game.errors(), [], 'no script error on the page');
        } finally {
            await game.close();
            await server.close();
        }
    });
