// The browser version's speed, side by side in one run of headless chromium:
//  - load: a cold load (a fresh browser context each time: no cache, no
//    service worker) from a server on 127.0.0.1 to the window's content on
//    screen (the program running, every picture shown decoded, the frame
//    after), against reference.html, the start window as a hand-written
//    static page with the same layout and pictures; and the bytes the page
//    loads, as they come and gzip-compressed;
//  - a key: a digit dispatched over the DevTools protocol to the start of
//    the frame that shows it, over a whole drill with the record on.
// Usage: NODE_PATH=build/web-robot/node_modules node tools/web/bench.js
//        [--site build/web/site] [--loads 10] [--problems 50]
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const CDP = require('chrome-remote-interface');
const { Site, launch, openTab } = require('../../tests/web/browser');
const { Pupil } = require('../../tests/web/pupil');

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const root = path.resolve(option('--site', path.join(__dirname, '../../build/web/site')));
const loads = Number(option('--loads', 10));
const problems = Number(option('--problems', 50));

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};
const median = (values) => percentile(values, 50);

// Content on screen: the program has run (or the page has loaded), every
// shown picture is decoded, and the frame after that has begun.
const OnScreen = `new Promise((resolve) => {
  const shown = () => [...document.images].filter((i) => i.offsetParent !== null && i.getAttribute('src'));
  const check = () => {
    const running = document.documentElement.dataset.ready === 'true' || !document.getElementById('canvas');
    const pictures = shown();
    if (document.readyState !== 'loading' && running && pictures.length && pictures.every((i) => i.complete && i.naturalWidth))
      requestAnimationFrame(() => resolve(performance.now()));
    else requestAnimationFrame(check);
  };
  check();
})`;

async function coldLoad(port, url) {
  const { webSocketDebuggerUrl } = await CDP.Version({ port });
  const browser = await CDP({ target: webSocketDebuggerUrl });
  const context = await browser.Target.createBrowserContext();
  const { targetId } = await browser.Target.createTarget({ url: 'about:blank',
                                                          browserContextId: context.browserContextId });
  const client = await CDP({ port, target: targetId });
  await Promise.all([client.Page.enable(), client.Runtime.enable(), client.Network.enable()]);
  const files = new Map();
  client.Network.responseReceived(({ requestId, response }) => files.set(requestId, { url: response.url, bytes: 0 }));
  client.Network.loadingFinished(({ requestId, encodedDataLength }) => {
    if (files.has(requestId)) files.get(requestId).bytes = encodedDataLength;
  });
  const started = client.Page.domContentEventFired();
  await client.Page.navigate({ url });
  await started;  // times are read from the page's own clock, from its navigation
  const { result } = await client.Runtime.evaluate({ expression: OnScreen, awaitPromise: true, returnByValue: true });
  await new Promise((resolve) => setTimeout(resolve, 300));  // the pictures loaded ahead
  await client.close();
  await browser.Target.closeTarget({ targetId });
  await browser.Target.disposeBrowserContext({ browserContextId: context.browserContextId });
  await browser.close();
  return { ms: result.value, files: [...files.values()] };
}

function gzipped(url) {
  let file = new URL(url).pathname;
  if (file.endsWith('/')) file += 'index.html';
  const full = file === '/reference.html' ? path.join(__dirname, 'reference.html') : path.join(root, file);
  return fs.existsSync(full) ? zlib.gzipSync(fs.readFileSync(full), { level: 9 }).length : 0;
}

async function keyLatencies(port, url) {
  const client = await openTab(port);
  const pupil = new Pupil(client);
  await pupil.open(url);
  await pupil.evaluate(`(() => {
    window.keyTimes = [];
    document.addEventListener('keydown', (e) => {
      if (!/^[0-9]$/.test(e.key)) return;
      const at = e.timeStamp;
      requestAnimationFrame(() => window.keyTimes.push(performance.now() - at));
    }, true);
  })()`);
  const count = [10, 20, 50, 100].includes(problems) ? problems : 50;
  await pupil.chooseCount(count);
  await pupil.start('Button29');
  for (let n = 1; n <= count; ++n) {
    await pupil.answerRight();
    if (n < count) await pupil.nextProblem(n);
  }
  const times = await pupil.evaluate('window.keyTimes');
  const kept = await pupil.evaluate('document.documentElement.dataset.record');
  await client.close();
  return { times, kept };
}

(async () => {
  const site = new Site(root, { '/reference.html': path.join(__dirname, 'reference.html') });
  const url = await site.start();
  const browser = await launch();
  try {
    const program = [], reference = [];
    let programFiles = [], referenceFiles = [];
    for (let i = 0; i < loads; ++i) {
      const p = await coldLoad(browser.port, url);
      const r = await coldLoad(browser.port, url + 'reference.html');
      program.push(p.ms);
      reference.push(r.ms);
      programFiles = p.files;
      referenceFiles = r.files;
    }
    const sum = (files, f) => files.reduce((total, file) => total + f(file), 0);
    const kB = (bytes) => (bytes / 1024).toFixed(0) + ' KiB';
    console.log(`load (median of ${loads} cold loads): program ${median(program).toFixed(0)} ms, ` +
                `reference ${median(reference).toFixed(0)} ms, ratio ${(median(program) / median(reference)).toFixed(2)}`);
    console.log(`  program loads ${programFiles.length} files, ${kB(sum(programFiles, (f) => f.bytes))} as sent, ` +
                `${kB(sum(programFiles, (f) => gzipped(f.url)))} gzip-compressed` +
                ` (drimo.wasm ${kB(gzipped(url + 'drimo.wasm'))}, drimo.js ${kB(gzipped(url + 'drimo.js'))})`);
    console.log(`  reference loads ${referenceFiles.length} files, ${kB(sum(referenceFiles, (f) => f.bytes))} as sent`);
    const keys = await keyLatencies(browser.port, url);
    console.log(`a key to its frame (${keys.times.length} digits, record ${keys.kept}): ` +
                `median ${median(keys.times).toFixed(1)} ms, 99th percentile ${percentile(keys.times, 99).toFixed(1)} ms, ` +
                `max ${Math.max(...keys.times).toFixed(1)} ms (one frame at 60 Hz: 16.7 ms)`);
  } finally {
    await browser.close();
    await site.stop();
  }
})().catch((error) => { console.error(error); process.exit(1); });
