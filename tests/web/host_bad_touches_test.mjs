#!/usr/bin/env node
// The web page hands the game's host session the shared list of bad touches (the simulator and
// the JNI library in the JVM play it too), one touch event at a time with a frame after each, and
// must get each case's log line, the same as theirs. The page runs in lockstep in headless
// Chromium, and the touches go in through the page's own entry point, past the page's script
// (which keeps a mouse's points on the canvas).
//
//   node tests/web/host_bad_touches_test.mjs --page build/web/apps/web --cases tests/data/host_bad_touches.txt
//
// Exit codes: 0 passed, 1 a difference, 2 a bad command line, 77 skipped (no playwright-core, no
// Chromium or no built page; the reason is printed).
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { startServer } from '../../scripts/serve-web.mjs';
import { PageTrace } from './lib/page-trace.mjs';
import { browserTest, CHROMIUM_FLAGS } from './lib/browser.mjs';

const { skip, findChromium, loadPlaywright, drain } = browserTest('web_bad_touches');

const PAGE_FILES = ['index.html', 'princess.js', 'princess.wasm', 'princess.data'];
const PHASES = { began: 0, moved: 1, ended: 2, cancelled: 3 };

function readOptions(argv) {
    const options = {};
    for (let i = 0; i < argv.length; i += 2) {
        const name = { '--page': 'page', '--cases': 'cases' }[argv[i]];
        if (!name || argv[i + 1] === undefined) {
            console.error('usage: host_bad_touches_test.mjs --page DIR --cases FILE');
            process.exit(2);
        }
        options[name] = argv[i + 1];
    }
    if (!options.page || !options.cases) {
        console.error('usage: host_bad_touches_test.mjs --page DIR --cases FILE');
        process.exit(2);
    }
    return options;
}

function coordinate(token) {
    if (token === 'nan')
        return NaN;
    if (token === 'inf')
        return Infinity;
    return Number(token);
}

// NAME | EVENT [; EVENT ...] | LOG LINE, each EVENT "PHASE ID X Y".
function parseCases(text) {
    const cases = [];
    for (const raw of text.split('\n')) {
        const line = raw.trim();
        if (!line || line.startsWith('#'))
            continue;
        const [name, events, log] = line.split(' | ');
        cases.push({
            name: name.trim(),
            log: log.trim(),
            touches: events.split(';').map((event) => {
                const [phase, id, x, y] = event.trim().split(/\s+/);
                return { phase: PHASES[phase], id: Number(id), x: coordinate(x), y: coordinate(y) };
            }),
        });
    }
    return cases;
}

// The log lines the page wrote from the event at index since on.
function logsSince(trace, since) {
    return trace.events.slice(since).filter((event) => event.type === 'log').map((event) => event.text);
}

async function main() {
    const options = readOptions(process.argv.slice(2));
    const chromium = await loadPlaywright();
    const executablePath = findChromium();
    const missing = PAGE_FILES.filter((file) => !existsSync(path.join(options.page, file)));
    if (missing.length)
        skip(`the page is not built: ${missing.join(', ')} missing in ${options.page} (scripts/setup web)`);
    const cases = parseCases(await readFile(options.cases, 'utf8'));
    if (cases.length < 10)
        throw new Error(`only ${cases.length} cases in ${options.cases}`);

    const profile = await mkdtemp(path.join(tmpdir(), 'web-bad-touches-'));
    const served = await startServer(options.page, 0);
    const context = await chromium.launchPersistentContext(profile, {
        executablePath, headless: true, args: CHROMIUM_FLAGS,
        viewport: { width: 768, height: 1024 }, deviceScaleFactor: 1,
    });
    const failures = [];
    try {
        const page = context.pages()[0] ?? await context.newPage();
        const trace = new PageTrace();
        trace.follow(page);
        await page.goto(`${served.url}index.html?lockstep=1&lang=en&seed=1`, { waitUntil: 'commit' });
        await page.waitForFunction(() => typeof window.princess === 'object' && window.princess !== null,
                                   null, { polling: 5, timeout: 120_000 });
        await page.evaluate(() => window.princess.advance(5));
        for (const c of cases) {
            await drain(page, trace);
            const since = trace.events.length;
            await page.evaluate((touches) => {
                for (const t of touches)
                    window.princess.touch(t.phase, t.id, t.x, t.y);
            }, c.touches);
            await drain(page, trace);
            if (!logsSince(trace, since).includes(c.log))
                failures.push(`${c.name}: "${c.log}" not logged (got ${JSON.stringify(logsSince(trace, since))})`);
        }

        console.log(`web_bad_touches: ${cases.length} cases played`);
    } finally {
        await context.close();
        served.server.close();
        await rm(profile, { recursive: true, force: true });
    }
    if (failures.length) {
        console.error(`web_bad_touches: FAILED:\n  ${failures.join('\n  ')}`);
        process.exit(1);
    }
    console.log('web_bad_touches: passed');
}

main().catch((error) => {
    console.error(`web_bad_touches: FAILED: ${error.stack}`);
    process.exit(1);
});
