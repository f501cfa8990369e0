#!/usr/bin/env node
// The game in the web page against the simulator. Plays a simulator script in the page under
// headless Chromium with real mouse and keyboard input, runs princess-sim on the same script,
// and checks that both give the same scene, audio and java events, that the page's screenshots
// match the simulator's, and that the settings the game wrote survive a reload. Prints the
// page's size, its time to the first frame and its frame work.
//
//   node tests/web/web_page_test.mjs --page build/web/apps/web/site --sim build/test/apps/sim/princess-sim
//        [--script tests/scripts/web_playthrough.sim] [--work DIR] [--shots DIR]
//
// It also holds the page to what a phone and a second visit need: the canvas keeps as many
// pixels as it is shown with through a resize, an upright phone is filled as the device build
// fills it, the server answers nothing but the page's own files, a second visit downloads
// nothing, the page plays with the network cut, and a pointer whose capture throws is still
// the game's.
//
// Exit codes: 0 passed, 1 a difference (each says what differed), 2 a bad command line,
// 77 skipped (no playwright-core, no Chromium or no built page; the reason is printed).
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { copyFile, cp, mkdir, mkdtemp, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer } from '../../scripts/serve-web.mjs';
import { comparedEvents, firstDifference, pictureDifference, scaledDown } from './lib/compare.mjs';
import { PagePlayer } from './lib/page-player.mjs';
import { PageTrace } from './lib/page-trace.mjs';
import { readPng } from './lib/png.mjs';
import { ServedLog } from './lib/served-log.mjs';
import { parseScript } from './lib/script.mjs';
import { browserTest, CHROMIUM_FLAGS, isExecutable } from './lib/browser.mjs';

const { skip, findChromium, loadPlaywright, drain } = browserTest('web_page');

const HERE = path.dirname(fileURLToPath(import.meta.url));
const SOURCE = path.resolve(HERE, '../..');
const PAGE_FILES = ['index.html', 'page.js', 'princess.js', 'princess.wasm', 'princess.data',
                    'manifest.webmanifest', 'service-worker.js', 'icon-192.png', 'icon-512.png'];
// What the build leaves beside the page and the server must never hand out.
const BUILD_FILES = ['Makefile', 'CMakeFiles/', 'cmake_install.cmake', 'CMakeCache.txt',
                     'CMakeFiles/princess_web.dir/link.txt'];
// An upright phone: its screen in CSS pixels and its pixel ratio.
const PHONE = { width: 390, height: 844, scale: 3 };
// A resized window's canvas against the picture before, scaled down by the test: drawing at the
// smaller size and scaling down differ at edges only (about 1.5 a channel here); a picture left
// at its old size in a corner of the new buffer differs by 40 and more.
const RESIZED_THRESHOLD = 4;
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

class Failure extends Error {}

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

// PRINCESS_CHROMIUM, else Debian's chromium on PATH.
function checkPage(folder) {
    const missing = PAGE_FILES.filter((file) => !existsSync(path.join(folder, file)));
    if (missing.length)
        skip(`the page is not built: ${missing.join(', ')} missing in ${folder} (scripts/setup web)`);
}

function runSimulator(sim, script, work, extra = []) {
    const trace = path.join(work, 'trace.jsonl');
    const args = ['--data', path.join(work, 'data'), '--script', script, '--trace', trace,
                  '--lang', 'en', '--seed', '1', ...extra];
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
    // The capture is the title as it looks: opaque everywhere.
    let translucent = 0;
    for (let i = 3; i < offered.rgba.length; i += 4)
        translucent += offered.rgba[i] !== 255;
    if (translucent)
        throw new Failure(`the shared picture has ${translucent} pixels that are not opaque; see ${file}`);
    const { worst } = pictureDifference(saved, offered);
    console.log(`web_page: the share offered Image_Save.png (opaque), ${offered.width}x${offered.height}, mean difference ${worst.toFixed(2)} from the simulator's`);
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

// One console line a Java call: the call's own trace event, and no note or copy of it besides.
function checkOneLineAJavaCall(trace) {
    const calls = trace.events.filter((event) => event.type === 'java');
    if (!calls.length)
        throw new Failure('the page made no Java call to count the console lines of');
    const lines = [...trace.events.map((event) => JSON.stringify(event)), ...trace.lines];
    const methods = new Set(calls.map((event) => event.method));
    const extra = [];
    for (const method of methods) {
        const said = lines.filter((line) => line.includes(method)).length;
        const made = calls.filter((event) => event.method === method).length;
        if (said !== made)
            extra.push(`${method}: ${made} calls, ${said} console lines naming it`);
    }
    if (extra.length)
        throw new Failure(`Java calls write more than one console line each:\n  ${extra.join('\n  ')}`);
    console.log(`web_page: ${calls.length} Java calls, one console line each`);
}

// The server hands out the page's own files and nothing of the build around them.
async function checkOnlyThePageIsServed(url) {
    const leaks = [];
    for (const name of BUILD_FILES) {
        const response = await fetch(url + name);
        await response.arrayBuffer();
        if (response.status !== 404)
            leaks.push(`${name} answered ${response.status}`);
    }
    if (leaks.length)
        throw new Failure(`the server hands out the build folder:\n  ${leaks.join('\n  ')}`);
    console.log(`web_page: the build folder's own files answer 404 (${BUILD_FILES.join(', ')})`);
}

async function canvasPixels(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById('game');
        const box = canvas.getBoundingClientRect();
        return { width: canvas.width, height: canvas.height, shownWidth: box.width,
                 shownHeight: box.height, left: box.left, top: box.top,
                 ratio: window.devicePixelRatio };
    });
}

// Waits until the canvas is shown at the 3:4 fit of the viewport and has as many pixels as it is
// shown with, times the pixel ratio (or until 10 s have gone: the caller then sees the misfit).
async function waitForCanvasToFit(page, viewport) {
    const width = Math.floor(Math.min(viewport.width, viewport.height * 3 / 4));
    await page.waitForFunction((shown) => {
        const canvas = document.getElementById('game');
        const box = canvas.getBoundingClientRect();
        const ratio = window.devicePixelRatio;
        return box.width === shown && canvas.width === Math.round(box.width * ratio) &&
            canvas.height === Math.round(box.height * ratio);
    }, width, { polling: 5, timeout: 10_000 }).catch(() => {});
    return canvasPixels(page);
}

function fitsItsPixels(size) {
    return size.width === Math.round(size.shownWidth * size.ratio) &&
        size.height === Math.round(size.shownHeight * size.ratio);
}

// A smaller window: the canvas gets the pixels it is now shown with and the game is drawn across
// all of them (the picture before, scaled down); back to the first size, the first picture.
async function checkResize(page, folder) {
    const canvas = page.locator('#game');
    const first = await page.viewportSize();
    const beforeFile = path.join(folder, 'resize_before.png');
    await page.evaluate(() => window.princess.advance(0));
    await canvas.screenshot({ path: beforeFile });
    const before = readPng(await readFile(beforeFile));
    const failures = [];
    for (const viewport of [{ width: 500, height: 700 }, first]) {
        await page.setViewportSize(viewport);
        const size = await waitForCanvasToFit(page, viewport);
        if (!fitsItsPixels(size)) {
            failures.push(`at ${viewport.width}x${viewport.height} the canvas has ${size.width}x${size.height} pixels, shown at ${size.shownWidth}x${size.shownHeight}`);
            continue;
        }
        const file = path.join(folder, `resize_${viewport.width}x${viewport.height}.png`);
        await canvas.screenshot({ path: file });
        const after = readPng(await readFile(file));
        const expected = scaledDown(before, after.width, after.height);
        const { worst } = pictureDifference(expected, after);
        console.log(`web_page: resized to ${viewport.width}x${viewport.height}: the canvas has ${size.width}x${size.height} pixels, mean difference ${worst.toFixed(2)} from the picture before, scaled (threshold ${RESIZED_THRESHOLD})`);
        if (worst >= RESIZED_THRESHOLD)
            failures.push(`at ${viewport.width}x${viewport.height} the picture differs by ${worst.toFixed(2)} a channel from the one before; see ${file}`);
    }
    if (failures.length)
        throw new Failure(`a resized canvas:\n  ${failures.join('\n  ')}`);
}

// A pointer whose capture throws is still handed to the game, and let go where it lifts, off the
// canvas: the next tap works. The level screen's back button leads to the title.
async function checkThrowingCapture(page, trace) {
    const first = await page.viewportSize();
    const wider = { width: first.width + 232, height: first.height };
    await page.setViewportSize(wider);
    await waitForCanvasToFit(page, wider);
    await page.evaluate(() => {
        HTMLCanvasElement.prototype.setPointerCapture = () => {
            throw new DOMException('no such pointer', 'NotFoundError');
        };
    });
    try {
        const at = (x, y) => page.evaluate(([px, py]) => window.princess.designToClient(px, py), [x, y]);
        const start = await at(384, 600);
        const box = await canvasPixels(page);
        await page.mouse.move(start.x, start.y);
        await page.mouse.down();
        await page.mouse.move(box.left / 2, start.y);
        await page.mouse.up();
        const back = await page.evaluate(() => window.princess.centreOf('img_Back'));
        if (!back)
            throw new Failure('the capture check wants the level screen, with img_Back');
        const title = trace.next((text, event) => event?.type === 'scene' && event.scene === 'WelCome_Scene',
                                 30_000, 'title after a tap on the back button');
        const client = await at(back.x, back.y);
        await page.mouse.move(client.x, client.y);
        await page.mouse.down();
        await page.mouse.up();
        await page.evaluate(() => window.princess.advance(60));
        await title.catch(() => {
            throw new Failure('after a pointer whose capture threw, the next tap never reached the game');
        });
        console.log('web_page: a pointer whose capture threw was still the game\'s, and the next tap worked');
    } finally {
        await page.setViewportSize(first);
        await waitForCanvasToFit(page, first);
    }
}

// The worker keeps the page once it has started; a visit after that comes from it.
async function waitForServiceWorker(page) {
    const state = await page.evaluate(async () => {
        if (!('serviceWorker' in navigator))
            return 'no service workers in this browser';
        const registration = await Promise.race([
            navigator.serviceWorker.ready,
            new Promise((done) => setTimeout(() => done(null), 30_000))]);
        if (!registration?.active)
            return 'no service worker became active';
        const names = await caches.keys();
        return names.some((name) => name.startsWith('princess-')) ? '' : `no cache of the page (${names})`;
    });
    if (state)
        throw new Failure(`the page is not kept for offline play: ${state}`);
}

function checkSecondVisit(visit) {
    const sent = visit.answers.filter((answer) => answer.bytes > 0);
    console.log(`web_page: second visit: ${visit.answers.length} requests reached the server (${visit.answers.filter((a) => a.status === 304).length} of them 304), ${visit.bytes} bytes downloaded`);
    if (sent.length)
        throw new Failure(`a second visit downloaded again:\n  ${sent.map((a) => `${a.path} ${a.status} ${a.bytes} bytes`).join('\n  ')}`);
}

// With the network cut after a visit, a reload still starts the game and plays to the level
// screen from the splash.
async function checkOffline(context, page, trace, url, folder) {
    await context.setOffline(true);
    try {
        const mark = trace.events.length;
        try {
            await openPage(page, url);
        } catch (error) {
            throw new Failure(`offline, the page did not load again: ${error.message.split('\n')[0]}`);
        }
        const player = new PagePlayer(page, trace, folder);
        await player.play(parseScript('wait 1\ntap @img_Play\nwait 3\ntap @img_PlayButton\nwait 3\n'));
        await drain(page, trace);
        const scenes = trace.events.slice(mark).filter((event) => event.type === 'scene').map((event) => event.scene);
        if (!scenes.includes('LevelScreen'))
            throw new Failure(`offline, the reloaded page went through ${scenes.join(', ') || 'no scene'}, never the level screen`);
        console.log(`web_page: offline, a reload played ${scenes.join(' -> ')}`);
    } finally {
        await context.setOffline(false);
    }
}

// A new build served where the old one was: its worker keeps the new build in a cache of its own
// and the old cache goes, so the page never starts from a mix of two builds. The new build here
// is the old one with another page script (and so another hash in the worker).
async function checkNewBuildReplacesTheCache(chromium, executablePath, folder, work) {
    const copy = path.join(work, 'rebuilt-site');
    await rm(copy, { recursive: true, force: true });
    await cp(folder, copy, { recursive: true });
    const served = await startServer(copy, 0);
    const context = await chromium.launchPersistentContext(path.join(work, 'rebuilt-profile'), {
        executablePath, headless: true, args: CHROMIUM_FLAGS, viewport: { width: 768, height: 1024 },
    });
    try {
        const page = context.pages()[0] ?? await context.newPage();
        await openPage(page, `${served.url}index.html?${QUERY}`);
        await waitForServiceWorker(page);
        const caches = () => page.evaluate(() => caches.keys());
        const [before] = await caches();
        const worker = path.join(copy, 'service-worker.js');
        const text = await readFile(worker, 'utf8');
        const hash = /CACHE_PREFIX \+ '([0-9a-f]+)'/.exec(text)?.[1];
        if (!hash)
            throw new Failure('service-worker.js names no build hash');
        await writeFile(path.join(copy, 'page.js'), `${await readFile(path.join(copy, 'page.js'), 'utf8')}\n// rebuilt\n`);
        await writeFile(worker, text.replace(hash, 'feedfacefeedface'));
        const after = await page.evaluate(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            await registration.update();
            const waitFor = async (test) => {
                for (let i = 0; i < 300 && !(await test()); ++i)
                    await new Promise((done) => setTimeout(done, 50));
            };
            await waitFor(async () => {
                const names = await caches.keys();
                return names.length === 1 && names[0] === 'princess-feedfacefeedface';
            });
            const names = await caches.keys();
            const cache = await caches.open('princess-feedfacefeedface');
            const script = await cache.match('page.js');
            return { names, rebuilt: script ? (await script.text()).endsWith('// rebuilt\n') : false };
        });
        if (after.names.length !== 1 || after.names[0] !== 'princess-feedfacefeedface' || !after.rebuilt)
            throw new Failure(`a new build did not replace the kept one: caches ${JSON.stringify(after.names)} (before: ${before}), the new page script kept: ${after.rebuilt}`);
        console.log(`web_page: a new build replaced the kept one whole: ${before} -> ${after.names[0]}`);
    } finally {
        await context.close();
        served.server.close();
    }
}

// An upright phone: the canvas fills its screen at the screen's pixels and the game is drawn as
// the device build draws on a screen of that size (the simulator's frame), and a finger's taps
// land where they are drawn.
async function checkPhone(chromium, executablePath, baseUrl, sim, work) {
    const folder = path.join(work, 'phone');
    await rm(folder, { recursive: true, force: true });
    await mkdir(path.join(folder, 'sim'), { recursive: true });
    const script = path.join(folder, 'phone.sim');
    const text = 'launch\nwait 1\nscreenshot phone_splash.png\ntap @img_Play\nwait 3\nscreenshot phone_title.png\n';
    await writeFile(script, text);
    const frame = `${PHONE.width * PHONE.scale}x${PHONE.height * PHONE.scale}`;
    const simEvents = await runSimulator(sim, script, path.join(folder, 'sim'), ['--frame', frame]);
    const context = await chromium.launchPersistentContext(path.join(folder, 'profile'), {
        executablePath, headless: true, args: CHROMIUM_FLAGS,
        viewport: { width: PHONE.width, height: PHONE.height }, deviceScaleFactor: PHONE.scale,
        isMobile: true, hasTouch: true,
    });
    try {
        const page = context.pages()[0] ?? await context.newPage();
        const trace = new PageTrace();
        trace.follow(page);
        await openPage(page, `${baseUrl}index.html?${QUERY}`);
        const size = await canvasPixels(page);
        const expected = { left: 0, top: 0, shownWidth: PHONE.width, shownHeight: PHONE.height,
                           width: PHONE.width * PHONE.scale, height: PHONE.height * PHONE.scale };
        const wrong = Object.entries(expected).filter(([key, value]) => size[key] !== value);
        if (wrong.length)
            throw new Failure(`on an upright phone the canvas is ${JSON.stringify(size)}, not ${JSON.stringify(expected)}`);
        const player = new PagePlayer(page, trace, folder, { fingers: 'touch' });
        await player.play(parseScript(text));
        await drain(page, trace);
        compareTraces(simEvents, trace.events);
        await compareScreenshots(player.screenshots, path.join(folder, 'sim'));
        console.log(`web_page: an upright phone (${PHONE.width}x${PHONE.height}, ratio ${PHONE.scale}) is filled: ${size.width}x${size.height} pixels, drawn as the simulator draws a ${frame} screen`);
    } finally {
        await context.close();
    }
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
    const servedLog = new ServedLog(served.server);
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
        await check(() => checkOneLineAJavaCall(trace));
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
        await check(() => checkResize(page, pageFolder));
        await check(() => checkThrowingCapture(page, trace));
        await check(() => checkOnlyThePageIsServed(served.url));
        const firstVisit = servedLog.since(0);
        console.log(`web_page: first visit: ${firstVisit.answers.length} requests, ${firstVisit.bytes} bytes downloaded`);

        await check(() => waitForServiceWorker(page));
        const secondVisit = servedLog.mark();
        const reloaded = await lastDumpAfterReload(page, trace, url);
        console.log(`web_page: first frame after the reload ${reloaded.firstFrame.toFixed(0)} ms after navigation`);
        await check(() => checkSecondVisit(servedLog.since(secondVisit)));
        await check(() => checkKeptSettings(simEvents, reloaded.dump));
        await check(() => checkOffline(context, page, trace, url, pageFolder));
        await check(() => checkPhone(chromium, executablePath, served.url, path.resolve(options.sim), work));
        await check(() => checkNewBuildReplacesTheCache(chromium, executablePath, options.page, work));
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
