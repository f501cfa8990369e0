// The page's server: the types the browser insists on, and no way out of the served folder.
//   node --test tests/web/serve_web.test.mjs
import assert from 'node:assert/strict';
import { mkdtemp, mkdir, rm, symlink, utimes, writeFile } from 'node:fs/promises';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { parseArguments, startServer } from '../../scripts/serve-web.mjs';

// One raw request: the path goes out exactly as written, never normalised by a URL parser.
function fetchRaw(port, rawPath, method = 'GET', headers = {}) {
    return new Promise((resolve, reject) => {
        const req = request({ host: '127.0.0.1', port, path: rawPath, method, headers }, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on('end', () =>
                resolve({ status: response.statusCode, headers: response.headers,
                          body: Buffer.concat(chunks).toString('utf8') }));
        });
        req.on('error', reject);
        req.end();
    });
}

describe('serve-web', () => {
    let scratch;
    let served;

    before(async () => {
        scratch = await mkdtemp(path.join(tmpdir(), 'serve-web-'));
        const page = path.join(scratch, 'page');
        await mkdir(path.join(page, 'sub'), { recursive: true });
        await writeFile(path.join(page, 'index.html'), '<canvas id="game"></canvas>');
        await writeFile(path.join(page, 'princess.js'), 'let a = 1;');
        await writeFile(path.join(page, 'princess.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
        await writeFile(path.join(page, 'princess.data'), Buffer.alloc(10, 7));
        await writeFile(path.join(page, 'sub', 'index.html'), 'inner');
        await writeFile(path.join(page, 'a b.txt'), 'spaced');
        await writeFile(path.join(scratch, 'secret.txt'), 'outside');
        await symlink(path.join(scratch, 'secret.txt'), path.join(page, 'out.txt'));
        await symlink(scratch, path.join(page, 'outdir'));
        await symlink(path.join(page, 'princess.js'), path.join(page, 'in.js'));
        served = await startServer(page, 0);
    });

    after(async () => {
        served?.server.close();
        await rm(scratch, { recursive: true, force: true });
    });

    test('listens on the loopback address only, on the port it was given or a free one', () => {
        assert.equal(served.server.address().address, '127.0.0.1');
        assert.ok(served.port > 0);
        assert.equal(served.url, `http://127.0.0.1:${served.port}/`);
    });

    const types = [
        ['/', 'text/html; charset=utf-8', '<canvas id="game"></canvas>'],
        ['/index.html?lockstep=1&lang=fr', 'text/html; charset=utf-8', '<canvas id="game"></canvas>'],
        ['/princess.js', 'text/javascript; charset=utf-8', 'let a = 1;'],
        ['/princess.wasm', 'application/wasm', '\0asm'],
        ['/princess.data', 'application/octet-stream', '\x07'.repeat(10)],
        ['/sub/', 'text/html; charset=utf-8', 'inner'],
        ['/sub', 'text/html; charset=utf-8', 'inner'],
        ['/a%20b.txt', 'text/plain; charset=utf-8', 'spaced'],
        ['/in.js', 'text/javascript; charset=utf-8', 'let a = 1;'],
    ];
    for (const [rawPath, type, body] of types) {
        test(`serves ${rawPath} as ${type}`, async () => {
            const got = await fetchRaw(served.port, rawPath);
            assert.equal(got.status, 200, `${rawPath}: ${got.body}`);
            assert.equal(got.headers['content-type'], type);
            assert.equal(got.body, body);
            assert.equal(Number(got.headers['content-length']), Buffer.byteLength(body));
        });
    }

    test('HEAD answers the headers of GET without a body', async () => {
        const got = await fetchRaw(served.port, '/princess.wasm', 'HEAD');
        assert.equal(got.status, 200);
        assert.equal(got.headers['content-type'], 'application/wasm');
        assert.equal(got.headers['content-length'], '4');
        assert.equal(got.body, '');
    });

    const escapes = [
        '/../secret.txt',
        '/sub/../../secret.txt',
        '/%2e%2e/secret.txt',
        '/%2E%2E%2Fsecret.txt',
        '/sub/..%2f..%2fsecret.txt',
        '/..%5csecret.txt',
        '/out.txt',
        '/outdir/secret.txt',
        '/outdir/',
        '/missing.js',
        '/%00index.html',
        '/%zz',
        'princess.js',
    ];
    for (const rawPath of escapes) {
        test(`refuses ${rawPath}`, async () => {
            const got = await fetchRaw(served.port, rawPath);
            assert.ok([400, 403, 404].includes(got.status), `${rawPath} answered ${got.status}`);
            assert.doesNotMatch(got.body, /outside/, `${rawPath} leaked the file outside`);
        });
    }

    for (const method of ['POST', 'PUT', 'DELETE', 'OPTIONS']) {
        test(`refuses ${method}`, async () => {
            const got = await fetchRaw(served.port, '/index.html', method);
            assert.equal(got.status, 405);
            assert.equal(got.headers.allow, 'GET, HEAD');
        });
    }

    test('answers with validators that the browser is told to check on every visit', async () => {
        const got = await fetchRaw(served.port, '/princess.js');
        assert.equal(got.status, 200);
        assert.match(got.headers.etag, /^"[0-9a-f]+-[0-9a-f]+"$/);
        assert.ok(!Number.isNaN(Date.parse(got.headers['last-modified'])));
        assert.equal(got.headers['cache-control'], 'no-cache');
    });

    test('a copy the browser still holds costs a 304 and no body', async () => {
        const first = await fetchRaw(served.port, '/princess.wasm');
        const tag = first.headers.etag;
        const cases = [
            [{ 'If-None-Match': tag }, 304],
            [{ 'If-None-Match': `W/${tag}` }, 304],
            [{ 'If-None-Match': `"other", ${tag}` }, 304],
            [{ 'If-None-Match': '*' }, 304],
            [{ 'If-None-Match': '"other"' }, 200],
            [{ 'If-Modified-Since': first.headers['last-modified'] }, 304],
            [{ 'If-Modified-Since': new Date(Date.parse(first.headers['last-modified']) - 5000).toUTCString() }, 200],
            [{ 'If-Modified-Since': 'not a date' }, 200],
            // The tag wins over the date when both are sent.
            [{ 'If-None-Match': '"other"', 'If-Modified-Since': first.headers['last-modified'] }, 200],
        ];
        for (const [headers, status] of cases) {
            const got = await fetchRaw(served.port, '/princess.wasm', 'GET', headers);
            assert.equal(got.status, status, JSON.stringify(headers));
            if (status === 304) {
                assert.equal(got.body, '', JSON.stringify(headers));
                assert.equal(got.headers.etag, tag);
            } else {
                assert.equal(got.body, '\0asm', JSON.stringify(headers));
            }
        }
    });

    test('a rewritten file gets a new tag, so the old one no longer matches', async () => {
        const file = path.join(served.root, 'sub', 'index.html');
        const before = await fetchRaw(served.port, '/sub/');
        await writeFile(file, 'rebuilt');
        const later = new Date(Date.parse(before.headers['last-modified']) + 10_000);
        await utimes(file, later, later);
        const got = await fetchRaw(served.port, '/sub/', 'GET', { 'If-None-Match': before.headers.etag });
        assert.equal(got.status, 200);
        assert.equal(got.body, 'rebuilt');
        assert.notEqual(got.headers.etag, before.headers.etag);
        await writeFile(file, 'inner');
    });

    test('reads its options: the folder, --port N and --port=N, nothing else', () => {
        assert.deepEqual(parseArguments(['dir']), { port: 8080, folder: 'dir' });
        assert.deepEqual(parseArguments(['--port', '0', 'dir']), { port: 0, folder: 'dir' });
        assert.deepEqual(parseArguments(['dir', '--port=9000']), { port: 9000, folder: 'dir' });
        for (const bad of [[], ['--port', 'x', 'dir'], ['--port', '70000', 'dir'], ['--port'],
                           ['--host', 'dir'], ['a', 'b'], ['--port', '-1', 'dir']])
            assert.throws(() => parseArguments(bad), undefined, JSON.stringify(bad));
    });
});
