// Pictures of the browser version for a person to look at: the start
// window at its own size, a drill in progress on a screen of twice the
// density, and the window on a tablet held upright.
// Usage: NODE_PATH=build/web-robot/node_modules node tools/web/shots.js DIR [--site build/web/site]
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { Site, launch, openTab } = require('../../tests/web/browser');
const { Pupil } = require('../../tests/web/pupil');

const out = path.resolve(process.argv[2] || '.');
const at = process.argv.indexOf('--site');
const root = path.resolve(at > 0 ? process.argv[at + 1] : path.join(__dirname, '../../build/web/site'));

async function shot(client, file) {
  const { data } = await client.Page.captureScreenshot({ format: 'png' });
  fs.writeFileSync(path.join(out, file), Buffer.from(data, 'base64'));
  console.log(path.join(out, file));
}

(async () => {
  fs.mkdirSync(out, { recursive: true });
  const site = new Site(root);
  const url = await site.start();
  const browser = await launch();
  try {
    const client = await openTab(browser.port);
    const pupil = new Pupil(client);
    // The window's own size, with the bar below it.
    await client.Emulation.setDeviceMetricsOverride({ width: 826, height: 720, deviceScaleFactor: 1, mobile: false });
    await pupil.open(url);
    await shot(client, 'web-start.png');
    await client.Emulation.setDeviceMetricsOverride({ width: 826, height: 720, deviceScaleFactor: 2, mobile: false });
    await pupil.chooseCount(10);
    await pupil.start('Button29');
    for (let n = 1; n <= 3; ++n) { await pupil.answerRight(); await pupil.nextProblem(n); }
    const p = await pupil.problem();
    await pupil.key(String((p.quotient + 1) % 10));
    await shot(client, 'web-drill-2x.png');
    await client.Emulation.setDeviceMetricsOverride({ width: 768, height: 1024, deviceScaleFactor: 2, mobile: true });
    await pupil.evaluate("window.dispatchEvent(new Event('resize'))");
    await shot(client, 'web-tablet-portrait.png');
    await client.close();
  } finally {
    await browser.close();
    await site.stop();
  }
})().catch((error) => { console.error(error); process.exit(1); });
