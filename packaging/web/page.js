// The page around the game: loading with progress, the reasons it cannot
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

    // Hands Qt's loader the program: the one-file page's own copy, or the
    // server's, whose bytes show on the progress bar as they arrive. The
    // browser hands them over unpacked, so the program's own size is the
    // whole, whatever the server's compression. The loader gets the server's
    // response itself, not a copy: the browser then compiles the program while
    // it streams in, and keeps the compiled code for the next visit.
    function deliverProgram(embedded) {
        const fetchFromNetwork = window.fetch.bind(window);
        const progress = $('progress');
        window.fetch = async (resource, options) => {
            // fetch takes a string, a URL or a Request; a URL's string is its address.
            const url = resource instanceof Request ? resource.url : String(resource);
            const name = new URL(url, location.href).pathname.split('/').pop();
            if (embedded && name === `${numberRaceBuild.program}.wasm`)
                return new Response(embedded.wasm, { headers: { 'Content-Type': 'application/wasm' } });
            if (embedded && name === `${numberRaceBuild.program}.js`)
                return new Response(embedded.js, { headers: { 'Content-Type': 'text/javascript' } });
            const response = await fetchFromNetwork(resource, options);
            if (!name.endsWith('.wasm') || !response.ok || !response.body)
                return response;
            const reader = response.clone().body.getReader();
            let received = 0;
            (async () => {
                for (;;) {
                    const { done, value } = await reader.read();
                    if (done)
                        break;
                    received += value.byteLength;
                    progress.value = Math.min(received / numberRaceBuild.wasmBytes, 1);
                }
                progress.value = 1;
                $('loading-text').textContent = 'Подготовка игры…';
            })().catch(() => {});
            return response;
        };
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
            $('screen').focus();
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
        // Qt takes the canvas's presses for itself, and the browser then moves
        // no focus: a press on the game gives it the keyboard back, wherever
        // the keyboard was.
        $('screen').addEventListener('pointerdown', () => $('screen').focus({ preventScroll: true }));
        offerFullScreen();
        refitOnTurnAndZoom();
        deliverProgram(embedded);
        const loader = QtLoader({
            canvasElements: [$('screen')],
            showLoader: () => setState('loading'),
            showCanvas: () => {
                setState('running');
                keepOffline();
            },
            showError: (text) => {
                if (!loader.webGLSupported)
                    fail('В этом браузере нет WebGL (или он выключен для этой видеокарты), а без него ' +
                         'игра не рисуется. Включите аппаратное ускорение в настройках браузера ' +
                         'или откройте игру в другом браузере.');
                else
                    fail('Игру не удалось загрузить: ' + text + '. Проверьте сеть и обновите страницу.');
            },
            showExit: () => fail('Игра неожиданно остановилась. Обновите страницу, чтобы начать заново.'),
        });
        // Qt's loader hands these to the program as its command line: the
        // game fills the page as the full-screen start fills a screen.
        self.moduleConfig.arguments = ['--fullscreen'];
        // The program's name carries its build's hash; the loader adds .js and .wasm.
        loader.loadEmscriptenModule(numberRaceBuild.program);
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
