// Makes the guide's picture of the game in a browser from the real page:
// the assembled site served on 127.0.0.1 in Debian's Chromium, a race under
// way on both boards.
//   node docs/web-screenshot.mjs [SITE [OUTDIR]]   (default build-web/site, docs/images)
// Needs the web build (./dev.sh web), whose driver this borrows.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] ?? path.join(here, '../build-web/site'));
const out = path.resolve(process.argv[3] ?? path.join(here, 'images'));
process.env.NUMBER_RACE_SITE = site;
const { serve, launch, openGame } = await import('../tests/web/browser.mjs');

const server = await serve(site);
const browser = await launch();
try {
    const game = await openGame(browser, server.url, { width: 1280, height: 720 });
    for (let n = 2; n <= 9; ++n)
        await game.click(game.cellCentre('left', n));
    for (let n = 2; n <= 6; ++n)
        await game.click(game.cellCentre('right', n));
    await game.settle();
    fs.writeFileSync(path.join(out, 'browser.png'), await game.tab.screenshot());
    console.log(`Screenshot written to ${path.join(out, 'browser.png')}`);
} finally {
    await browser.close();
    await server.close();
}
