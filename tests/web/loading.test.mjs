// How the page loads the program, without a browser or the build: page.js
// runs in a bare context with just enough of a page around it, and a stand-in
// for WebAssembly and for the program's JavaScript half. The browser compiles
// the program while it streams in, and keeps the compiled code for the next
// visit, only when it is handed the network's own response; a server that
// sends another type, or a browser that cannot compile a stream, still gets
// the game; the one-file page asks the network for nothing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import vm from 'node:vm';

const pageScript = readFileSync(new URL('../../packaging/web/page.js', import.meta.url), 'utf8');
const origin = 'https://school.example/game/';
const name = 'number-race.0123456789ab';
const program = new Uint8Array(3000).map((_, i) => i % 251);
const programScript = 'createQtAppInstance = (config) => startedWith(config);';

// page.js started in a page whose network answers with the program's bytes
// under the given type; returns what the network was asked and answered, what
// was compiled and how, and what the program was started with.
async function startedPage({ type = 'application/wasm', streaming = true, embedded = {}, search = '' } = {}) {
    const elements = new Map();
    const element = (id) => {
        if (!elements.has(id)) {
            elements.set(id, {
                id, value: 0, textContent: embedded[id] ?? '', dataset: {},
                addEventListener() {}, remove() {}, focus() {},
            });
        }
        return elements.get(id);
    };
    const seen = { requested: [], answered: [], streamed: [], compiledBytes: [], scripts: [], blobs: new Map() };
    let started;
    const programStarted = new Promise((resolve) => { started = resolve; });
    const fakeWebAssembly = {
        // What the browser's compiler needs of the response: the type, and every byte.
        async compileStreaming(response) {
            response = await response;
            seen.streamed.push(response);
            if (response.headers.get('content-type') !== 'application/wasm')
                throw new TypeError('Incorrect response MIME type. Expected \'application/wasm\'.');
            return { bytes: new Uint8Array(await response.arrayBuffer()) };
        },
        async compile(bytes) {
            seen.compiledBytes.push(new Uint8Array(bytes));
            return { bytes: new Uint8Array(bytes) };
        },
        instantiate: async (module, imports) => ({ module, imports }),
    };
    if (!streaming)
        delete fakeWebAssembly.compileStreaming;
    const page = {
        document: {
            getElementById: (id) => (id.startsWith('program-') && !(id in embedded) ? null : element(id)),
            documentElement: {},  // no full screen: the button goes
            body: { dataset: {} },
            head: {
                // The program's JavaScript half arrives and runs.
                append(script) {
                    seen.scripts.push(script.src);
                    const source = seen.blobs.get(script.src) ?? programScript;
                    Promise.resolve().then(async () => {
                        vm.runInContext(typeof source === 'string' ? source : await source.text(), page);
                        script.onload();
                    });
                },
            },
            createElement: () => ({}),
            addEventListener() {},
        },
        location: new URL(origin + search),
        navigator: {},
        // A window that never turns or zooms.
        addEventListener() {},
        screen: {},
        devicePixelRatio: 1,
        setInterval() {},
        setTimeout() {},
        requestAnimationFrame() {},
        WebAssembly: fakeWebAssembly,
        numberRaceBuild: { program: name },
        startedWith: started,
        fetch: async (resource) => {
            seen.requested.push(resource);
            // In pieces, as a network delivers it.
            const body = new ReadableStream({
                start(controller) {
                    for (let at = 0; at < program.byteLength; at += 1024)
                        controller.enqueue(program.slice(at, at + 1024));
                    controller.close();
                },
            });
            const response = new Response(body, { status: 200, headers: { 'content-type': type } });
            seen.answered.push(response);
            return response;
        },
        URL: {
            createObjectURL: (blob) => {
                const address = `blob:${origin}${seen.blobs.size}`;
                seen.blobs.set(address, blob);
                return address;
            },
        },
        Blob, Response, ReadableStream, TypeError, Uint8Array, Promise, URLSearchParams, atob,
    };
    page.window = page;
    page.self = page;
    vm.createContext(page);
    vm.runInContext(pageScript, page, { filename: 'page.js' });
    page.numberRace.start();
    const config = await programStarted;
    // The program asks for its compiled code as emscripten does.
    const instance = await new Promise((resolve) => config.instantiateWasm({ env: {} }, resolve));
    config.onRuntimeInitialized();
    return { ...seen, config, instance, body: page.document.body, loadingText: element('loading-text') };
}

const served = [
    { server: 'sends application/wasm', type: 'application/wasm', streaming: true, fetches: 1, streamedFirst: true },
    { server: 'sends another type', type: 'application/octet-stream', streaming: true, fetches: 2, streamedFirst: true },
    { server: 'is read by a browser with no streaming compiler', type: 'application/wasm', streaming: false,
      fetches: 1, streamedFirst: false },
];
for (const s of served) {
    test(`the game starts when the server ${s.server}`, { timeout: 5000 }, async () => {
        const page = await startedPage(s);
        assert.deepEqual(page.requested, Array(s.fetches).fill(`${name}.wasm`));
        if (s.streamedFirst)
            assert.equal(page.streamed[0], page.answered[0], "the compiler gets the network's own response");
        assert.deepEqual(page.instance.module.bytes, program, 'the whole program compiled');
        assert.equal(page.loadingText.textContent, 'Подготовка игры…', 'told once compiled');
        assert.deepEqual(page.scripts, [`${name}.js`]);
        assert.deepEqual([...page.config.arguments], ['--fullscreen']);
        assert.equal(page.config.qtContainerElements[0].id, 'screen');
        assert.equal(page.body.dataset.state, 'running');
    });
}

// A teacher's link opens the lesson as set up; the program judges the
// values, so even an empty or unknown one goes to it, each joined to its
// option: alone, -platform or -reverse would be Qt's own option.
const links = [
    { search: '', args: ['--fullscreen'] },
    { search: '?level=hard', args: ['--fullscreen', '--level=hard'] },
    { search: '?lang=en&level=very-easy', args: ['--fullscreen', '--level=very-easy', '--language=en'] },
    { search: '?level=', args: ['--fullscreen', '--level='] },
    { search: '?level=-platform&lang=-reverse', args: ['--fullscreen', '--level=-platform', '--language=-reverse'] },
    { search: '?level=very%2Deasy&lang=%2Dreverse', args: ['--fullscreen', '--level=very-easy', '--language=-reverse'] },
    { search: '?kiosk=1&fullscreen=0', args: ['--fullscreen'] },
];
for (const l of links) {
    test(`the link ${origin}${l.search} starts the program with ${l.args.join(' ')}`, { timeout: 5000 }, async () => {
        const page = await startedPage({ search: l.search });
        assert.deepEqual([...page.config.arguments], l.args);
    });
}

test('the one-file page starts its own program and asks the network for nothing', { timeout: 5000 }, async () => {
    const script = `${programScript} // Ж </script>`;
    const page = await startedPage({
        embedded: {
            'program-wasm': Buffer.from(program).toString('base64'),
            'program-js': `\n${Buffer.from(script).toString('base64')}\n`,
        },
    });
    assert.deepEqual(page.requested, []);
    assert.deepEqual(page.compiledBytes, [program]);
    assert.deepEqual(page.instance.module.bytes, program);
    assert.equal(page.scripts.length, 1);
    assert.equal(await page.blobs.get(page.scripts[0]).text(), script, 'the JavaScript half, byte for byte');
    assert.equal(page.body.dataset.state, 'running');
});
