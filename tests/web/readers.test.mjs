// The browser test's own readers: simulator scripts as princess-sim reads them, and the PNG
// files both sides write.
//   node --test tests/web/readers.test.mjs
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';
import { describe, test } from 'node:test';

import { readPng } from './lib/png.mjs';
import { parseScript } from './lib/script.mjs';

const SCRIPTS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../scripts');

describe('parseScript', () => {
    const cases = [
        ['wait 1', { kind: 'wait', frames: 60 }],
        ['wait 0.3', { kind: 'wait', frames: 18 }],
        ['wait 2.2 # the prompt', { kind: 'wait', frames: 132 }],
        ['frames 7', { kind: 'frames', frames: 7 }],
        ['tap @thumb_Hair[2]', { kind: 'tap', points: [{ name: 'thumb_Hair[2]' }] }],
        ['  move 271 860  ', { kind: 'move', points: [{ x: 271, y: 860 }] }],
        ['up -1.5 2e2', { kind: 'up', points: [{ x: -1.5, y: 200 }] }],
        ['drag 10 20 @img_Puff', { kind: 'drag', frames: 10, points: [{ x: 10, y: 20 }, { name: 'img_Puff' }] }],
        ['drag @a @b 3', { kind: 'drag', frames: 3, points: [{ name: 'a' }, { name: 'b' }] }],
        ['java ScaleMyView 89', { kind: 'java', name: 'ScaleMyView', argument: '89' }],
        ['java saveShareCallback', { kind: 'java', name: 'saveShareCallback', argument: '' }],
        ['screenshot my shot.png', { kind: 'screenshot', name: 'my shot.png' }],
        ['back', { kind: 'back' }],
    ];
    for (const [line, expected] of cases) {
        test(line.trim(), () => {
            const [command] = parseScript(`# a comment\n\n${line}\n`);
            assert.equal(command.line, 3);
            for (const [key, value] of Object.entries(expected))
                assert.deepEqual(command[key], value, key);
        });
    }

    const mistakes = [
        ['jump 1', /script:2: unknown command 'jump'/],
        ['wait', /script:2: wrong number of arguments for wait/],
        ['wait -1', /script:2: bad number '-1' for wait/],
        ['frames 1.5', /script:2: bad number '1.5' for frames/],
        ['tap 10', /script:2: wrong number of arguments for tap/],
        ['tap 10 x', /script:2: bad number 'x' for tap/],
        ['tap @', /script:2: '@' needs a node name/],
        ['tap 1 2 3', /script:2: wrong number of arguments for tap/],
        ['drag 1 2 3 4 0', /script:2: bad number/],
        ['back now', /script:2: wrong number of arguments for back/],
        ['screenshot', /script:2: wrong number of arguments for screenshot/],
    ];
    for (const [line, message] of mistakes) {
        test(`refuses '${line}'`, () => {
            assert.throws(() => parseScript(`launch\n${line}\n`), message);
        });
    }

    test('reads every script the simulator reads, and stops where it stops', () => {
        for (const file of readdirSync(SCRIPTS).filter((name) => name.endsWith('.sim'))) {
            const text = readFileSync(path.join(SCRIPTS, file), 'utf8');
            if (file === 'bad_number.sim')
                assert.throws(() => parseScript(text), /script:4: bad number/);
            else
                assert.ok(parseScript(text).length > 0, file);
        }
    });
});

// A PNG of the given pixels, each row under the given filter (0 to 4), encoded the plain way.
function encodePng(width, height, channels, pixels, filters) {
    const colourType = { 1: 0, 2: 4, 3: 2, 4: 6 }[channels];
    const stride = width * channels;
    const rows = [];
    const at = (y, i) => (y < 0 || i < 0 ? 0 : pixels[y * stride + i]);
    for (let y = 0; y < height; ++y) {
        const filter = filters[y % filters.length];
        const row = Buffer.alloc(stride + 1);
        row[0] = filter;
        for (let i = 0; i < stride; ++i) {
            const a = at(y, i - channels);
            const b = at(y - 1, i);
            const c = at(y - 1, i - channels);
            const p = a + b - c;
            const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c)
                ? a : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
            const predictor = [0, a, b, (a + b) >> 1, paeth][filter];
            row[i + 1] = (pixels[y * stride + i] - predictor) & 0xff;
        }
        rows.push(row);
    }
    const chunk = (type, body) => {
        const head = Buffer.alloc(8);
        head.writeUInt32BE(body.length, 0);
        head.write(type, 4, 'latin1');
        return Buffer.concat([head, body, Buffer.alloc(4)]); // the reader ignores the CRC
    };
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = 8;
    header[9] = colourType;
    const data = deflateSync(Buffer.concat(rows));
    // Two IDAT chunks: a reader must join them before inflating.
    const half = data.length >> 1;
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                          chunk('IHDR', header), chunk('IDAT', data.subarray(0, half)),
                          chunk('IDAT', data.subarray(half)), chunk('IEND', Buffer.alloc(0))]);
}

describe('readPng', () => {
    const width = 7;
    const height = 6;
    const noise = (i) => (i * 97 + ((i * i) % 31) * 13) & 0xff;

    for (const channels of [1, 2, 3, 4]) {
        for (const filters of [[0], [1], [2], [3], [4], [0, 1, 2, 3, 4]]) {
            test(`${channels} channel(s), row filters ${filters.join(',')}`, () => {
                const pixels = Buffer.from(Array.from({ length: width * height * channels }, (_, i) => noise(i)));
                const image = readPng(encodePng(width, height, channels, pixels, filters));
                assert.equal(image.width, width);
                assert.equal(image.height, height);
                for (let p = 0; p < width * height; ++p) {
                    const source = [...pixels.subarray(p * channels, (p + 1) * channels)];
                    const expected = {
                        1: [source[0], source[0], source[0], 255],
                        2: [source[0], source[0], source[0], source[1]],
                        3: [...source, 255],
                        4: source,
                    }[channels];
                    assert.deepEqual([...image.rgba.subarray(p * 4, p * 4 + 4)], expected, `pixel ${p}`);
                }
            });
        }
    }

    test('refuses what it cannot read, saying why', () => {
        assert.throws(() => readPng(Buffer.from('GIF89a')), /not a PNG/);
        const good = encodePng(2, 2, 3, Buffer.alloc(12, 9), [0]);
        const sixteenBit = Buffer.from(good);
        sixteenBit[8 + 8 + 8] = 16;
        assert.throws(() => readPng(sixteenBit), /unsupported PNG: depth 16/);
        assert.throws(() => readPng(good.subarray(0, good.length - 20)), /cut short/);
        assert.throws(() => readPng(good.subarray(0, 33)), /no image data/);
    });
});
