// Debian's chromium, headless, driven over the DevTools protocol, and a
// static server on the loopback address for the built page (build/web/site).
// The server can be stopped and started again, to take the network away.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const CDP = require('chrome-remote-interface');

const Types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.jpg': 'image/jpeg', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
};

class Site {
  // extra: more files by their address ('/reference.html': a file elsewhere).
  constructor(root, extra = {}) { this.root = root; this.extra = extra; this.server = null; this.port = 0; }
  start() {
    this.server = http.createServer((request, response) => {
      let file = decodeURIComponent(new URL(request.url, 'http://x').pathname);
      if (file.endsWith('/')) file += 'index.html';
      const full = this.extra[file] || path.join(this.root, path.normalize(file));
      if (!(this.extra[file] || full.startsWith(this.root)) || !fs.existsSync(full) ||
          !fs.statSync(full).isFile()) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': Types[path.extname(full)] || 'application/octet-stream',
                                'Cache-Control': 'no-cache' });
      fs.createReadStream(full).pipe(response);
    });
    return new Promise((resolve) => this.server.listen(this.port, '127.0.0.1', () => {
      this.port = this.server.address().port;
      resolve(`http://127.0.0.1:${this.port}/`);
    }));
  }
  stop() {
    this.server.closeAllConnections();
    return new Promise((resolve) => this.server.close(resolve));
  }
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'drimo-chromium-'));
  const child = spawn(process.env.DRIMO_CHROMIUM || 'chromium', [
    '--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
    // Nothing of its own over the network: this machine reaches none.
    '--disable-quic', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--remote-debugging-port=0', `--user-data-dir=${profile}`, '--window-size=1024,768',
    '--lang=ja', 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  const port = await new Promise((resolve, reject) => {
    let said = '';
    const timer = setTimeout(() => reject(new Error('chromium did not start: ' + said)), 30000);
    child.stderr.on('data', (data) => {
      said += data;
      const found = /DevTools listening on ws:\/\/[^:]+:(\d+)\//.exec(said);
      if (found) { clearTimeout(timer); resolve(Number(found[1])); }
    });
    child.on('exit', () => reject(new Error('chromium ended: ' + said)));
  });
  // The browser and the helpers it started, all in the group it leads.
  const close = async () => {
    const ended = child.exitCode !== null || child.signalCode !== null ? Promise.resolve()
      : new Promise((resolve) => child.once('exit', resolve));
    try { process.kill(-child.pid, 'SIGTERM'); } catch (gone) { /* already ended */ }
    await ended;
    try {
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    } catch (busy) {
      console.error(`left ${profile}: ${busy.message}`);
    }
  };
  return { port, close };
}

// One tab of the browser with the domains the robot uses.
async function openTab(port) {
  const target = await CDP.New({ port });
  const client = await CDP({ port, target });
  await Promise.all([client.Page.enable(), client.Runtime.enable(), client.Accessibility.enable()]);
  return client;
}

module.exports = { Site, launch, openTab };
