// Waits with a limit, for the browser drivers, the tests and the benchmark:
// a browser or page that stops answering fails the step with what it was
// waiting for and what it saw, not CTest's silent limit for the whole file.

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// What promise gives, if it settles within ms; else an error "waited N s
// for WHAT; saw: …", with what seen() (which may be async) says there was.
export async function withLimit(promise, ms, what, seen = () => '') {
    const waited = Promise.resolve(promise);
    waited.catch(() => {});  // given up on, it may still fail: that is no news
    let timer;
    const expired = new Promise((resolve, reject) => {
        timer = setTimeout(async () => {
            const saw = await Promise.race([Promise.resolve().then(seen), sleep(5000).then(() => '(no answer in 5 s)')])
                .catch((error) => `(${error?.message ?? error})`);
            reject(new Error(`waited ${ms / 1000} s for ${what}; saw: ${saw || 'nothing'}`));
        }, ms);
    });
    try {
        return await Promise.race([waited, expired]);
    } finally {
        clearTimeout(timer);
    }
}
