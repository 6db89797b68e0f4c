// In the page, before its scripts: which animation-frame callbacks drew.
// Qt draws a frame in an animation-frame callback, and only when something
// changed: Qt 6.4 with WebGL, Qt 6.8 by putting each window's picture on its
// 2D canvas. The page asks for frames of its own that draw nothing.
// window.draws keeps { start, frame, end } for each callback that drew, in
// the page's clock, frame being the time of the refresh it was begun for:
// the end of the first is the first frame. Nothing here asks for frames
// itself, which would change when Chromium begins them.
export function watchDraws() {
    window.draws = [];
    let drew = false;
    for (const context of [WebGLRenderingContext, WebGL2RenderingContext])
        for (const name of ['drawArrays', 'drawElements']) {
            const draw = context.prototype[name];
            context.prototype[name] = function (...args) {
                drew = true;
                return draw.apply(this, args);
            };
        }
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        drew = true;
        return put.apply(this, args);
    };
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => {
        const start = performance.now();
        drew = false;
        callback(time);
        if (drew)
            window.draws.push({ start, frame: time, end: performance.now() });
    });
}

// A page script that runs them in turn, for a browser's init.
export const inPage = (...functions) => functions.map((f) => `(${f})();`).join('\n');
