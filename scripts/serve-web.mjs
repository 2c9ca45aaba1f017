// A plain static file server for the built page, on 127.0.0.1 only. Run as a program it serves
// the folder given (default build/web) on the port given (default 8080) and prints the address
// (`make run-web`); the browser tests start it on a free port.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

export function serve(root, port = 0) {
  const base = fs.realpathSync(root);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const name = url.pathname === '/' ? '/index.html' : decodeURIComponent(url.pathname);
    const file = path.join(base, path.normalize(name));
    // Only plain files inside the folder, never through a link out of it.
    let real = null;
    try {
      real = fs.realpathSync(file);
    } catch {
      real = null;
    }
    if (!real || !real.startsWith(base + path.sep) || !fs.statSync(real).isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[path.extname(real)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(real).pipe(response);
  });
  return new Promise(resolve => {
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] || 8080);
  const server = await serve(root, port);
  console.log(`The course page: http://127.0.0.1:${server.address().port}/  (Ctrl+C stops the server)`);
}
