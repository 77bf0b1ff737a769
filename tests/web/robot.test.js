// The browser version played whole in Debian's chromium: drills of each kind
// by keys, clicks and taps, wrong digits, C, restarts, the review drill, the
// record read back through the export, a reload mid-drill, and the drill
// offline. Run by .ci/browser-check: node --test tests/web/ (SITE names the built
// folder, build/web/site by default).
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const { test, before, after } = require('node:test');
const { Site, launch, openTab } = require('./browser');
const { Pupil, sleep, keyOf } = require('./pupil');

const site = new Site(path.resolve(process.env.SITE || path.join(__dirname, '../../build/web/site')));
let browser, client, pupil, url;

before(async () => {
  url = await site.start();
  browser = await launch();
  client = await openTab(browser.port);
  pupil = new Pupil(client);
  await pupil.open(url);
});

after(async () => {
  await client?.close();
  await browser?.close();
  await site.stop().catch(() => {});
});

const wrongDigit = (right) => (right + 1) % 10;

test('the window opens as on the desktop, every control with a role and a name', async () => {
  assert.equal(await pupil.evaluate('document.title'), 'ドリモ ver 1.0');
  assert.equal(await pupil.evaluate("document.activeElement.dataset.control"), 'Button29');
  const nodes = await pupil.accessibleNodes();
  const named = (role, name) => nodes.some((n) => n.role === role && n.name === name);
  for (const key of ['7', '8', '9', '4', '5', '6', '1', '2', '3', '0', '消す'])
    assert.ok(named('button', key), `key ${key} is a button`);
  for (const start of ['わりきれるわり算', 'あまりのあるわり算', 'むずかしい問題だけ'])
    assert.ok(named('button', start), `${start} is a button`);
  assert.ok(named('radiogroup', '問題数'));
  // Nothing on the page is a text field an input method or a keyboard could take.
  // (The login screen's field is there only on a school's server, hidden here.)
  assert.equal(await pupil.evaluate("[...document.querySelectorAll('input:not([type=radio]):not([type=file]), textarea, [contenteditable]')].filter((e) => !e.closest('[hidden]')).length"), 0);
  assert.equal(await pupil.evaluate("document.getElementById('login').hidden && document.getElementById('who').hidden"), true);
  // Before a drill, Enter presses the button with the focus; the focus then
  // goes to the problem number, which is no text field.
  await pupil.evaluate("document.querySelector('[data-control=Button31]').focus()");
  await pupil.key('\r');
  await pupil.waitFor("document.querySelector('[data-control=Edit1]').textContent === '1'", 'a drill started by Enter');
  assert.equal(await pupil.evaluate('document.activeElement.dataset.control'), 'Edit1');
});

test("a card's code is read as the server reads it, however a keyboard gives it", async () => {
  const cases = [
    ['1234-ACDE-FHJK', '1234-ACDE-FHJK'],
    ['1234acdefhjk', '1234-ACDE-FHJK'],
    [' 1234 ACDE FHJK ', '1234-ACDE-FHJK'],
    ['１２３４ー ＡＣＤＥ　ｆｈｊｋ', '1234-ACDE-FHJK'],
    ['1234\u2010ACDE\u2212FHJK', '1234-ACDE-FHJK'],
    ['', 'empty'],
    ['- ー', 'empty'],
    ['1234-ACDE-FHJ', 'shape'],
    ['1234-ACDE-FHJKL', 'shape'],
    ['0999-ACDE-FHJK', 'shape'],
    ['12A4-ACDE-FHJK', 'shape'],
    ['1234-ACDE-FHJO', 'letter'],
    ['1234-BCDE-FHJK', 'letter'],
    ['1234-AC0E-FHJK', 'letter'],
  ];
  for (const [typed, expected] of cases) {
    const read = await pupil.evaluate(`DrimoSchool.readCode(${JSON.stringify(typed)})`);
    assert.equal(read.code ?? read.fault, expected, typed);
  }
});

test('an even drill of 10 by keys: a wrong digit, C, the results and what was said', async () => {
  await pupil.chooseCount(10);
  await pupil.start('Button31');
  assert.match(await pupil.said(), /^1問目 \d+ ÷ \d ＝$/);
  const first = await pupil.problem();
  assert.equal(first.remainder, 0);
  await pupil.key(String(wrongDigit(first.quotient)));
  assert.equal(await pupil.said(), 'ちがうよ');
  assert.ok(await pupil.shown('Label12'));
  await pupil.key('c');
  assert.equal(await pupil.said(), '消したよ。答え なし');
  for (let n = 1; n <= 10; ++n) {
    // The last one pressed as a screen reader presses a key.
    await pupil.answerRight(n < 10 ? undefined : (d) => pupil.press(d));
    if (n < 10) {
      assert.match(await pupil.said(), new RegExp(`^ＯＫ! ${n + 1}問目 \\d+ ÷ \\d ＝$`));
      await pupil.nextProblem(n);
    }
    if (n === 5) {
      // While the drill runs, Space and Enter press no button, even one with the focus.
      await pupil.evaluate("document.querySelector('[data-control=Button31]').focus()");
      await pupil.key(' ');
      await pupil.key('\r');
      assert.equal(await pupil.problemNumber(), 6);
    }
  }
  await pupil.waitFor("document.getElementById('live').textContent.includes('おわり')", 'the results');
  assert.match(await pupil.said(), /^ＯＫ! おわり。１回で正解した数 9、まちがった回数 1、１発正解の割合 90%、かかった時間 \d+分 \d+秒$/);
  assert.equal(await pupil.text('Edit2'), '9');
  assert.equal(await pupil.text('Edit3'), '1');
  assert.equal(await pupil.text('Edit4'), '90%');
  // The log has its ten lines for a screen reader, each with its mark in words.
  const lines = await pupil.evaluate("[...document.querySelectorAll('#log > div')].filter(d => d.style.display !== 'none').map(d => d.textContent)");
  assert.equal(lines.length, 10);
  assert.match(lines[0], /^まちがえた \d+÷\d=\d$/);
  assert.match(lines[1], /^1回で正解 \d+÷\d=\d$/);
  // After the results, keys change nothing.
  await pupil.key('5');
  assert.equal(await pupil.text('Edit3'), '1');
});

test('a remainder drill by taps on the keypad, restarted mid-problem and in the delay', async () => {
  await client.Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });
  const tapDigit = (digit) => pupil.tap(keyOf(digit));
  await pupil.start('Button29');
  let p = await pupil.problem();
  await tapDigit(p.quotient);
  assert.equal(await pupil.said(), 'つぎは あまり');
  // A start mid-problem begins afresh from problem 1, nothing typed.
  await pupil.start('Button29');
  assert.equal(await pupil.problemNumber(), 1);
  // A right answer, then a start within the half second before problem 2.
  await pupil.answerRight(tapDigit);
  await pupil.start('Button29');
  await sleep(800);
  assert.equal(await pupil.problemNumber(), 1, 'the delay of the drill before brings no problem 2');
  for (let n = 1; n <= 10; ++n) {
    await pupil.answerRight(n % 2 ? tapDigit : (d) => pupil.key(String(d)));
    if (n < 10) await pupil.nextProblem(n);
  }
  await pupil.waitFor("document.getElementById('live').textContent.includes('おわり')", 'the results');
  assert.equal(await pupil.text('Edit2'), '10');
  await client.Emulation.setTouchEmulationEnabled({ enabled: false });
});

test('the record holds every drill, as drimo-records export --json writes it', async () => {
  const drills = await pupil.exported();
  const even = drills.find((d) => d.kind === 'even' && d.finished);
  assert.ok(even, 'the even drill is recorded');
  assert.equal(even.size, 10);
  assert.equal(even.first_try, 9);
  assert.equal(even.mistakes, 1);
  assert.equal(even.rate, 90);
  assert.equal(even.problems.length, 10);
  assert.equal(even.problems[0].first_try, false);
  assert.equal(even.problems[0].wrong_digits.length, 1);
  assert.equal(even.problems[0].wrong_digits[0].cell, 'quotient');
  const remainder = drills.filter((d) => d.kind === 'remainder');
  assert.equal(remainder.length, 3, 'two drills left by a start, one finished');
  assert.equal(remainder.filter((d) => d.finished).length, 1);
  assert.equal(remainder.find((d) => d.finished).first_try, 10);
});

test('a reload mid-drill keeps every judged answer', async () => {
  await pupil.start('Button30');
  const p = await pupil.problem();
  await pupil.key(String(wrongDigit(p.quotient)));
  await pupil.key('c');
  await pupil.answerRight();
  await pupil.nextProblem(1);
  await pupil.reload();
  const hard = (await pupil.exported()).filter((d) => d.kind === 'hard');
  assert.equal(hard.length, 1);
  assert.equal(hard[0].finished, false);
  assert.equal(hard[0].problems[0].wrong_digits.length, 1);
  assert.equal(hard[0].problems[0].dividend, p.dividend);
  assert.ok(hard[0].problems[0].seconds !== null, 'the right answer is kept');
});

test('the review drill: nothing due today is said; an imported miss comes back', async () => {
  await pupil.open(url + '?review');
  assert.equal(await pupil.evaluate('document.title'), 'ドリモ ふくしゅう');
  // Today's misses come back tomorrow.
  await pupil.click('[data-control=Button31]');
  await pupil.waitFor("document.getElementById('live').textContent.includes('ふくしゅう')");
  assert.equal(await pupil.said(), '「わりきれるわり算」は きょう ふくしゅうする もんだいが ないよ。');
  // A remainder drill of three days ago, its first problem missed, moved in
  // from another device.
  const finished = (await pupil.exported()).find((d) => d.kind === 'remainder' && d.finished);
  const old = JSON.parse(JSON.stringify(finished));
  const earlier = (t) => t && new Date(Date.parse(t) - 3 * 86400e3).toISOString().replace('Z', '+00:00');
  old.id = old.id.replace(/^./, (c) => (c === '1' ? '2' : '1'));
  old.started = earlier(old.started);
  old.ended = earlier(old.ended);
  for (const p of old.problems) p.shown = earlier(p.shown);
  // A fact of the remainder list that no drill of today asked.
  const asked = new Set((await pupil.exported()).flatMap((d) => d.problems.map((p) => `${p.dividend}/${p.divisor}`)));
  let fact = null;
  for (let d = 2; d <= 9 && !fact; ++d)
    for (let q = 1; q <= 9 && !fact; ++q)
      for (let r = 1; r < d && !fact; ++r)
        if (!asked.has(`${d * q + r}/${d}`)) fact = { dividend: d * q + r, divisor: d, quotient: q, remainder: r };
  Object.assign(old.problems[0], fact);
  old.problems[0].first_try = false;
  old.problems[0].wrong_digits = [{ cell: 'quotient', digit: wrongDigit(old.problems[0].quotient), at: 0.5 }];
  old.first_try -= 1;
  old.mistakes += 1;
  old.rate = old.first_try * 10;
  const said = await pupil.evaluate(`DrimoPage.importText(${JSON.stringify(JSON.stringify(old) + '\n')})`);
  assert.match(said, /^1回分の ドリルを よみこみました/);
  await pupil.start('Button29');
  const p = await pupil.problem();
  assert.deepEqual([p.dividend, p.divisor], [old.problems[0].dividend, old.problems[0].divisor]);
  await pupil.answerRight();
  await pupil.waitFor("document.getElementById('live').textContent.includes('おわり')", 'the end of a review of one');
  assert.equal(await pupil.text('Edit2'), '1');
});

test('every count of problems: 20 played whole (Backspace, clicks), 50 and 100 started', async () => {
  await pupil.open(url);
  for (const count of [50, 100]) {
    await pupil.chooseCount(count);
    await pupil.start('Button29');
  }
  await pupil.chooseCount(20);
  await pupil.start('Button29');
  // Backspace takes a digit back as C does.
  await pupil.key(String(wrongDigit((await pupil.problem()).quotient)));
  await pupil.key('\b');
  assert.equal(await pupil.said(), '消したよ。答え なし');
  for (let n = 1; n <= 20; ++n) {
    await pupil.answerRight(n % 2 ? undefined : (d) => pupil.click(keyOf(d)));
    if (n < 20) await pupil.nextProblem(n);
  }
  await pupil.waitFor("document.getElementById('live').textContent.includes('おわり')", 'the results');
  assert.equal(await pupil.text('Edit4'), '95%');
  const sizes = (await pupil.exported()).filter((d) => d.kind === 'remainder').map((d) => [d.size, d.finished]);
  for (const expected of [[50, false], [100, false], [20, true]])
    assert.ok(sizes.some((s) => s[0] === expected[0] && s[1] === expected[1]), `a drill of ${expected[0]}`);
});

test('a browser that refuses storage runs the drill and says once that nothing is kept', async () => {
  const tab = await openTab(browser.port);
  await tab.Page.addScriptToEvaluateOnNewDocument({
    source: "Object.defineProperty(window, 'indexedDB', { value: undefined })" });
  const refused = new Pupil(tab);
  await refused.open(url);
  assert.equal(await refused.evaluate('document.documentElement.dataset.record'), 'not-kept');
  assert.equal(await refused.evaluate("document.getElementById('notice').textContent"),
               'この ブラウザでは こたえの きろくが のこらないよ。ドリルは このまま できるよ。');
  await refused.start('Button31');
  await refused.answerRight();
  await refused.nextProblem(1);
  await tab.close();
});

test('with the network gone the page still runs the drill', async () => {
  await pupil.open(url);
  // The service worker has stored the page at the first visit.
  await pupil.waitFor("navigator.serviceWorker.controller !== null || (location.reload(), false)", 'the service worker', 20000);
  await pupil.ready();
  await site.stop();
  await pupil.reload();
  await pupil.start('Button31');
  await pupil.answerRight();
  await pupil.nextProblem(1);
  assert.equal(await pupil.problemNumber(), 2);
});
