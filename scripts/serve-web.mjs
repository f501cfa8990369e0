#!/usr/bin/env node
// Serves the web page's folder on this machine only, for ./play --web and the browser test.
//   node scripts/serve-web.mjs [--port N] DIR      (port 8080 by default, 0 = any free port)
// Node's standard library only. GET and HEAD of regular files inside DIR; a path that would
// leave DIR, written plainly, percent-encoded or through a link that points outside, is refused.
// Every answer carries an ETag and a Last-Modified date and asks the browser to check them on
// every visit, so a rebuilt page is seen at once and an unchanged one costs a 304 and no bytes.
import { createReadStream } from 'node:fs';
import { realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const HOST = '127.0.0.1';
export const DEFAULT_PORT = 8080;

// The browser refuses to compile a wasm module streamed under any other type than
// application/wasm; the content pack is opaque bytes.
const TYPES = new Map([
    ['.html', 'text/html; charset=utf-8'],
    ['.js', 'text/javascript; charset=utf-8'],
    ['.mjs', 'text/javascript; charset=utf-8'],
    ['.wasm', 'application/wasm'],
    ['.data', 'application/octet-stream'],
    ['.json', 'application/json; charset=utf-8'],
    ['.webmanifest', 'application/manifest+json; charset=utf-8'],
    ['.css', 'text/css; charset=utf-8'],
    ['.png', 'image/png'],
    ['.svg', 'image/svg+xml'],
    ['.ico', 'image/x-icon'],
    ['.txt', 'text/plain; charset=utf-8'],
]);

export function contentTypeOf(file) {
    return TYPES.get(path.extname(file).toLowerCase()) ?? 'application/octet-stream';
}

class Refusal extends Error {
    constructor(status, why) {
        super(why);
        this.status = status;
    }
}

// The file a request's path names inside root (already real), or a Refusal.
export async function resolveInside(root, requestPath) {
    const rawPath = requestPath.split('?')[0].split('#')[0];
    if (!rawPath.startsWith('/'))
        throw new Refusal(400, 'the path must start with /');
    let decoded;
    try {
        decoded = decodeURIComponent(rawPath);
    } catch {
        throw new Refusal(400, 'the path is not valid percent-encoding');
    }
    if (decoded.includes('\0'))
        throw new Refusal(400, 'the path holds a NUL');
    // Both spellings are checked: "%2e%2e" decodes to "..", and "..%2f" hides a separator.
    const segments = [...rawPath.split('/'), ...decoded.split(/[/\\]/)];
    if (segments.some((segment) => segment === '..'))
        throw new Refusal(403, 'the path leaves the folder');
    let file = path.join(root, decoded);
    if (file !== root && !file.startsWith(root + path.sep))
        throw new Refusal(403, 'the path leaves the folder');
    let info;
    try {
        // A link inside the folder may point anywhere; what counts is where it ends up.
        file = await realpath(file);
        info = await stat(file);
    } catch {
        throw new Refusal(404, 'no such file');
    }
    if (file !== root && !file.startsWith(root + path.sep))
        throw new Refusal(404, 'no such file');
    if (info.isDirectory()) {
        return resolveInside(root, path.posix.join(rawPath.endsWith('/') ? rawPath : rawPath + '/',
                                                   'index.html'));
    }
    if (!info.isFile())
        throw new Refusal(404, 'not a regular file');
    return { file, size: info.size, modified: info.mtime, modifiedMs: info.mtimeMs };
}

// A validator that changes whenever the file is rewritten: its size and its modification time
// to the microsecond, as the build leaves them.
export function entityTagOf(size, modifiedMs) {
    return `"${size.toString(16)}-${Math.round(modifiedMs * 1000).toString(16)}"`;
}

// If-None-Match lists tags (or *); weak tags match as strong ones do for a GET.
function tagListMatches(header, tag) {
    if (header.trim() === '*')
        return true;
    return header.split(',').some((candidate) => candidate.trim().replace(/^W\//, '') === tag);
}

// Whether the browser's copy is still the file: If-None-Match wins over If-Modified-Since, as
// HTTP says; a date is compared to the second, the precision Last-Modified carries.
export function isNotModified(headers, tag, modified) {
    const noneMatch = headers['if-none-match'];
    if (noneMatch !== undefined)
        return tagListMatches(noneMatch, tag);
    const since = Date.parse(headers['if-modified-since'] ?? '');
    if (Number.isNaN(since))
        return false;
    return Math.floor(modified.getTime() / 1000) <= Math.floor(since / 1000);
}

function refuse(response, status, why, head) {
    const body = `${status} ${why}\n`;
    response.writeHead(status, {
        'Content-Type': 'text/plain; charset=utf-8',
        'Content-Length': Buffer.byteLength(body),
        'X-Content-Type-Options': 'nosniff',
    });
    response.end(head ? undefined : body);
}

async function answer(root, request, response) {
    const head = request.method === 'HEAD';
    if (request.method !== 'GET' && !head) {
        response.setHeader('Allow', 'GET, HEAD');
        refuse(response, 405, 'only GET and HEAD', false);
        return;
    }
    let found;
    try {
        found = await resolveInside(root, request.url ?? '/');
    } catch (error) {
        if (!(error instanceof Refusal))
            throw error;
        refuse(response, error.status, error.message, head);
        return;
    }
    const tag = entityTagOf(found.size, found.modifiedMs);
    const validators = {
        'ETag': tag,
        'Last-Modified': found.modified.toUTCString(),
        // The browser may keep a copy but asks each time whether it is still the file, so a
        // rebuilt page is never served stale and an unchanged one is not sent again.
        'Cache-Control': 'no-cache',
        'X-Content-Type-Options': 'nosniff',
    };
    if (isNotModified(request.headers, tag, found.modified)) {
        response.writeHead(304, validators);
        response.end();
        return;
    }
    response.writeHead(200, {
        'Content-Type': contentTypeOf(found.file),
        'Content-Length': found.size,
        ...validators,
    });
    if (head) {
        response.end();
        return;
    }
    const stream = createReadStream(found.file);
    stream.on('error', () => response.destroy());
    stream.pipe(response);
}

// Listens on HOST; resolves to { server, port, url } once listening.
export async function startServer(folder, port = DEFAULT_PORT) {
    const root = await realpath(folder);
    if (!(await stat(root)).isDirectory())
        throw new Error(`${folder} is not a folder`);
    const server = createServer((request, response) => {
        answer(root, request, response).catch(() => {
            if (!response.headersSent)
                refuse(response, 500, 'the file could not be read', request.method === 'HEAD');
            else
                response.destroy();
        });
    });
    await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, HOST, () => {
            server.off('error', reject);
            resolve();
        });
    });
    const bound = server.address().port;
    return { server, port: bound, url: `http://${HOST}:${bound}/`, root };
}

export function parsePort(text) {
    if (!/^\d{1,5}$/.test(text ?? '') || Number(text) > 65535)
        throw new Error(`--port wants a whole number from 0 to 65535, not '${text}'`);
    return Number(text);
}

export function parseArguments(argv) {
    let port = DEFAULT_PORT;
    let folder;
    for (let i = 0; i < argv.length; ++i) {
        const argument = argv[i];
        if (argument === '--port') {
            port = parsePort(argv[++i]);
        } else if (argument.startsWith('--port=')) {
            port = parsePort(argument.slice('--port='.length));
        } else if (argument.startsWith('-')) {
            throw new Error(`unknown option ${argument}`);
        } else if (folder === undefined) {
            folder = argument;
        } else {
            throw new Error('one folder only');
        }
    }
    if (folder === undefined)
        throw new Error('which folder? usage: serve-web.mjs [--port N] DIR');
    return { port, folder };
}

async function main() {
    let options;
    try {
        options = parseArguments(process.argv.slice(2));
    } catch (error) {
        console.error(`serve-web: ${error.message}`);
        process.exit(2);
    }
    try {
        const { url, root } = await startServer(options.folder, options.port);
        console.log(`serving ${root} at ${url}`);
    } catch (error) {
        console.error(`serve-web: cannot serve ${options.folder}: ${error.message}`);
        process.exit(1);
    }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url))
    main();
