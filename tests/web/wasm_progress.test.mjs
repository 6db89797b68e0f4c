// How the page hands Qt's loader the program, without a browser or the build:
// page.js runs in a bare context with just enough of a page around it. Its
// wrapped fetch must take whatever fetch takes (a string, a URL, a Request),
// pass the network's own response on (the browser compiles a program while
// it streams and keeps the compiled code only for that), and count the
// program to the end. The one-file page hands over its own copy instead.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import vm from 'node:vm';

const pageScript = readFileSync(new URL('../../packaging/web/page.js', import.meta.url), 'utf8');
const origin = 'https://school.example/game/';
const program = new Uint8Array(3000).map((_, i) => i % 251);

// page.js started in a page whose network answers every address with the
// program's bytes; returns the page's fetch, its progress bar, and what the
// network was asked and answered. embedded: the one-file page's elements
// with the program, by id.
function startedPage(embedded = {}) {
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
    const requested = [];
    const answered = [];
    const page = {
        document: {
            getElementById: (id) => (id.startsWith('program-') && !(id in embedded) ? null : element(id)),
            documentElement: {},  // no full screen: the button goes
            body: { dataset: {} },
            addEventListener() {},
        },
        location: new URL(origin),
        navigator: {},
        // A window that never turns or zooms.
        addEventListener() {},
        screen: {},
        devicePixelRatio: 1,
        setInterval() {},
        WebAssembly,
        self: { moduleConfig: {} },
        numberRaceBuild: { wasmBytes: program.byteLength, program: 'number-race.0123456789ab' },
        QtLoader: () => ({ loadEmscriptenModule() {} }),
        fetch: async (resource) => {
            requested.push(resource);
            // In pieces, as a network delivers it.
            const body = new ReadableStream({
                start(controller) {
                    for (let at = 0; at < program.byteLength; at += 1024)
                        controller.enqueue(program.slice(at, at + 1024));
                    controller.close();
                },
            });
            const response = new Response(body, { status: 200, headers: { 'content-type': 'application/wasm' } });
            answered.push(response);
            return response;
        },
        Request, Response, ReadableStream, URL, atob,
    };
    page.window = page;
    vm.createContext(page);
    vm.runInContext(pageScript, page, { filename: 'page.js' });
    page.numberRace.start();
    return { fetch: page.window.fetch, progress: element('progress'), requested, answered };
}

// The bar counts a copy of the stream, which runs a little behind the loader's.
async function settled(progress) {
    for (let i = 0; i < 100 && progress.value < 1; ++i)
        await new Promise((resolve) => setImmediate(resolve));
    return progress.value;
}

const resources = [
    { kind: 'a relative address', resource: () => 'number-race.wasm', counted: true },
    { kind: 'a full address with a query', resource: () => `${origin}number-race.wasm?v=2`, counted: true },
    { kind: 'a URL', resource: () => new URL('number-race.wasm', origin), counted: true },
    { kind: 'a Request', resource: () => new Request(`${origin}number-race.wasm`), counted: true },
    { kind: 'a URL of another file', resource: () => new URL('number-race.js', origin), counted: false },
    { kind: 'a Request of another file', resource: () => new Request(`${origin}qtloader.js`), counted: false },
];

for (const r of resources) {
    test(`fetch given ${r.kind}`, async () => {
        const page = startedPage();
        const resource = r.resource();
        const response = await page.fetch(resource);
        // Handed to the network as it came, and the network's answer handed back.
        assert.deepEqual(page.requested, [resource]);
        assert.equal(response, page.answered[0]);
        assert.equal(page.progress.value, 0);
        const bytes = new Uint8Array(await response.arrayBuffer());
        assert.deepEqual(bytes, program);
        assert.equal(await settled(page.progress), r.counted ? 1 : 0);
    });
}

test('the one-file page hands over its own program and asks the network for nothing', async () => {
    const script = 'console.log("Ж </script>")';
    const page = startedPage({
        'program-wasm': Buffer.from(program).toString('base64'),
        'program-js': `\n${Buffer.from(script).toString('base64')}\n`,
    });
    const wasm = await page.fetch('number-race.0123456789ab.wasm');
    assert.equal(wasm.headers.get('content-type'), 'application/wasm');
    assert.deepEqual(new Uint8Array(await wasm.arrayBuffer()), program);
    const js = await page.fetch(new Request(`${origin}number-race.0123456789ab.js`));
    assert.equal(await js.text(), script);
    assert.deepEqual(page.requested, []);
});
