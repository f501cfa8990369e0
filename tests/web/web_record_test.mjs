#!/usr/bin/env node
// A play in the web page recorded with ?record=1 plays again in princess-sim to the same game.
// The page plays a simulator script in headless Chromium with real mouse and keyboard input (in
// lockstep, so its frames are the simulator's); the recording it offers (window.princess and the
// page's download link, which must agree) is then played by princess-sim on a fresh install, and
// the scene, audio, settings and java events of both must be the same, frame for frame.
//
//   node tests/web/web_record_test.mjs --page build/web/apps/web --sim build/test/apps/sim/princess-sim
//        [--script tests/scripts/web_playthrough.sim] [--work DIR]
//
// Exit codes: 0 passed, 1 a difference, 2 a bad command line, 77 skipped (no playwright-core, no
// Chromium or no built page; the reason is printed).
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer } from '../../scripts/serve-web.mjs';
import { firstDifference } from './lib/compare.mjs';
import { PagePlayer } from './lib/page-player.mjs';
import { PageTrace } from './lib/page-trace.mjs';
import { parseScript } from './lib/script.mjs';
import { browserTest, CHROMIUM_FLAGS, isExecutable } from './lib/browser.mjs';

const { skip, findChromium, loadPlaywright, drain } = browserTest('web_record');

const HERE = path.dirname(fileURLToPath(import.meta.url));
const PAGE_FILES = ['index.html', 'princess.js', 'princess.wasm', 'princess.data'];
const COMPARED = new Set(['scene', 'audio', 'settings', 'java']);

class Failure extends Error {}

function readOptions(argv) {
    const options = { script: path.resolve(HERE, '../scripts/web_playthrough.sim') };
    for (let i = 0; i < argv.length; i += 2) {
        const name = { '--page': 'page', '--sim': 'sim', '--script': 'script', '--work': 'work' }[argv[i]];
        if (!name || argv[i + 1] === undefined) {
            console.error('usage: web_record_test.mjs --page DIR --sim PRINCESS_SIM [--script FILE] [--work DIR]');
            process.exit(2);
        }
        options[name] = argv[i + 1];
    }
    if (!options.page || !options.sim) {
        console.error('usage: web_record_test.mjs --page DIR --sim PRINCESS_SIM [--script FILE] [--work DIR]');
        process.exit(2);
    }
    return options;
}

function replay(sim, script, work) {
    const trace = path.join(work, 'replay.jsonl');
    const args = ['--data', path.join(work, 'replay-data'), '--script', script, '--trace', trace,
                  '--lang', 'en', '--seed', '1'];
    return new Promise((resolve, reject) => {
        const child = spawn(sim, args, {
            cwd: work, stdio: ['ignore', 'ignore', 'pipe'],
            env: { ...process.env, PRINCESS_QUIET: '1', SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
        });
        let stderr = '';
        child.stderr.on('data', (chunk) => { stderr += chunk; });
        child.on('error', (error) => reject(new Failure(`princess-sim could not start: ${error.message}`)));
        child.on('close', async (code) => {
            if (code !== 0) {
                reject(new Failure(`princess-sim exited ${code} on the recording: ${stderr.trim()}`));
                return;
            }
            const text = await readFile(trace, 'utf8');
            resolve(text.split('\n').filter(Boolean).map((line) => JSON.parse(line)));
        });
    });
}

// The game's events, each at its frame; the time is the frame's in both.
function gameEvents(events) {
    return events.filter((event) => COMPARED.has(event.type));
}

async function offeredDownload(page) {
    const link = page.locator('#recording');
    if (await link.count() !== 1)
        throw new Failure('the page offers no recording to download');
    const [download] = await Promise.all([page.waitForEvent('download'), link.click()]);
    if (download.suggestedFilename() !== 'recording.sim')
        throw new Failure(`the recording downloads as "${download.suggestedFilename()}", not "recording.sim"`);
    const file = await download.path();
    if (!file)
        throw new Failure(`the recording's download did not complete: ${await download.failure()}`);
    return readFile(file, 'utf8');
}

async function main() {
    const options = readOptions(process.argv.slice(2));
    const chromium = await loadPlaywright();
    const executablePath = findChromium();
    const missing = PAGE_FILES.filter((file) => !existsSync(path.join(options.page, file)));
    if (missing.length)
        skip(`the page is not built: ${missing.join(', ')} missing in ${options.page} (scripts/setup web)`);
    if (!isExecutable(options.sim))
        throw new Failure(`no simulator at ${options.sim}`);
    const commands = parseScript(await readFile(options.script, 'utf8'));

    const work = options.work ? path.resolve(options.work) : await mkdtemp(path.join(tmpdir(), 'web-record-'));
    const profile = path.join(work, 'profile');
    const shots = path.join(work, 'shots');
    await rm(work, { recursive: true, force: true });
    for (const folder of [profile, shots])
        await mkdir(folder, { recursive: true });

    const served = await startServer(options.page, 0);
    const context = await chromium.launchPersistentContext(profile, {
        executablePath, headless: true, args: CHROMIUM_FLAGS, acceptDownloads: true,
        viewport: { width: 768, height: 1024 }, deviceScaleFactor: 1,
    });
    let played, recording;
    try {
        const page = context.pages()[0] ?? await context.newPage();
        const trace = new PageTrace();
        trace.follow(page);
        await page.goto(`${served.url}index.html?lockstep=1&lang=en&seed=1&record=1`, { waitUntil: 'commit' });
        await page.waitForFunction(() => typeof window.princess === 'object' && window.princess !== null,
                                   null, { polling: 5, timeout: 120_000 });
        const player = new PagePlayer(page, trace, shots);
        await player.play(commands);
        await drain(page, trace);
        played = gameEvents(trace.events);
        recording = await page.evaluate(() => window.princess.recording());
        const downloaded = await offeredDownload(page);
        if (downloaded !== recording)
            throw new Failure('the downloaded recording is not the one the page holds');
    } finally {
        await context.close();
        served.server.close();
    }
    const recorded = path.join(work, 'recorded.sim');
    await writeFile(recorded, recording);
    const lines = recording.split('\n').filter((line) => line && !line.startsWith('#'));
    for (const needed of ['launch', 'down', 'move', 'up'])
        if (!lines.some((line) => line.split(' ')[0] === needed))
            throw new Failure(`the recording has no ${needed} (see ${recorded})`);
    if (!played.some((event) => event.type === 'scene'))
        throw new Failure('the page played no scene');
    const replayed = gameEvents(await replay(path.resolve(options.sim), recorded, work));
    const difference = firstDifference(played, replayed, { expectedName: 'page', gotName: 'replay' });
    if (difference)
        throw new Failure(`the recording's replay differs from the page's play (work folder ${work}):\n${difference}`);
    console.log(`web_record: ${played.length} scene, audio, settings and java events the same in the page and the replay of its ${lines.length}-command recording`);
    if (!options.work)
        await rm(work, { recursive: true, force: true });
    console.log('web_record: passed');
}

main().catch((error) => {
    console.error(`web_record: FAILED: ${error instanceof Failure ? error.message : error.stack}`);
    process.exit(1);
});
