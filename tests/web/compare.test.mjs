// What the browser test compares: traces event for event, pictures channel by channel.
//   node --test tests/web/compare.test.mjs
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { comparedEvents, firstDifference, pictureDifference } from './lib/compare.mjs';

const scene = (frame, name) => ({ t: frame / 60, frame, type: 'scene', scene: name });
const effect = (frame, file) => ({ t: frame / 60, frame, type: 'audio', op: 'playEffect', file });

describe('firstDifference', () => {
    const run = [scene(1, 'SplashActivity'), effect(40, 'click.mp3'), scene(62, 'WelCome_Scene')];

    test('agrees on equal traces, whatever order the keys came in', () => {
        const reordered = run.map((event) => Object.fromEntries(Object.entries(event).reverse()));
        assert.equal(firstDifference(run, reordered), null);
    });

    const faults = [
        ['a frame late', [run[0], { ...run[1], frame: 41, t: 41 / 60 }, run[2]], /event 2 .*\n.*both.*SplashActivity[\s\S]*simulator : .*"frame":40[\s\S]*page {6}: .*"frame":41/],
        ['a time that is not whole frames', [{ ...run[0], t: Math.fround(1 / 60) }, ...run.slice(1)], /event 1[\s\S]*only t differs, by .* s: t must be exactly frame \/ 60/],
        ['another file', [run[0], effect(40, 'chime.mp3'), run[2]], /event 2[\s\S]*chime\.mp3/],
        ['an event missing at the end', run.slice(0, 2), /event 3 .*simulator has 3, page 2[\s\S]*page {6}: \(nothing: the trace ends here\)/],
        ['an event more', [...run, scene(90, 'LevelScreen')], /event 4[\s\S]*simulator : \(nothing[\s\S]*LevelScreen/],
    ];
    for (const [what, page, message] of faults) {
        test(`names ${what}`, () => {
            assert.match(firstDifference(run, page) ?? 'no difference found', message);
        });
    }

    test('compares scene, audio and java events only', () => {
        const withOthers = [{ type: 'log', text: 'x' }, ...run, { type: 'dump' },
                            { type: 'java', method: 'hideMore', args: [] }, { type: 'settings' }];
        assert.deepEqual(comparedEvents(withOthers).map((event) => event.type),
                         ['scene', 'audio', 'scene', 'java']);
    });
});

describe('pictureDifference', () => {
    const picture = (pixels) => ({ width: pixels.length / 4, height: 1, rgba: Buffer.from(pixels) });

    test('is zero for equal pictures and ignores alpha', () => {
        const a = picture([10, 20, 30, 255, 1, 2, 3, 0]);
        const b = picture([10, 20, 30, 0, 1, 2, 3, 255]);
        assert.deepEqual(pictureDifference(a, b), { perChannel: [0, 0, 0], worst: 0, farShare: 0 });
    });

    test('averages each channel over every pixel and counts pixels far off', () => {
        const a = picture([0, 0, 0, 255, 100, 100, 100, 255]);
        const b = picture([4, 0, 0, 255, 100, 100, 200, 255]);
        const { perChannel, worst, farShare } = pictureDifference(a, b);
        assert.deepEqual(perChannel, [2, 0, 50]);
        assert.equal(worst, 50);
        assert.equal(farShare, 0.5);
    });

    test('refuses pictures of two sizes', () => {
        assert.throws(() => pictureDifference(picture([0, 0, 0, 0]), picture([0, 0, 0, 0, 0, 0, 0, 0])),
                      /differ in size: 1x1 and 2x1/);
    });
});
