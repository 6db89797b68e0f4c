// The page around the game: starting the program, the reasons it cannot
// start, the way into full screen, the screen readers' live region, and what
// follows "Выход". build-info.js, written by the build, comes first.
'use strict';

window.numberRace = (() => {
    const $ = (id) => document.getElementById(id);
    const setState = (state) => { document.body.dataset.state = state; };

    function fail(message) {
        $('error-text').textContent = message;
        setState('error');
    }

    // The program's two files: from the server, or, in the one-file page
    // (number-race.html), from the page itself, where they wait as base64.
    function embeddedProgram() {
        const wasm = $('program-wasm');
        const js = $('program-js');
        if (!wasm || !js)
            return null;
        const bytes = (element) => {
            const text = atob(element.textContent.trim());
            const out = new Uint8Array(text.length);
            for (let i = 0; i < text.length; ++i)
                out[i] = text.charCodeAt(i);
            // The page's copy is not needed twice.
            element.remove();
            return out;
        };
        return { wasm: bytes(wasm), js: bytes(js) };
    }

    // The program's compiled code, begun at once: the browser compiles it
    // while it streams in, and keeps the compiled code for the next visit.
    // The compiler gets the network's own response: a copy to count its
    // bytes on the way would take the stream through the page's JavaScript
    // and cost the start a tenth of a second, so the bar only shows that the
    // program is on its way. The one-file page compiles its own copy.
    function compileProgram(embedded) {
        if (embedded)
            return WebAssembly.compile(embedded.wasm);
        const address = `${numberRaceBuild.program}.wasm`;
        const fetched = () => fetch(address).then((response) => {
            if (!response.ok)
                throw new Error(`${response.status} ${response.statusText} ${response.url}`.replace(/ +/g, ' '));
            return response;
        });
        const fromBytes = (response) => response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
        if (typeof WebAssembly.compileStreaming !== 'function')
            return fetched().then(fromBytes);
        // A server that sends the program under another type than
        // application/wasm is refused streaming: compile it from its bytes then.
        return WebAssembly.compileStreaming(fetched()).catch((error) => {
            if (!(error instanceof TypeError))
                throw error;
            return fetched().then(fromBytes);
        });
    }

    // The program's JavaScript half, which defines createQtAppInstance: as a
    // script of the page, which the browser parses while it arrives and keeps
    // for the next visit, or from the one-file page's own copy.
    function loadProgramScript(embedded) {
        return new Promise((resolve, reject) => {
            const script = document.createElement('script');
            script.src = embedded ? URL.createObjectURL(new Blob([embedded.js], { type: 'text/javascript' }))
                                  : `${numberRaceBuild.program}.js`;
            script.onload = resolve;
            script.onerror = () => reject(new Error(`${numberRaceBuild.program}.js не загрузился`));
            document.head.append(script);
        });
    }

    // The canvas of the game's window, which takes the keyboard: Qt puts a
    // canvas for each of its windows in a shadow root of its own inside the
    // screen's element, the game's window first.
    function gameCanvas() {
        const root = $('screen').firstElementChild?.shadowRoot;
        return root?.querySelector('canvas') ?? null;
    }

    function focusGame() {
        gameCanvas()?.focus({ preventScroll: true });
    }

    function offerFullScreen() {
        const button = $('fullscreen');
        const root = document.documentElement;
        if (!root.requestFullscreen) {
            button.remove();
            return;
        }
        const follow = () => {
            if (document.fullscreenElement)
                document.body.dataset.fullscreen = '';
            else
                delete document.body.dataset.fullscreen;
        };
        document.addEventListener('fullscreenchange', follow);
        button.addEventListener('click', () => {
            root.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
            // The keyboard goes back to the game, not to a button that hides.
            focusGame();
        });
        follow();
    }

    // Qt refits the game on the window's resize event alone. Turning a
    // tablet may resize the page before or after that event, and a new
    // device pixel ratio (the browser's zoom, a window moved to another
    // monitor) may come with none: both are passed on as a resize. The ratio
    // is looked at twice a second, as not every browser tells of its change
    // (a media query's change event is missing under Chromium's emulation).
    function refitOnTurnAndZoom() {
        const refit = () => requestAnimationFrame(() => window.dispatchEvent(new Event('resize')));
        window.addEventListener('orientationchange', refit);
        screen.orientation?.addEventListener('change', refit);
        let ratio = window.devicePixelRatio;
        setInterval(() => {
            if (window.devicePixelRatio !== ratio) {
                ratio = window.devicePixelRatio;
                refit();
            }
        }, 500);
    }

    function keepOffline() {
        // Every file of the page is kept by the service worker after the first
        // visit; it needs a server (http or https), which file:// is not.
        if (!('serviceWorker' in navigator) || location.protocol === 'file:')
            return;
        // Called once the game shows: the program is in the browser's cache by
        // then, so a first visit does not download it twice.
        // Each load asks the server for a new build, past the browser's HTTP
        // cache. The service worker takes a new one in while this game goes on
        // and serves it from the next load: one reload to find it, one to run it.
        navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' })
            // On the first visit there is none to update: it is being installed.
            .then((registration) => registration.active && registration.update())
            .catch(() => {});
    }

    // The program's command line: the game fills the page as the full-screen
    // start fills a screen, and a link's options open the lesson as a teacher
    // set it up (?level=very-easy|easy|hard, ?results=on|off, ?lang=CODE). The program judges
    // their values: a wrong one is told of in the console, and the game
    // starts as designed. Each option and its value go as one argument: Qt
    // takes its own options (-platform, -reverse, ...) from anywhere in the
    // command line, and would take a value standing alone for one of them.
    function programArguments() {
        const options = new URLSearchParams(location.search);
        const args = ['--fullscreen'];
        for (const [name, option] of [['level', '--level'], ['results', '--results'], ['lang', '--language']]) {
            if (options.has(name))
                args.push(`${option}=${options.get(name)}`);
        }
        return args;
    }

    function start() {
        $('again').addEventListener('click', () => location.reload());
        const embedded = embeddedProgram();
        if (location.protocol === 'file:' && !embedded) {
            fail('Браузер не запускает игру прямо с диска. Откройте её через веб-сервер: ' +
                 'например, выполните в папке игры «python3 -m http.server 8000» ' +
                 'и откройте адрес http://localhost:8000 в браузере. ' +
                 'Или откройте файл number-race.html: он работает и прямо с диска.');
            return;
        }
        if (typeof WebAssembly !== 'object') {
            fail('Этот браузер не умеет WebAssembly, без которого игра не работает. ' +
                 'Откройте её в современном Chrome, Edge, Firefox или Safari.');
            return;
        }
        // Qt takes its canvases' presses for itself, and the browser then
        // moves no focus: a press on the game, seen on its way in before Qt
        // stops it, gives the game the keyboard back, wherever it was.
        $('screen').addEventListener('pointerdown', focusGame, true);
        offerFullScreen();
        refitOnTurnAndZoom();
        const compiled = compileProgram(embedded);
        const unloadable = (error) => fail(`Игру не удалось загрузить: ${error.message ?? error}. ` +
                                           'Проверьте сеть и обновите страницу.');
        const stopped = () => fail('Игра неожиданно остановилась. Обновите страницу, чтобы начать заново.');
        compiled.then(() => { $('loading-text').textContent = 'Подготовка игры…'; }, unloadable);
        loadProgramScript(embedded).then(() => createQtAppInstance({
            arguments: programArguments(),
            // Qt's screen: a container, in which Qt makes its windows' canvases.
            qtContainerElements: [$('screen')],
            // Only the fonts the program brings: with the browser's leave to
            // read the computer's fonts, Qt would take the computer's Arial in
            // place of the game's own, and draw the game otherwise than tested.
            qt: { localFonts: { requestPermission: false, familiesCollection: 'NoFontFamilies' } },
            instantiateWasm(imports, instantiated) {
                // A program that failed to compile was told of above.
                compiled.then((module) => WebAssembly.instantiate(module, imports)
                    .then((instance) => instantiated(instance, module), unloadable), () => {});
                return {};
            },
            // Just before the program's main: the game's window takes over the
            // page. What can wait, waits for the game's first frame, which Qt
            // draws in the next animation frame: the service worker's first copy
            // of the program, which the browser compiles again to keep, would
            // compete with the start.
            onRuntimeInitialized() {
                setState('running');
                requestAnimationFrame(() => setTimeout(keepOffline));
            },
            onAbort: stopped,
            // The game never ends its program itself; a status other than 0 is a fault.
            quit: (status) => {
                if (status !== 0)
                    stopped();
            },
        })).catch(unloadable);
    }

    return {
        start,
        // Called by the program.
        announce(text) {
            const region = $('announcements');
            const line = document.createElement('p');
            line.textContent = text;
            region.append(line);
            // A short history is enough for a screen reader that fell behind.
            while (region.childElementCount > 8)
                region.firstElementChild.remove();
        },
        ended() {
            setState('ended');
            $('again').focus();
        },
    };
})();
