// The page's count of the program's bytes, without a browser or the build:
// page.js runs in a bare context with just enough of a page around it. Its
// wrapped fetch must take whatever fetch takes (a string, a URL, a Request),
// pass everything but the program through untouched, and count the program
// to the end without changing a byte.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import vm from 'node:vm';

const pageScript = readFileSync(new URL('../../packaging/web/page.js', import.meta.url), 'utf8');
const origin = 'https://school.example/game/';
const program = new Uint8Array(3000).map((_, i) => i % 251);

// page.js started in a page whose network answers every address with the
// program's bytes; returns the page's fetch and its progress bar.
function startedPage() {
    const elements = new Map();
    const element = (id) => {
        if (!elements.has(id)) {
            elements.set(id, {
                id, value: 0, textContent: '', dataset: {},
                addEventListener() {}, remove() {}, focus() {},
            });
        }
        return elements.get(id);
    };
    const requested = [];
    const page = {
        document: {
            getElementById: element,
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
        numberRaceBuild: { wasmBytes: program.byteLength },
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
            return new Response(body, { status: 200, headers: { 'content-type': 'application/wasm' } });
        },
        Request, Response, ReadableStream, URL,
    };
    page.window = page;
    vm.createContext(page);
    vm.runInContext(pageScript, page, { filename: 'page.js' });
    page.numberRace.start();
    return { fetch: page.window.fetch, progress: element('progress'), requested };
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
        // Handed to the network as it came.
        assert.deepEqual(page.requested, [resource]);
        assert.equal(response.status, 200);
        assert.equal(response.headers.get('content-type'), 'application/wasm');
        assert.equal(page.progress.value, 0);
        const bytes = new Uint8Array(await response.arrayBuffer());
        assert.deepEqual(bytes, program);
        assert.equal(page.progress.value, r.counted ? 1 : 0);
    });
}
