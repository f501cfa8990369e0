// What the browser test compares: the two traces event for event, and two pictures pixel for
// pixel.
import { isDeepStrictEqual } from 'node:util';

// The events whose order and content both runs must share.
export const COMPARED_TYPES = new Set(['scene', 'audio', 'java']);

export function comparedEvents(events) {
    return events.filter((event) => COMPARED_TYPES.has(event.type));
}

function describe(events, index) {
    return index < events.length ? JSON.stringify(events[index]) : '(nothing: the trace ends here)';
}

// A word on a difference that is easy to misread: the same event at the same frame, only its
// time written otherwise (a clock that sums rounded steps instead of counting whole frames).
function whatDiffers(a, b) {
    if (!a || !b)
        return null;
    const { t: ta, ...restA } = a;
    const { t: tb, ...restB } = b;
    if (ta !== tb && isDeepStrictEqual(restA, restB))
        return `only t differs, by ${Math.abs(ta - tb).toExponential(2)} s: t must be exactly frame / 60`;
    return null;
}

// Null when both lists agree, else a message naming the first difference with the events
// before it for context.
export function firstDifference(expected, got, { context = 3, expectedName = 'simulator',
                                                 gotName = 'page' } = {}) {
    const length = Math.max(expected.length, got.length);
    for (let i = 0; i < length; ++i) {
        if (i < expected.length && i < got.length && isDeepStrictEqual(expected[i], got[i]))
            continue;
        const lines = [`event ${i + 1} of the compared events differs ` +
                       `(${expectedName} has ${expected.length}, ${gotName} ${got.length}):`];
        for (let j = Math.max(0, i - context); j < i; ++j)
            lines.push(`    both:       ${JSON.stringify(expected[j])}`);
        lines.push(`  > ${expectedName.padEnd(10)}: ${describe(expected, i)}`);
        lines.push(`  > ${gotName.padEnd(10)}: ${describe(got, i)}`);
        const note = whatDiffers(expected[i], got[i]);
        if (note)
            lines.push(`  (${note})`);
        for (let j = i + 1; j < Math.min(length, i + 1 + context); ++j) {
            lines.push(`    ${expectedName.padEnd(10)}: ${describe(expected, j)}`);
            lines.push(`    ${gotName.padEnd(10)}: ${describe(got, j)}`);
        }
        return lines.join('\n');
    }
    return null;
}

// The mean absolute difference per channel (red, green, blue; 0 to 255) of two pictures of one
// size, and the share of pixels where any channel differs by more than 32.
export function pictureDifference(a, b) {
    if (a.width !== b.width || a.height !== b.height)
        throw new Error(`the pictures differ in size: ${a.width}x${a.height} and ${b.width}x${b.height}`);
    const sums = [0, 0, 0];
    let far = 0;
    for (let i = 0; i < a.rgba.length; i += 4) {
        let farHere = false;
        for (let c = 0; c < 3; ++c) {
            const d = Math.abs(a.rgba[i + c] - b.rgba[i + c]);
            sums[c] += d;
            farHere ||= d > 32;
        }
        if (farHere)
            ++far;
    }
    const pixels = a.width * a.height;
    const perChannel = sums.map((sum) => sum / pixels);
    return { perChannel, worst: Math.max(...perChannel), farShare: far / pixels };
}

// The picture scaled down to width x height, each pixel the mean of the area it covers (as a
// browser's own scaling of a canvas nearly does), for holding a canvas drawn at a smaller size
// against one drawn larger.
export function scaledDown(picture, width, height) {
    const rgba = new Uint8Array(width * height * 4);
    const sx = picture.width / width;
    const sy = picture.height / height;
    for (let y = 0; y < height; ++y) {
        const y0 = Math.floor(y * sy);
        const y1 = Math.max(y0 + 1, Math.floor((y + 1) * sy));
        for (let x = 0; x < width; ++x) {
            const x0 = Math.floor(x * sx);
            const x1 = Math.max(x0 + 1, Math.floor((x + 1) * sx));
            const sums = [0, 0, 0, 0];
            for (let v = y0; v < y1; ++v) {
                for (let u = x0; u < x1; ++u) {
                    const i = (v * picture.width + u) * 4;
                    for (let c = 0; c < 4; ++c)
                        sums[c] += picture.rgba[i + c];
                }
            }
            const n = (y1 - y0) * (x1 - x0);
            const o = (y * width + x) * 4;
            for (let c = 0; c < 4; ++c)
                rgba[o + c] = Math.round(sums[c] / n);
        }
    }
    return { width, height, rgba };
}
