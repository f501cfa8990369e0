// A small PNG reader for the screenshots the simulator and the browser write: 8-bit greyscale,
// grey with alpha, RGB or RGBA, not interlaced. Returns { width, height, rgba } with four bytes
// a pixel, rows top first.
import { inflateSync } from 'node:zlib';

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const CHANNELS = new Map([[0, 1], [2, 3], [4, 2], [6, 4]]);

function paeth(a, b, c) {
    const p = a + b - c;
    const pa = Math.abs(p - a);
    const pb = Math.abs(p - b);
    const pc = Math.abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Undoes the per-row filters in place of a fresh buffer of width * channels bytes a row.
function unfilter(raw, height, stride, bytesPerPixel) {
    const out = Buffer.alloc(height * stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const source = y * (stride + 1) + 1;
        const row = y * stride;
        const previous = row - stride;
        for (let i = 0; i < stride; ++i) {
            const left = i >= bytesPerPixel ? out[row + i - bytesPerPixel] : 0;
            const up = y > 0 ? out[previous + i] : 0;
            const upLeft = y > 0 && i >= bytesPerPixel ? out[previous + i - bytesPerPixel] : 0;
            let predictor;
            switch (filter) {
            case 0: predictor = 0; break;
            case 1: predictor = left; break;
            case 2: predictor = up; break;
            case 3: predictor = (left + up) >> 1; break;
            case 4: predictor = paeth(left, up, upLeft); break;
            default: throw new Error(`row ${y} has an unknown filter ${filter}`);
            }
            out[row + i] = (raw[source + i] + predictor) & 0xff;
        }
    }
    return out;
}

function toRgba(pixels, width, height, channels) {
    const rgba = Buffer.alloc(width * height * 4);
    for (let i = 0, o = 0; o < rgba.length; i += channels, o += 4) {
        const grey = channels <= 2;
        rgba[o] = pixels[i];
        rgba[o + 1] = grey ? pixels[i] : pixels[i + 1];
        rgba[o + 2] = grey ? pixels[i] : pixels[i + 2];
        rgba[o + 3] = channels === 4 ? pixels[i + 3] : channels === 2 ? pixels[i + 1] : 255;
    }
    return rgba;
}

export function readPng(bytes) {
    if (bytes.length < 8 || !bytes.subarray(0, 8).equals(SIGNATURE))
        throw new Error('not a PNG');
    let header;
    const data = [];
    for (let at = 8; at + 8 <= bytes.length;) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (body.length !== length)
            throw new Error(`the ${type} chunk is cut short`);
        if (type === 'IHDR')
            header = body;
        else if (type === 'IDAT')
            data.push(body);
        else if (type === 'IEND')
            break;
        at += 12 + length;
    }
    if (!header)
        throw new Error('no IHDR chunk');
    const width = header.readUInt32BE(0);
    const height = header.readUInt32BE(4);
    const [depth, colourType, , , interlace] = header.subarray(8, 13);
    const channels = CHANNELS.get(colourType);
    if (depth !== 8 || !channels || interlace !== 0)
        throw new Error(`unsupported PNG: depth ${depth}, colour type ${colourType}, interlace ${interlace}`);
    if (!data.length)
        throw new Error('no image data');
    const stride = width * channels;
    let raw;
    try {
        raw = inflateSync(Buffer.concat(data));
    } catch (error) {
        throw new Error(`the image data does not inflate: ${error.message}`);
    }
    if (raw.length < height * (stride + 1))
        throw new Error('the image data is cut short');
    return { width, height, rgba: toRgba(unfilter(raw, height, stride, channels), width, height, channels) };
}
