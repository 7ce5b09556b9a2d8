// Serves the browser build's page on this machine's loopback address only:
// the files the page is made of and nothing else, with the headers that make
// the page cross-origin isolated (the game's clock thread needs memory shared
// with a worker). Used by scripts/serve-web and the browser test.
//
//   node app/zoppel-web/serve.mjs [BUILD_FOLDER] [PORT]   (defaults build/web, 8080)
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import {join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

/// The page's files and their types; any other path is not found.
const FILES = {
  '/': ['index.html', 'text/html; charset=utf-8'],
  '/index.html': ['index.html', 'text/html; charset=utf-8'],
  '/editor.html': ['editor.html', 'text/html; charset=utf-8'],
  '/editor.js': ['editor.js', 'text/javascript; charset=utf-8'],
  '/editor-worker.js': ['editor-worker.js', 'text/javascript; charset=utf-8'],
  '/zoppel.js': ['zoppel.js', 'text/javascript; charset=utf-8'],
  '/zoppel.worker.js': ['zoppel.worker.js', 'text/javascript; charset=utf-8'],
  '/zoppel.wasm': ['zoppel.wasm', 'application/wasm'],
  '/zoppel.data': ['zoppel.data', 'application/octet-stream'],
};

/// Starts serving `folder` on 127.0.0.1:`port` (0: any free port); answers the server and its address.
export async function serve(folder, port = 0) {
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    const file = FILES[path];
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, {'Allow': 'GET, HEAD'}).end();
      return;
    }
    if (path === '/favicon.ico') {
      response.writeHead(204).end();  // the page has no icon; browsers ask all the same
      return;
    }
    if (!file) {
      response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
      return;
    }
    try {
      const body = await readFile(join(folder, file[0]));
      response.writeHead(200, {
        'Content-Type': file[1],
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
        'Cross-Origin-Opener-Policy': 'same-origin',
        'Cross-Origin-Embedder-Policy': 'require-corp',
      });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch (error) {
      response.writeHead(404, {'Content-Type': 'text/plain'}).end(`${file[0]} is not built\n`);
    }
  });
  await new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', done);
  });
  return {server, address: `http://127.0.0.1:${server.address().port}/`};
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const folder = resolve(process.argv[2] || 'build/web');
  const port = Number(process.argv[3] || 8080);
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`serve-web: "${process.argv[3]}" is not a port number`);
    process.exit(2);
  }
  try {
    const {address} = await serve(folder, port);
    console.log(`Zoppel is served from ${folder} at ${address}, its level editor at ${address}editor.html (Ctrl-C stops)`);
  } catch (error) {
    console.error(`serve-web: cannot serve on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  }
}
