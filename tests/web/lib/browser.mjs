// What every browser test of the page needs: Debian's Chromium found on PATH (or named by
// PRINCESS_CHROMIUM), playwright-core to drive it, the flags a closed network and a headless
// machine want, and a way to know the page's console has caught up.
import { accessSync, constants } from 'node:fs';
import path from 'node:path';

// CTest's code for a test that skipped, with its reason.
export const SKIP = 77;

export const CHROMIUM_FLAGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                               '--disable-background-networking', '--disable-component-update',
                               '--disable-sync', '--use-angle=swiftshader',
                               '--enable-unsafe-swiftshader'];

export function isExecutable(file) {
    try {
        accessSync(file, constants.X_OK);
        return true;
    } catch {
        return false;
    }
}

// The helpers of one test, each saying its name in what it prints.
export function browserTest(name) {
    const skip = (reason) => {
        console.log(`${name}: skipped: ${reason}`);
        process.exit(SKIP);
    };
    const findChromium = () => {
        const chosen = process.env.PRINCESS_CHROMIUM;
        if (chosen)
            return isExecutable(chosen) ? chosen
                                        : skip(`PRINCESS_CHROMIUM=${chosen} is not an executable`);
        for (const folder of (process.env.PATH ?? '').split(path.delimiter).filter(Boolean)) {
            for (const program of ['chromium', 'chromium-browser']) {
                const candidate = path.join(folder, program);
                if (isExecutable(candidate))
                    return candidate;
            }
        }
        return skip('no chromium on PATH (apt-get install chromium, or set PRINCESS_CHROMIUM)');
    };
    const loadPlaywright = async () => {
        try {
            return (await import('playwright-core')).chromium;
        } catch {
            return skip('playwright-core is not installed (run npm ci in tests/web; scripts/setup test does)');
        }
    };
    // Resolves once every console line the page wrote so far has reached the trace.
    const drain = async (page, trace) => {
        const marker = `${name}: drained ${Math.random()}`;
        const seen = trace.next((text) => text === marker, 30_000, 'console marker');
        await page.evaluate((text) => console.log(text), marker);
        await seen;
    };
    return { skip, findChromium, loadPlaywright, drain };
}
