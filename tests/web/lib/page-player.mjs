// Plays simulator script commands in the page with real input: the mouse for touches, the
// keyboard for the back key, the page's window.princess for time and the Java side.
import path from 'node:path';

const FRAMES_A_CHUNK = 60; // time is stepped and measured in seconds of frames
const SAME_POINT = 1e-3;   // design units

export class PlayError extends Error {
    constructor(command, message) {
        super(`script:${command.line}: ${command.kind}: ${message}`);
    }
}

export class PagePlayer {
    // trace: the PageTrace collecting the page's console events; shots: the folder where
    // screenshots of the canvas go; fingers: 'mouse' (every touch command) or 'touch' (a touch
    // screen's taps, the only gesture its API makes in one go).
    constructor(page, trace, shots, { fingers = 'mouse' } = {}) {
        this.page = page;
        this.fingers = fingers;
        this.trace = trace;
        this.shots = shots;
        this.pressed = false;
        this.at = null;             // the pointer, in design units
        this.frameWork = new Map(); // scene -> { frames, milliseconds }
        this.screenshots = [];      // { name, file }
        this.skipped = [];          // messages of commands the page could not follow
    }

    async play(commands) {
        for (const command of commands)
            await this.run(command);
    }

    async run(command) {
        switch (command.kind) {
        case 'launch':
            return; // the page launched the game when it loaded
        case 'wait':
        case 'frames':
            return this.advance(command.frames);
        case 'down':
        case 'move':
        case 'up':
        case 'tap':
        case 'drag':
            return this.touch(command);
        case 'back':
            return this.page.keyboard.press('Escape');
        case 'background':
            return this.page.evaluate(() => window.princess.background());
        case 'foreground':
            return this.page.evaluate(() => window.princess.foreground());
        case 'java':
            return this.page.evaluate(([m, a]) => window.princess.java(m, a),
                                      [command.name, command.argument]);
        case 'dump':
            return this.page.evaluate(() => window.princess.dump());
        case 'screenshot':
            return this.screenshot(command.name);
        default:
            throw new PlayError(command, 'not a command the page can play');
        }
    }

    // Steps in chunks of a second, timing each in the page for the frame-work figures.
    async advance(frames) {
        for (let left = frames; left > 0; left -= FRAMES_A_CHUNK) {
            const n = Math.min(left, FRAMES_A_CHUNK);
            const milliseconds = await this.page.evaluate((count) => {
                const start = performance.now();
                window.princess.advance(count);
                return performance.now() - start;
            }, n);
            if (n === FRAMES_A_CHUNK) {
                // The page's console lines of the chunk arrive before its result: the scene
                // the chunk ended in.
                const scene = this.trace.currentScene();
                const work = this.frameWork.get(scene) ?? { frames: 0, milliseconds: 0 };
                work.frames += n;
                work.milliseconds += milliseconds;
                this.frameWork.set(scene, work);
            }
        }
    }

    // Design point of a script point, or null with a note when no node has the name (the
    // simulator skips the command then too).
    async resolve(command, point) {
        if (!point.name)
            return { x: point.x, y: point.y };
        const centre = await this.page.evaluate((name) => window.princess.centreOf(name), point.name);
        if (!centre) {
            this.skipped.push(`script:${command.line}: no node named '${point.name}' in the page's running scene; ${command.kind} skipped`);
            return null;
        }
        return centre;
    }

    async client(point) {
        return this.page.evaluate(([x, y]) => window.princess.designToClient(x, y),
                                  [point.x, point.y]);
    }

    async touch(command) {
        const points = [];
        for (const point of command.points) {
            const resolved = await this.resolve(command, point);
            if (!resolved)
                return;
            points.push(resolved);
        }
        const [first, last] = points;
        if (this.fingers === 'touch') {
            if (command.kind !== 'tap')
                throw new PlayError(command, 'a touch screen here only taps');
            const client = await this.client(first);
            return this.page.touchscreen.tap(client.x, client.y);
        }
        switch (command.kind) {
        case 'down':
            return this.down(command, first);
        case 'move':
            return this.move(command, first);
        case 'up':
            return this.up(command, first);
        case 'tap':
            await this.down(command, first);
            return this.up(command, first);
        case 'drag':
            await this.down(command, first);
            for (let i = 1; i <= command.frames; ++i) {
                const f = i / command.frames;
                await this.move(command, { x: first.x + (last.x - first.x) * f,
                                           y: first.y + (last.y - first.y) * f });
            }
            return this.up(command, last);
        }
    }

    // A button that is up moves the pointer without a touch, so the press lands where asked.
    async down(command, point) {
        if (this.pressed)
            throw new PlayError(command, 'the finger is already down; a mouse has one button to press');
        const client = await this.client(point);
        await this.page.mouse.move(client.x, client.y);
        await this.page.mouse.down();
        this.pressed = true;
        this.at = point;
    }

    async move(command, point) {
        if (!this.pressed)
            throw new PlayError(command, 'no finger is down; a mouse moving with no button held touches nothing');
        const client = await this.client(point);
        await this.page.mouse.move(client.x, client.y);
        this.at = point;
    }

    // A mouse lifts where it is: an up elsewhere would need a move first, one touch more than
    // the simulator has.
    async up(command, point) {
        if (!this.pressed)
            throw new PlayError(command, 'no finger is down to lift');
        if (Math.abs(point.x - this.at.x) > SAME_POINT || Math.abs(point.y - this.at.y) > SAME_POINT)
            throw new PlayError(command, `the finger is at (${this.at.x}, ${this.at.y}), not at (${point.x}, ${point.y}); move there first`);
        await this.page.mouse.up();
        this.pressed = false;
    }

    async screenshot(name) {
        const file = path.join(this.shots, path.basename(name));
        await this.page.locator('#game').screenshot({ path: file });
        this.screenshots.push({ name, file });
    }
}
