// Serves the web build's folder on 127.0.0.1: node serve.mjs DIR [PORT].
// Answers gzip-compressed when the browser accepts it (as a web server in
// front of the game would), with the types the page needs (application/wasm
// for streaming compilation). Imported by the browser tests as well.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

export function serve(dir, port = 0, host = '127.0.0.1') {
  const root = path.resolve(dir);
  const gzipped = new Map();  // file -> {mtime, body}
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, {'Content-Type': 'text/plain'});
      res.end('not found\n');
      return;
    }
    const headers = {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                     'Cache-Control': 'no-cache'};
    const accepts = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    const stat = fs.statSync(file);
    if (!accepts) {
      res.writeHead(200, {...headers, 'Content-Length': stat.size});
      fs.createReadStream(file).pipe(res);
      return;
    }
    let cached = gzipped.get(file);
    if (!cached || cached.mtime !== stat.mtimeMs) {
      cached = {mtime: stat.mtimeMs, body: zlib.gzipSync(fs.readFileSync(file), {level: 9})};
      gzipped.set(file, cached);
    }
    res.writeHead(200, {...headers, 'Content-Encoding': 'gzip', 'Content-Length': cached.body.length,
                        'Vary': 'Accept-Encoding'});
    res.end(cached.body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const dir = process.argv[2];
  const port = Number(process.argv[3] || 8080);
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error('usage: node serve.mjs DIR [PORT] (DIR holds index.html)');
    process.exit(2);
  }
  serve(dir, port).then(() => console.log(`web: serving ${path.resolve(dir)} on http://127.0.0.1:${port}/ (Ctrl-C stops)`),
                        (e) => { console.error(`web: cannot serve on port ${port}: ${e.message}`); process.exit(1); });
}
