#!/usr/bin/env node
// Plays a simulator script in the web page under headless Chromium and keeps its screenshots:
// the canvas, or the whole window (1100 x 800, the page around the game) for a picture whose
// name ends in "-page.png". scripts/screenshots uses it for the README's pictures of the page.
//   node scripts/page-pictures.mjs --page build/web/apps/web/site --script FILE --out DIR
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { PagePlayer } from '../tests/web/lib/page-player.mjs';
import { PageTrace } from '../tests/web/lib/page-trace.mjs';
import { parseScript } from '../tests/web/lib/script.mjs';
import { startServer } from './serve-web.mjs';

const WINDOW = { width: 1100, height: 800 };
const FRAME = { width: 768, height: 1024 };

function options(argv) {
    const out = {};
    for (let i = 0; i < argv.length; i += 2)
        out[argv[i].replace(/^--/, '')] = argv[i + 1];
    if (!out.page || !out.script || !out.out) {
        console.error('usage: page-pictures.mjs --page DIR --script FILE --out DIR');
        process.exit(2);
    }
    return out;
}

// Resizing is answered by the page on its next event turn: the canvas has its new pixels then.
async function resize(page, viewport) {
    await page.setViewportSize(viewport);
    await page.waitForFunction((width) => {
        const canvas = document.getElementById('game');
        return canvas.width === Math.floor(Math.min(width.w, width.h * 3 / 4));
    }, { w: viewport.width, h: viewport.height }, { timeout: 10_000 });
    await page.evaluate(() => window.princess.advance(0));
}

// The player's screenshots are of the canvas; a window's picture is taken of the whole page.
class WindowPictures extends PagePlayer {
    async screenshot(name) {
        if (!name.endsWith('-page.png'))
            return super.screenshot(name);
        await this.page.screenshot({ path: path.join(this.shots, path.basename(name)) });
    }
}

async function main() {
    const { page: folder, script, out } = options(process.argv.slice(2));
    const { chromium } = await import('../tests/web/node_modules/playwright-core/index.mjs');
    const served = await startServer(folder, 0);
    const profile = await mkdtemp(path.join(tmpdir(), 'page-pictures-'));
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: process.env.PRINCESS_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
        headless: true,
        args: ['--headless', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
        // The game launches on the frame the simulator has; the window's picture is taken after
        // a resize, the game then drawn on the canvas's new pixels.
        viewport: FRAME, deviceScaleFactor: 1,
    });
    try {
        const page = context.pages()[0] ?? await context.newPage();
        const trace = new PageTrace();
        trace.follow(page);
        await page.goto(`${served.url}index.html?lockstep=1&lang=en&seed=1`);
        await page.waitForFunction(() => typeof window.princess === 'object', null, { timeout: 120_000 });
        const player = new WindowPictures(page, trace, out);
        for (const command of parseScript(await readFile(script, 'utf8'))) {
            if (command.kind === 'screenshot' && command.name.endsWith('-page.png')) {
                await resize(page, WINDOW);
                await player.run(command);
                await resize(page, FRAME);
            } else {
                await player.run(command);
            }
        }
    } finally {
        await context.close();
        served.server.close();
        await rm(profile, { recursive: true, force: true });
    }
}

main().catch((error) => {
    console.error(`page-pictures: ${error.stack}`);
    process.exit(1);
});
