// WebKit, Safari's engine, as Debian ships it: WebKitGTK's MiniBrowser under
// its WebKitWebDriver, spoken to over the W3C WebDriver HTTP protocol by the
// small client below. It runs with a window on the X display that DISPLAY
// names. The same tab interface as chromium.mjs.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { withLimit } from './limits.mjs';

// MiniBrowser comes with the WebKitGTK library, in its versioned folder.
function findMiniBrowser() {
    if (process.env.NUMBER_RACE_MINIBROWSER)
        return process.env.NUMBER_RACE_MINIBROWSER;
    for (const lib of ['/usr/lib', ...fs.readdirSync('/usr/lib').map((d) => path.join('/usr/lib', d))])
        for (const api of ['webkit2gtk-4.1', 'webkitgtk-6.0', 'webkit2gtk-4.0']) {
            const file = path.join(lib, api, 'MiniBrowser');
            if (fs.existsSync(file))
                return file;
        }
    throw new Error('no MiniBrowser of WebKitGTK found (Debian\'s webkit2gtk-driver brings it)');
}

// The pages' languages: Russian, the game's designed ones, whatever the
// machine's (the game speaks the browser's language). WebKitGTK gives a page
// the language of the C library's locale, which must be there to be taken:
// it is made once, for this run alone, from Debian's locales source.
let russianLocale = null;
function russian() {
    if (!russianLocale) {
        const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'number-race-locale-'));
        process.on('exit', () => fs.rmSync(dir, { recursive: true, force: true }));
        try {
            execFileSync('localedef', ['-i', 'ru_RU', '-f', 'UTF-8', path.join(dir, 'ru_RU.UTF-8')],
                         { stdio: ['ignore', 'ignore', 'pipe'], timeout: 120000 });
        } catch (error) {
            if (error.code === 'ETIMEDOUT')
                throw new Error(`waited 120 s for localedef to make the ru_RU.UTF-8 locale; saw: ${error.stderr || 'nothing'}`);
            throw new Error(`could not make the ru_RU.UTF-8 locale (Debian's locales): ${error.stderr ?? error}`);
        }
        russianLocale = { LOCPATH: dir, LC_ALL: 'ru_RU.UTF-8' };
    }
    return russianLocale;
}

// The port a process listens on at 127.0.0.1, or null: one of its own
// sockets (its file descriptors) that the kernel's table of TCP sockets
// lists as listening (state 0A) there.
function listeningPort(pid) {
    let sockets;
    try {
        sockets = new Set(fs.readdirSync(`/proc/${pid}/fd`).map((fd) => {
            try {
                return /^socket:\[(\d+)\]$/.exec(fs.readlinkSync(`/proc/${pid}/fd/${fd}`))?.[1];
            } catch {
                return undefined;  // closed since it was listed
            }
        }));
        for (const line of fs.readFileSync(`/proc/${pid}/net/tcp`, 'utf8').split('\n').slice(1)) {
            const [, local, , state, , , , , , inode] = line.trim().split(/\s+/);
            if (state === '0A' && sockets.has(inode) && local.startsWith('0100007F:'))
                return parseInt(local.split(':')[1], 16);
        }
    } catch {
        // gone: it has ended
    }
    return null;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The WebDriver commands of one session.
class Session {
    constructor(base) {
        this.base = base;
    }

    async call(method, command, body) {
        // WebKitWebDriver has been seen to leave a screenshot unanswered for
        // minutes while a mouse button was held: an error after a minute,
        // not a silent wait until CTest's own limit.
        const response = await fetch(this.base + command, {
            method,
            headers: { 'Content-Type': 'application/json; charset=utf-8' },
            body: body === undefined ? undefined : JSON.stringify(body),
            signal: AbortSignal.timeout(60000),
        }).catch((error) => {
            throw new Error(`WebKitWebDriver ${method} ${command}: ${error.name === 'TimeoutError' ? 'no answer in 60 s' : error}`);
        });
        const answer = await response.json();
        if (!response.ok)
            throw new Error(`WebKitWebDriver ${method} ${command}: ${answer.value?.error}: ${answer.value?.message}`);
        return answer.value;
    }

    // The function's source runs in the page with one argument; a promise it
    // returns is awaited there.
    async evaluate(fn, arg) {
        const script = `const done = arguments[1];
            Promise.resolve().then(() => (${fn})(arguments[0]))
                .then((value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`;
        const result = await this.call('POST', '/execute/async', { script, args: [arg ?? null] });
        if (result.error)
            throw new Error(`in the page: ${result.error}`);
        return result.value;
    }

    actions(actions) {
        return this.call('POST', '/actions', { actions });
    }
}

// The keys the tests press, as WebDriver names them.
const keyCodes = {
    ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
    Enter: '\uE007', Escape: '\uE00C', Tab: '\uE004', Space: ' ',
};

export async function launch() {
    if (!process.env.DISPLAY)
        throw new Error('WebKit needs an X display: set DISPLAY (an Xvfb will do)');
    const binary = findMiniBrowser();
    const tabs = new Set();
    return {
        name: 'webkit',
        native: null,
        async open(url, options) {
            const tab = await open(binary, url, options);
            tabs.add(tab);
            const close = tab.close;
            tab.close = async () => {
                tabs.delete(tab);
                await close();
            };
            return tab;
        },
        async close() {
            for (const tab of [...tabs])
                await tab.close();
        },
    };
}

// A driver and a browser of their own for each page: the device pixel ratio
// is GTK's scale, which a process takes when it starts. WebDriver has no hook
// before the page's own scripts: init runs as soon as a page has loaded,
// while the program is mostly still on its way.
async function open(binary, url, { width = 1280, height = 800, scale = 1, init } = {}) {
    // Port 0: the driver takes a free port itself, and says which by
    // listening on it. A port chosen here and handed over could be taken by
    // another program in between.
    const driver = spawn('WebKitWebDriver', ['--port=0'], {
        stdio: ['ignore', 'ignore', 'pipe'],
        env: { ...process.env, GDK_SCALE: String(scale), ...russian() },
    });
    let driverLog = '';
    driver.stderr.on('data', (data) => { driverLog += data; });
    const exited = new Promise((resolve) => driver.on('exit', resolve));
    const ended = () => driver.exitCode !== null || driver.signalCode !== null;
    let session = null;
    const quit = async () => {
        if (session)
            await session.call('DELETE', '').catch(() => {});
        driver.kill();
        await withLimit(exited, 10000, 'WebKitWebDriver to end', () => `it still running; it said: ${driverLog}`);
    };
    try {
        const until = Date.now() + 30000;
        let port;
        while ((port = listeningPort(driver.pid)) === null) {
            if (ended() || Date.now() > until)
                throw new Error(`waited 30 s for WebKitWebDriver to listen; saw it ${ended() ? 'end' : 'listen nowhere'}; `
                                + `it said: ${driverLog || 'nothing'}`);
            await sleep(100);
        }
        const base = `http://127.0.0.1:${port}`;
        await new Session(base).call('GET', '/status');
        const created = await new Session(base).call('POST', '/session', {
            capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: ['--automation'] } } },
        });
        session = new Session(`${base}/session/${created.sessionId}`);

        // The window's rectangle is its outside: grow it by what the window
        // itself takes, until the page has the size asked for.
        const setViewport = async (w, h) => {
            let outer = { width: w, height: h };
            for (let tries = 0; tries < 3; ++tries) {
                await session.call('POST', '/window/rect', outer);
                const inner = await session.evaluate(() => [window.innerWidth, window.innerHeight]);
                if (inner[0] === w && inner[1] === h)
                    return;
                outer = { width: outer.width + w - inner[0], height: outer.height + h - inner[1] };
            }
            throw new Error(`WebKit's page did not take the size ${w} x ${h}`);
        };
        await setViewport(width, height);
        const loaded = async () => {
            if (init)
                await session.evaluate(init);
        };
        await session.call('POST', '/url', { url });
        await loaded();
        let pointer = { x: 0, y: 0 };
        const mouse = (...actions) => session.actions([
            { type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions },
        ]);
        return {
            native: session,
            evaluate: (fn, arg) => session.evaluate(fn, arg),
            screenshot: async () => Buffer.from(await session.call('GET', '/screenshot'), 'base64'),
            setViewport,
            async reload() {
                await session.call('POST', '/refresh', {});
                await loaded();
            },
            mouseMove(x, y) {
                pointer = { x: Math.round(x), y: Math.round(y) };
                return mouse({ type: 'pointerMove', ...pointer });
            },
            mouseDown: () => mouse({ type: 'pointerDown', button: 0 }),
            mouseUp: () => mouse({ type: 'pointerUp', button: 0 }),
            click(x, y) {
                pointer = { x: Math.round(x), y: Math.round(y) };
                return mouse({ type: 'pointerMove', ...pointer },
                             { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 });
            },
            press(key) {
                const value = keyCodes[key] ?? key;
                if ([...value].length !== 1)
                    throw new Error(`no WebDriver key for ${key}`);
                return session.actions([{ type: 'key', id: 'keyboard',
                                          actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }]);
            },
            // WebKitGTK's WebDriver turns touch actions into mouse events, so
            // the fingers are pointer and touch events that the page makes
            // itself and sends where a finger would land, as a touch screen would.
            touchStart: (fingers) => session.evaluate(fireTouches, { type: 'touchstart', fingers }),
            touchMove: (fingers) => session.evaluate(fireTouches, { type: 'touchmove', fingers }),
            touchEnd: (ids) => session.evaluate(fireTouches, { type: 'touchend', ids }),
            close: quit,
        };
    } catch (error) {
        await quit();
        throw error;
    }
}

// In the page: the events a touch screen gives for the fingers that changed.
// First a pointer event for each finger (pointerType "touch"), which is what
// Qt listens to; then one touch event, with the lists a browser gives
// (touches: all fingers down; targetTouches: those that began on the same
// element; changedTouches: these), for each element they began on. Each goes
// to the innermost element under the finger, inside shadow roots too, where
// Qt keeps its windows.
function fireTouches({ type, fingers = [], ids }) {
    const down = (window.fingersDown ??= new Map());  // id -> Touch
    if (!window.fingerPointers) {
        // A finger's pointer goes to the element it began on, as a real
        // touch's does (touch pointers are captured by their target). The
        // engine knows nothing of these made-up pointers and would refuse to
        // capture them, with an error: capturing one is left to the targets
        // the events are sent to below.
        window.fingerPointers = new Set();
        for (const name of ['setPointerCapture', 'releasePointerCapture']) {
            const real = Element.prototype[name];
            Element.prototype[name] = function (pointerId) {
                return window.fingerPointers.has(pointerId) ? undefined : real.call(this, pointerId);
            };
        }
    }
    const innermost = (x, y) => {
        let element = document.elementFromPoint(x, y);
        while (element?.shadowRoot) {
            const inner = element.shadowRoot.elementFromPoint(x, y);
            if (!inner || inner === element)
                break;
            element = inner;
        }
        return element;
    };
    const make = (id, x, y, target) => document.createTouch(window, target, id, x + window.scrollX, y + window.scrollY,
                                                             window.screenX + x, window.screenY + y);
    // The mouse is pointer 1; a finger's pointer is its id past that.
    const pointerId = (id) => id + 2;
    let changed;
    if (type === 'touchend') {
        changed = (ids ?? [...down.keys()]).map((id) => down.get(id));
        for (const touch of changed)
            down.delete(touch.identifier);
    } else {
        changed = fingers.map((f) => {
            const target = type === 'touchstart' ? innermost(f.x, f.y) : down.get(f.id).target;
            const touch = make(f.id, f.x, f.y, target);
            down.set(f.id, touch);
            return touch;
        });
    }
    const pointerType = { touchstart: 'pointerdown', touchmove: 'pointermove', touchend: 'pointerup' }[type];
    for (const touch of changed) {
        const id = pointerId(touch.identifier);
        window.fingerPointers.add(id);
        window.primaryFinger ??= touch.identifier;
        const pressed = type !== 'touchend';
        touch.target.dispatchEvent(new PointerEvent(pointerType, {
            bubbles: true, cancelable: true, composed: true, view: window,
            pointerId: id, pointerType: 'touch', isPrimary: window.primaryFinger === touch.identifier,
            clientX: touch.clientX, clientY: touch.clientY, screenX: touch.screenX, screenY: touch.screenY,
            width: 1, height: 1, pressure: pressed ? 0.5 : 0,
            button: type === 'touchmove' ? -1 : 0, buttons: pressed ? 1 : 0,
        }));
        if (!pressed && window.primaryFinger === touch.identifier)
            window.primaryFinger = undefined;
    }
    if (!down.size)
        window.primaryFinger = undefined;
    const list = (touches) => document.createTouchList(...touches);
    for (const target of new Set(changed.map((touch) => touch.target))) {
        const mine = (touches) => touches.filter((touch) => touch.target === target);
        target.dispatchEvent(new TouchEvent(type, {
            bubbles: true, cancelable: true, composed: true, view: window,
            touches: list([...down.values()]),
            targetTouches: list(mine([...down.values()])),
            changedTouches: list(mine(changed)),
        }));
    }
}
