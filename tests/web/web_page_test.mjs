#!/usr/bin/env node
// The game in the web page against the simulator. Plays a simulator script in the page under
// headless Chromium with real mouse and keyboard input, runs princess-sim on the same script,
// and checks that both give the same scene, audio and java events, that the page's screenshots
// match the simulator's, and that the settings the game wrote survive a reload. Prints the
// page's size, its time to the first frame and its frame work.
//
//   node tests/web/web_page_test.mjs --page build/web/apps/web --sim build/test/apps/sim/princess-sim
//        [--script tests/scripts/web_playthrough.sim] [--work DIR] [--shots DIR]
//
// Exit codes: 0 passed, 1 a difference (each says what differed), 2 a bad command line,
// 77 skipped (no playwright-core, no Chromium or no built page; the reason is printed).
import { spawn } from 'node:child_process';
import { accessSync, constants, existsSync } from 'node:fs';
import { copyFile, mkdir, mkdtemp, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer } from '../../scripts/serve-web.mjs';
import { comparedEvents, firstDifference, pictureDifference } from './lib/compare.mjs';
import { PagePlayer } from './lib/page-player.mjs';
import { PageTrace } from './lib/page-trace.mjs';
import { readPng } from './lib/png.mjs';
import { parseScript } from './lib/script.mjs';

const SKIP = 77;
const HERE = path.dirname(fileURLToPath(import.meta.url));
const SOURCE = path.resolve(HERE, '../..');
const PAGE_FILES = ['index.html', 'princess.js', 'princess.wasm', 'princess.data'];
// Both runs start the same: a fresh device in English with the simulator's default seed.
const QUERY = 'lockstep=1&lang=en&seed=1';
const FIRST_FRAME_TIMEOUT_MS = 120_000;
// The mean absolute difference per channel (0 to 255) a page screenshot may show against the
// simulator's of the same moment. The two renderers rasterise and blend on different paths
// (the simulator's software renderer, SwiftShader under WebGL here), which costs at most 0.2 on
// every screenshot of web_playthrough.sim; a particle burst drawn from other random numbers
// costs 4, a wrong scene far more.
const PICTURE_THRESHOLD = 1;
// The settings a finished spa and a chosen language leave, which a reload must keep.
const KEPT_SETTINGS = ['ENTRY', 'Makeup_Lock', 'Dressup_Lock', 'IsLocalAppLanguage',
                       'MyMultiLanguageID'];
const CHROMIUM_FLAGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                        '--disable-background-networking', '--disable-component-update',
                        '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

class Failure extends Error {}

function skip(reason) {
    console.log(`web_page: skipped: ${reason}`);
    process.exit(SKIP);
}

function readOptions(argv) {
    const options = { script: path.join(SOURCE, 'tests/scripts/web_playthrough.sim') };
    for (let i = 0; i < argv.length; ++i) {
        const argument = argv[i];
        const [key, inline] = argument.split(/=(.*)/s, 2);
        const value = inline ?? argv[++i];
        const name = { '--page': 'page', '--sim': 'sim', '--script': 'script', '--work': 'work',
                       '--shots': 'shots' }[key];
        if (!name || value === undefined) {
            console.error(`web_page: unknown option or missing value: ${argument}`);
            process.exit(2);
        }
        options[name] = value;
    }
    if (!options.page || !options.sim) {
        console.error('usage: web_page_test.mjs --page DIR --sim PRINCESS_SIM [--script FILE] [--work DIR] [--shots DIR]');
        process.exit(2);
    }
    return options;
}

function isExecutable(file) {
    try {
        accessSync(file, constants.X_OK);
        return true;
    } catch {
        return false;
    }
}

// PRINCESS_CHROMIUM, else Debian's chromium on PATH.
function findChromium() {
    const chosen = process.env.PRINCESS_CHROMIUM;
    if (chosen)
        return isExecutable(chosen) ? chosen : skip(`PRINCESS_CHROMIUM=${chosen} is not an executable`);
    for (const folder of (process.env.PATH ?? '').split(path.delimiter).filter(Boolean)) {
        for (const name of ['chromium', 'chromium-browser']) {
            const candidate = path.join(folder, name);
            if (isExecutable(candidate))
                return candidate;
        }
    }
    return skip('no chromium on PATH (apt-get install chromium, or set PRINCESS_CHROMIUM)');
}

async function loadPlaywright() {
    try {
        return (await import('playwright-core')).chromium;
    } catch {
        return skip('playwright-core is not installed (run npm ci in tests/web; scripts/setup test does)');
    }
}

function checkPage(folder) {
    const missing = PAGE_FILES.filter((file) => !existsSync(path.join(folder, file)));
    if (missing.length)
        skip(`the page is not built: ${missing.join(', ')} missing in ${folder} (scripts/setup web)`);
}

function runSimulator(sim, script, work) {
    const trace = path.join(work, 'trace.jsonl');
    const args = ['--data', path.join(work, 'data'), '--script', script, '--trace', trace,
                  '--lang', 'en', '--seed', '1'];
    return new Promise((resolve, reject) => {
        const child = spawn(sim, args, {
            cwd: work,
            stdio: ['ignore', 'ignore', 'pipe'],
            env: { ...process.env, PRINCESS_QUIET: '1', SDL_VIDEODRIVER: 'dummy',
                   SDL_AUDIODRIVER: 'dummy' },
        });
        let stderr = '';
        child.stderr.on('data', (chunk) => { stderr += chunk; });
        child.on('error', (error) => reject(new Failure(`princess-sim could not start: ${error.message}`)));
        child.on('close', async (code) => {
            if (code !== 0) {
                reject(new Failure(`princess-sim exited ${code} on ${script}: ${stderr.trim()}`));
                return;
            }
            const text = await readFile(trace, 'utf8');
            resolve(text.split('\n').filter(Boolean).map((line) => JSON.parse(line)));
        });
    });
}

// Milliseconds from navigation to window.princess (the game launched and drew its first frame).
async function openPage(page, url) {
    await page.goto(url, { waitUntil: 'commit' });
    const handle = await page.waitForFunction(
        () => typeof window.princess === 'object' && window.princess !== null && performance.now(),
        null, { polling: 5, timeout: FIRST_FRAME_TIMEOUT_MS });
    return handle.jsonValue();
}

// Makes sure every console line the page wrote so far has arrived.
async function drain(page, trace) {
    const marker = `web_page: drained ${Math.random()}`;
    const seen = trace.next((text) => text === marker, 30_000, 'console marker');
    await page.evaluate((text) => console.log(text), marker);
    await seen;
}

async function lastDumpAfterReload(page, trace, url) {
    const firstFrame = await openPage(page, url);
    const dumped = trace.next((text, event) => event?.type === 'dump', 30_000, 'dump event after the reload');
    await page.evaluate(() => window.princess.dump());
    return { dump: await dumped, firstFrame };
}

function compareTraces(simEvents, pageEvents) {
    const difference = firstDifference(comparedEvents(simEvents), comparedEvents(pageEvents));
    if (difference)
        throw new Failure(`the page's trace differs from the simulator's (scene, audio and java events):\n${difference}`);
    console.log(`web_page: traces agree: ${comparedEvents(simEvents).length} scene, audio and java events`);
}

function compareDumps(simEvents, pageEvents) {
    const simDumps = simEvents.filter((event) => event.type === 'dump');
    const pageDumps = pageEvents.filter((event) => event.type === 'dump');
    if (simDumps.length !== pageDumps.length)
        throw new Failure(`the simulator wrote ${simDumps.length} dumps, the page ${pageDumps.length}`);
    const pick = (dump) => ({ scene: dump.scene, settings: dump.settings });
    const difference = firstDifference(simDumps.map(pick), pageDumps.map(pick));
    if (difference)
        throw new Failure(`a dump's scene or settings differ:\n${difference}`);
}

async function compareScreenshots(shots, simFolder) {
    const failures = [];
    for (const { name, file } of shots) {
        const simFile = path.join(simFolder, name);
        if (!existsSync(simFile)) {
            failures.push(`${name}: the simulator wrote no screenshot`);
            continue;
        }
        const page = readPng(await readFile(file));
        const sim = readPng(await readFile(simFile));
        if (page.width !== sim.width || page.height !== sim.height) {
            failures.push(`${name}: the page's is ${page.width}x${page.height}, the simulator's ${sim.width}x${sim.height}`);
            continue;
        }
        const { perChannel, worst, farShare } = pictureDifference(sim, page);
        const figures = perChannel.map((d) => d.toFixed(2)).join(' / ');
        console.log(`web_page: screenshot ${name}: mean absolute difference r/g/b ${figures} (threshold ${PICTURE_THRESHOLD}), ${(farShare * 100).toFixed(2)} % of pixels off by more than 32`);
        if (worst >= PICTURE_THRESHOLD)
            failures.push(`${name}: the page differs from the simulator by ${worst.toFixed(2)} a channel on average (threshold ${PICTURE_THRESHOLD}); see ${file} and ${simFile}`);
    }
    if (failures.length)
        throw new Failure(`screenshots differ:\n  ${failures.join('\n  ')}`);
}

// The title's share in the script: a phone opens its share sheet on the captured picture, the
// page offers it as a download, once, the title as the simulator saved it.
async function checkSharedPicture(downloads, simFolder) {
    if (downloads.length !== 1)
        throw new Failure(`the share offered ${downloads.length} downloads, not one`);
    const [download] = downloads;
    if (download.suggestedFilename() !== 'Image_Save.png')
        throw new Failure(`the share's download is named "${download.suggestedFilename()}", not "Image_Save.png"`);
    const file = await download.path();
    if (!file)
        throw new Failure(`the share's download did not complete: ${await download.failure()}`);
    const offered = readPng(await readFile(file));
    const saved = readPng(await readFile(path.join(simFolder, 'data', 'Image_Save.png')));
    if (offered.width !== saved.width || offered.height !== saved.height)
        throw new Failure(`the shared picture is ${offered.width}x${offered.height}, the simulator's ${saved.width}x${saved.height}`);
    const { worst } = pictureDifference(saved, offered);
    console.log(`web_page: the share offered Image_Save.png, ${offered.width}x${offered.height}, mean difference ${worst.toFixed(2)} from the simulator's`);
    if (worst >= PICTURE_THRESHOLD)
        throw new Failure(`the shared picture differs from the simulator's by ${worst.toFixed(2)} a channel; see ${file}`);
}

// The browser may take the WebGL context away and give it back (a GPU reset); the game must be
// drawn again on the new one, the same picture as before. The lost event's default has to be
// cancelled for the browser ever to give it back, so a page that does not listen never gets
// the restored event and this check times out.
async function checkContextLoss(page, folder) {
    const canvas = page.locator('#game');
    await page.evaluate(() => window.princess.advance(0));
    const beforeFile = path.join(folder, 'context_before.png');
    const afterFile = path.join(folder, 'context_after.png');
    await canvas.screenshot({ path: beforeFile });
    const restored = await page.evaluate(() => new Promise((done) => {
        const element = document.getElementById('game');
        const lose = element.getContext('webgl')?.getExtension('WEBGL_lose_context');
        if (!lose) {
            done('the browser cannot lose a context on purpose');
            return;
        }
        const timer = setTimeout(() => done('the context never came back'), 10_000);
        element.addEventListener('webglcontextlost', () => setTimeout(() => lose.restoreContext(), 0),
                                 { once: true });
        element.addEventListener('webglcontextrestored', () => setTimeout(() => {
            clearTimeout(timer);
            done('');
        }, 0), { once: true });
        lose.loseContext();
    }));
    if (restored)
        throw new Failure(`a lost WebGL context: ${restored}`);
    await canvas.screenshot({ path: afterFile });
    const { worst } = pictureDifference(readPng(await readFile(beforeFile)), readPng(await readFile(afterFile)));
    console.log(`web_page: a lost WebGL context came back and the game was drawn again (mean difference ${worst.toFixed(2)})`);
    if (worst >= PICTURE_THRESHOLD)
        throw new Failure(`after a lost WebGL context came back the picture differs by ${worst.toFixed(2)} a channel; see ${beforeFile} and ${afterFile}`);
}

function checkKeptSettings(simEvents, reloaded) {
    const simDumps = simEvents.filter((event) => event.type === 'dump');
    const expected = simDumps.at(-1)?.settings ?? {};
    const got = reloaded.settings ?? {};
    const lost = [];
    for (const key of KEPT_SETTINGS) {
        if (!(key in expected) || !expected[key])
            throw new Failure(`the script leaves no ${key} in the simulator's last dump: it must finish the spa and choose a language`);
        if (!Object.is(got[key], expected[key]))
            lost.push(`${key}: ${JSON.stringify(got[key])} after the reload, ${JSON.stringify(expected[key])} before`);
    }
    if (lost.length)
        throw new Failure(`settings lost in the reload:\n  ${lost.join('\n  ')}`);
    console.log(`web_page: settings kept across the reload: ${KEPT_SETTINGS.map((k) => `${k}=${JSON.stringify(got[k])}`).join(' ')}`);
}

async function printSizes(folder) {
    const sizes = [];
    for (const file of ['princess.wasm', 'princess.js', 'princess.data', 'index.html', 'page.js']) {
        if (!existsSync(path.join(folder, file)))
            continue;
        const { size } = await stat(path.join(folder, file));
        sizes.push(`${file} ${(size / 1024).toFixed(0)} KiB`);
    }
    console.log(`web_page: page size: ${sizes.join(', ')}`);
}

const SCENE_NAMES = { SplashActivity: 'the splash', WelCome_Scene: 'the title',
                      LevelScreen: 'the level screen', HelloWorld: 'the spa',
                      Play_MakeUp: 'the makeup', Play_DressUp: 'the dress-up' };

function printFrameWork(frameWork) {
    for (const [scene, { frames, milliseconds }] of frameWork) {
        const where = SCENE_NAMES[scene] ? `${SCENE_NAMES[scene]} (${scene})` : scene;
        console.log(`web_page: frame work on ${where}: ${(milliseconds / frames).toFixed(2)} ms a frame (mean of advance(60) / 60 over ${frames / 60} s)`);
    }
}

// What the page wrote, for whoever looks into a failure.
async function keepPageTrace(trace, folder) {
    await writeFile(path.join(folder, 'trace.jsonl'),
                    trace.events.map((event) => `${JSON.stringify(event)}\n`).join(''));
    await writeFile(path.join(folder, 'console.txt'), trace.lines.map((line) => `${line}\n`).join(''));
}

async function main() {
    const options = readOptions(process.argv.slice(2));
    const chromium = await loadPlaywright();
    const executablePath = findChromium();
    checkPage(options.page);
    if (!isExecutable(options.sim))
        throw new Failure(`no simulator at ${options.sim}`);
    const commands = parseScript(await readFile(options.script, 'utf8'));

    const work = options.work ? path.resolve(options.work) : await mkdtemp(path.join(tmpdir(), 'web-page-'));
    const simFolder = path.join(work, 'sim');
    const pageFolder = path.join(work, 'page');
    const profile = path.join(work, 'profile');
    // Every run starts from a fresh device in both: no settings, no browser profile.
    for (const folder of [simFolder, pageFolder, profile]) {
        await rm(folder, { recursive: true, force: true });
        await mkdir(folder, { recursive: true });
    }

    const simEvents = await runSimulator(path.resolve(options.sim), path.resolve(options.script), simFolder);
    await printSizes(options.page);

    const served = await startServer(options.page, 0);
    const url = `${served.url}index.html?${QUERY}`;
    const context = await chromium.launchPersistentContext(profile, {
        executablePath,
        headless: true,
        args: CHROMIUM_FLAGS,
        viewport: { width: 768, height: 1024 },
        deviceScaleFactor: 1,
    });
    try {
        const page = context.pages()[0] ?? await context.newPage();
        const trace = new PageTrace();
        trace.follow(page);
        const firstFrame = await openPage(page, url);
        console.log(`web_page: first frame ${firstFrame.toFixed(0)} ms after navigation`);

        const downloads = [];
        page.on('download', (download) => downloads.push(download));
        const player = new PagePlayer(page, trace, pageFolder);
        await player.play(commands);
        await drain(page, trace);
        for (const note of player.skipped)
            console.log(`web_page: ${note}`);
        printFrameWork(player.frameWork);

        // Every check runs and reports; one difference does not hide the others.
        const failures = [];
        const check = async (run) => {
            try {
                await run();
            } catch (error) {
                if (!(error instanceof Failure))
                    throw error;
                failures.push(error.message);
            }
        };
        await check(() => compareTraces(simEvents, trace.events));
        await check(() => compareDumps(simEvents, trace.events));
        await check(() => compareScreenshots(player.screenshots, simFolder));
        await check(() => checkSharedPicture(downloads, simFolder));
        if (options.shots) {
            await mkdir(options.shots, { recursive: true });
            for (const { name, file } of player.screenshots)
                await copyFile(file, path.join(options.shots, path.basename(name)));
        }

        // After the comparisons: the game hears it is back in the foreground, which the
        // simulator's script never says.
        await check(() => checkContextLoss(page, pageFolder));

        const reloaded = await lastDumpAfterReload(page, trace, url);
        console.log(`web_page: first frame after the reload ${reloaded.firstFrame.toFixed(0)} ms after navigation`);
        await check(() => checkKeptSettings(simEvents, reloaded.dump));
        await keepPageTrace(trace, pageFolder);
        const thrown = trace.lines.filter((line) => line.startsWith('page error:'));
        if (thrown.length)
            failures.push(`the page threw:\n  ${thrown.join('\n  ')}`);
        if (failures.length)
            throw new Failure(`${failures.length} check(s) failed (work folder ${work}):\n${failures.join('\n')}`);
    } finally {
        await context.close();
        served.server.close();
    }
    if (!options.work)
        await rm(work, { recursive: true, force: true });
    console.log('web_page: passed');
}

main().catch((error) => {
    console.error(`web_page: FAILED: ${error instanceof Failure ? error.message : error.stack}`);
    process.exit(1);
});
