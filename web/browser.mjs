// Headless Chromium driven over the DevTools protocol, and a static file server on 127.0.0.1: what the
// browser tests of the page need. Node 20 needs --experimental-websocket.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png'};

// Serves `root` on 127.0.0.1 at a free port; resolves to {url, close}.
export function serve(root) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const file = path.resolve(base, '.' + (name.endsWith('/') ? name + 'index.html' : name));
    if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-store'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  })));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Starts headless Chromium with software WebGL (SwiftShader) and connects to its first page.
export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cinema-chromium-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--remote-debugging-address=127.0.0.1',
                '--remote-debugging-port=0', `--user-data-dir=${profile}`, '--no-first-run',
                '--no-default-browser-check', '--disable-background-timer-throttling',
                '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows', 'about:blank'];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  const child = spawn(process.env.CHROMIUM || 'chromium', args, {stdio: ['ignore', 'ignore', 'pipe']});
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const portFile = path.join(profile, 'DevToolsActivePort');
  for (let i = 0; i < 200 && !fs.existsSync(portFile); i++) await sleep(50);
  if (!fs.existsSync(portFile)) {
    child.kill();
    throw new Error('chromium did not start: ' + stderr.slice(-500));
  }
  await sleep(100);
  const port = fs.readFileSync(portFile, 'utf8').split('\n')[0];
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const page = targets.find((t) => t.type === 'page');
  const session = await connect(page.webSocketDebuggerUrl);
  session.close = async () => {
    session.socket.close();
    child.kill();
    await new Promise((r) => child.once('exit', r));
    // Chromium's helpers may still be writing to the profile for a moment after it exits.
    fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
  };
  return session;
}

async function connect(url) {
  const socket = new WebSocket(url);
  await new Promise((resolve, reject) => { socket.onopen = resolve; socket.onerror = reject; });
  let next = 1;
  const waiting = new Map();
  const listeners = [];
  socket.onmessage = (message) => {
    const m = JSON.parse(message.data);
    if (m.id && waiting.has(m.id)) {
      const {resolve, reject} = waiting.get(m.id);
      waiting.delete(m.id);
      if (m.error) reject(new Error(m.error.message));
      else resolve(m.result);
    } else if (m.method) {
      for (const l of listeners) l(m.method, m.params);
    }
  };
  const send = (method, params = {}) => new Promise((resolve, reject) => {
    const id = next++;
    waiting.set(id, {resolve, reject});
    socket.send(JSON.stringify({id, method, params}));
  });
  const console = [];
  listeners.push((method, params) => {
    if (method === 'Runtime.consoleAPICalled')
      console.push(params.args.map((a) => a.value ?? a.description ?? '').join(' '));
    if (method === 'Runtime.exceptionThrown')
      console.push('exception: ' + (params.exceptionDetails.exception?.description ?? params.exceptionDetails.text));
  });
  await send('Runtime.enable');
  await send('Page.enable');
  return {
    socket, send, console,
    on: (l) => listeners.push(l),
    // The page's size in CSS pixels and its device pixel ratio.
    async viewport(width, height, scale = 1) {
      await send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: scale, mobile: true});
      await send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    },
    async navigate(url) {
      console.length = 0;
      const loaded = new Promise((r) => listeners.push((m) => { if (m === 'Page.loadEventFired') r(); }));
      await send('Page.navigate', {url});
      await loaded;
    },
    async evaluate(expression) {
      const r = await send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
      if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description ?? r.exceptionDetails.text);
      return r.result.value;
    },
    // Waits until a console line matches; returns the match, or null after `ms`.
    async waitFor(pattern, ms) {
      const end = Date.now() + ms;
      for (;;) {
        for (const line of console) {
          const m = line.match(pattern);
          if (m) return m;
        }
        if (Date.now() > end) return null;
        await sleep(50);
      }
    },
    async screenshot() {
      const r = await send('Page.captureScreenshot', {format: 'png'});
      return Buffer.from(r.data, 'base64');
    },
  };
}

// Decodes an 8-bit, non-interlaced RGB or RGBA PNG into {width, height, rgba}.
export function decodePng(buffer) {
  let pos = 8, width = 0, height = 0, type = 0;
  const data = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const kind = buffer.toString('ascii', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || body[12] !== 0 || (type !== 2 && type !== 6)) throw new Error('unsupported PNG');
    } else if (kind === 'IDAT') {
      data.push(body);
    }
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const channels = type === 6 ? 4 : 3, stride = width * channels;
  const rgba = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? line[x - channels] : 0, b = previous[x], c = x >= channels ? previous[x - channels] : 0;
      let v = src[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) rgba[(y * width + x) * 4 + k] = line[x * channels + k];
      rgba[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    [previous, line] = [line, previous];
  }
  return {width, height, rgba};
}

// Mean absolute difference per colour channel (0-255) and the share of pixels that differ by more than
// `far` in some channel.
export function compareImages(a, b, far = 48) {
  if (a.width !== b.width || a.height !== b.height) throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  let sum = 0, farPixels = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    let worst = 0;
    for (let k = 0; k < 3; k++) {
      const d = Math.abs(a.rgba[i + k] - b.rgba[i + k]);
      sum += d;
      worst = Math.max(worst, d);
    }
    if (worst > far) farPixels++;
  }
  const pixels = a.width * a.height;
  return {mean: sum / (pixels * 3), farShare: farPixels / pixels};
}
