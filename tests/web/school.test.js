// The browser version served by the school's real drimo-server over a real
// PostgreSQL cluster (tests/server-steps/browser.sh, run by .ci/server-check,
// gives both): pupils log in with their cards' codes, typed as a Japanese
// input method gives them and by the QR code's address; their drills reach
// the server under their own roles; the network goes mid-drill and comes
// back; a tab reloaded and a renderer killed mid-drill; two pupils on one
// device; a session the school ends; a start without a network; the
// teacher's class page. Skipped where no server is given (DRIMO_SERVER_URL
// unset).
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const { test, before, after, afterEach } = require('node:test');
const { launch, openTab } = require('./browser');
const { Pupil, sleep } = require('./pupil');

const server = process.env.DRIMO_SERVER_URL;
const skip = server ? false : 'no drimo-server: DRIMO_SERVER_URL is unset';
const lines = (file) => (file ? fs.readFileSync(file, 'utf8').trim().split('\n') : [])
  .map((line) => line.trim().split(/\s+/));
// The first three pupils share a class; its teacher. The third's card is
// the one typed wrong.
const [first, second, third] = lines(process.env.DRIMO_TEST_PUPILS)
  .map(([role, group, code]) => ({ role, group, code }));
const teacher = lines(process.env.DRIMO_TEST_TEACHERS)
  .map(([role, group, password]) => ({ role, group, password }))
  .find((t) => first && t.group === first.group);

// What the server holds, read as the pupil's own role: its row-level
// security shows a pupil their rows alone.
function asRole(role, sql) {
  return execFileSync('psql', [process.env.DRIMO_PG, '-X', '-q', '-A', '-t', '-v', 'ON_ERROR_STOP=1',
                               '-c', `SET ROLE "${role}"`, '-c', sql], { encoding: 'utf8' }).trim();
}
// Rows of this run only: the server may hold others' from steps before.
let since;
const count = (role, table, where = 'true') =>
  Number(asRole(role, `SELECT count(*) FROM drimo.${table} WHERE ${since[table]} AND ${where}`));
async function serverHas(what, check, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    if (check()) return;
    if (Date.now() > end) throw new Error(`the server never had ${what}`);
    await sleep(250);
  }
}

let browser, client, pupil;

// The network as the page has it; back after each test whatever happened.
const network = (up) => client.Network.emulateNetworkConditions({
  offline: !up, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
afterEach(() => client && network(true));

before(async () => {
  if (skip) return;
  // The failed logins of the steps before (their tests of the rate limits)
  // are forgotten, so that those limits do not fall on this one.
  execFileSync('psql', [process.env.DRIMO_PG, '-X', '-q', '-c', 'DELETE FROM drimo.login_failures']);
  const start = Date.now() - 1000;
  since = {
    drills: `started_ms >= ${start}`,
    problems: `shown_ms >= ${start}`,
    wrong_digits: `(drill_id, place) IN (SELECT drill_id, place FROM drimo.problems WHERE shown_ms >= ${start})`,
  };
  browser = await launch();
  client = await openTab(browser.port);
  await client.Network.enable();
  pupil = new Pupil(client);
});

after(async () => {
  await client?.close();
  await browser?.close();
});

const loginShown = () => pupil.waitFor("document.documentElement.dataset.login === 'shown'", 'the login screen');
const loginSays = (words) => pupil.waitFor(
  `document.getElementById('login-message').textContent === ${JSON.stringify(words)}`, words);
async function typeCode(typed) {
  await pupil.evaluate("(() => { const f = document.getElementById('login-code'); f.value = ''; f.focus(); })()");
  await client.Input.insertText({ text: typed });
  await pupil.key('\r');
}
async function loggedInAs(who) {
  await pupil.ready();
  assert.equal(await pupil.evaluate('document.documentElement.dataset.pupil'), who.role);
  assert.equal(await pupil.evaluate("document.getElementById('who').textContent"), `${who.role} さん`);
}
// Answers n problems of the drill on screen right, the first after a wrong
// digit and C.
async function answer(n, { wrongFirst = false } = {}) {
  for (let i = 0; i < n; ++i) {
    const number = await pupil.problemNumber();
    if (wrongFirst && i === 0) {
      await pupil.key(String(((await pupil.problem()).quotient + 1) % 10));
      await pupil.key('c');  // the wrong digit taken back
    }
    await pupil.answerRight();
    await pupil.waitFor(`Number(document.querySelector('[data-control=Edit1]').textContent) !== ${number} ||
                         document.getElementById('live').textContent.includes('おわり')`, 'the next problem');
  }
}

test('a pupil not logged in sees a login screen with names, and plain words when a code is wrong',
     { skip, timeout: 120000 }, async () => {
  await client.Page.navigate({ url: server });
  await loginShown();
  const nodes = await pupil.accessibleNodes();
  assert.ok(nodes.some((n) => n.role === 'textbox' && n.name === 'カードの コードを いれてね'));
  assert.ok(nodes.some((n) => n.role === 'button' && n.name === 'はじめる'));
  assert.equal(await pupil.evaluate('document.activeElement.id'), 'login-code');
  // The drill behind the screen is out of reach.
  assert.equal(await pupil.evaluate("document.getElementById('stage').inert"), true);

  await typeCode('12');
  await loginSays('コードは 「1234-ABCD-EFGH」の ように、すうじ 4つと もじ 8つだよ。');
  await typeCode(third.code.slice(0, 5) + 'OOOO' + third.code.slice(9));
  await loginSays('カードに ない もじが あるよ。カードを よく みてね。');
  // One letter of the secret changed: the server says no.
  const last = third.code.at(-1) === 'A' ? 'C' : 'A';
  await typeCode(third.code.slice(0, -1) + last);
  await loginSays('コードが ちがうよ。カードを よく みてね。');
});

test('a code typed in full width logs in; the drill reaches the server as that pupil alone',
     { skip, timeout: 120000 }, async () => {
  // As a Japanese input method gives it: full-width, small letters, ー.
  const wide = [...first.code.toLowerCase()]
    .map((c) => (c === '-' ? 'ー' : String.fromCharCode(c.charCodeAt(0) + 0xFEE0))).join('');
  await typeCode(' ' + wide.slice(0, 6) + '　' + wide.slice(6));
  await loggedInAs(first);
  await pupil.chooseCount(10);
  await pupil.start('Button31');
  await answer(10, { wrongFirst: true });
  await pupil.waitFor("document.getElementById('live').textContent.includes('おわり')", 'the results');

  const [drill] = (await pupil.exported()).filter((d) => d.finished);
  await serverHas('the drill, its problems and the wrong digit', () =>
    count(first.role, 'drills', 'finished') === 1 && count(first.role, 'problems') === 10 &&
    count(first.role, 'wrong_digits') === 1);
  // The export writes ids in hexadecimal.
  assert.equal(asRole(first.role, `SELECT id || ' ' || first_try || ' ' || mistakes FROM drimo.drills
                                   WHERE ${since.drills}`),
               `${BigInt('0x' + drill.id)} ${drill.first_try} ${drill.mistakes}`);
  assert.equal(count(second.role, 'problems'), 0, "another pupil's role sees none of them");
  assert.equal(await pupil.evaluate('DrimoPage.exportText().trim().split("\\n").length'), 1);
});

test('the network lost mid-drill: the answers wait in the record and go once it is back', { skip, timeout: 120000 },
     async () => {
  await pupil.start('Button31');
  await answer(2);
  await serverHas('the first two answers', () => count(first.role, 'problems') === 12);
  await network(false);
  await answer(3);
  assert.equal(await pupil.problemNumber(), 6, 'the drill goes on offline');
  await sleep(3000);
  assert.equal(count(first.role, 'problems'), 12);
  await network(true);
  await serverHas('the answers given offline', () => count(first.role, 'problems') === 15);
});

test('a tab closed mid-drill: the drill reaches the server as left', { skip, timeout: 120000 }, async () => {
  await pupil.reload();
  // Its row, and the problem on screen, unanswered.
  await serverHas('the drill left', () =>
    count(first.role, 'drills', 'NOT finished AND ended_ms IS NOT NULL') === 1 &&
    count(first.role, 'problems', 'answer_ms IS NULL') === 1);
  assert.equal(count(first.role, 'drills'), 2);

  // The renderer killed mid-drill (a device switched off): nothing ends the
  // drill then; the next start does, and sends it.
  await pupil.start('Button31');
  await answer(1);
  await serverHas('the answer before the crash', () => count(first.role, 'problems') === 17);
  await sleep(500);
  // The crash is never answered.
  await Promise.race([client.Page.crash().catch(() => {}), sleep(1000)]);
  await client.Page.navigate({ url: server });
  await pupil.ready();
  await serverHas('the drill cut off, as left', () =>
    count(first.role, 'drills', 'NOT finished AND ended_ms IS NOT NULL') === 2 &&
    count(first.role, 'problems') === 18);
});

test('two pupils on one device: a switch in two taps, and answers that could not go wait for their own pupil',
     { skip, timeout: 120000 }, async () => {
  const firstsProblems = count(first.role, 'problems'), firstsDrills = count(first.role, 'drills');
  // The batches cannot get through for a while.
  await client.Fetch.enable({ patterns: [{ urlPattern: '*/api/batch*' }] });
  const refuse = ({ requestId }) => client.Fetch.failRequest({ requestId, errorReason: 'InternetDisconnected' })
    .catch(() => {});
  client.on('Fetch.requestPaused', refuse);
  await pupil.start('Button31');
  await answer(2);
  await sleep(2500);
  assert.equal(count(first.role, 'problems'), firstsProblems, 'nothing got through');

  // The name, then ほかの ひと.
  await pupil.click('#who');
  assert.equal(await pupil.evaluate("document.getElementById('who').getAttribute('aria-expanded')"), 'true');
  await pupil.click('#switch-other');
  await sleep(500);
  await loginShown();
  await client.Fetch.disable();
  client.removeListener('Fetch.requestPaused', refuse);

  // The second pupil shows the card's QR code: its address logs in, and
  // the code leaves the address bar.
  await client.Page.navigate({ url: `${server}/#card=${second.code}` });
  await loggedInAs(second);
  assert.equal(await pupil.evaluate('location.href'), `${server}/`);
  assert.equal(await pupil.evaluate('DrimoPage.exportText()'), '', 'a record of their own');
  await pupil.start('Button31');
  await answer(2);
  await serverHas("the second pupil's answers", () => count(second.role, 'problems') === 2);
  await sleep(2000);
  assert.equal(count(second.role, 'problems'), 2, "the first pupil's answers never go as the second's");
  assert.equal(count(first.role, 'problems'), firstsProblems);

  // The first pupil back: what waited goes, as theirs (the drill left at
  // the switch, its two answers and the problem then on screen).
  await pupil.click('#who');
  await pupil.click('#switch-other');
  await sleep(500);
  await loginShown();
  await typeCode(first.code);
  await loggedInAs(first);
  await serverHas("the first pupil's answers that waited", () =>
    count(first.role, 'problems') === firstsProblems + 3 && count(first.role, 'drills') === firstsDrills + 1);
  assert.equal(count(second.role, 'problems'), 2);
});

test('a session the school ends: the login screen, the answers kept and sent once the pupil is back',
     { skip, timeout: 120000 }, async () => {
  const before = count(first.role, 'problems');
  await pupil.start('Button31');
  await answer(1);
  await serverHas('the first answer', () => count(first.role, 'problems') === before + 1);
  execFileSync('psql', [process.env.DRIMO_PG, '-X', '-q', '-c', `SELECT drimo.end_sessions('${first.role}')`]);
  await answer(1);
  await loginShown();
  await loginSays('もう いちど ログインしてね。こたえは きえて いないよ。');
  assert.equal(count(first.role, 'problems'), before + 1);
  // The same pupil again: the page goes on where it was, and what waited goes.
  await typeCode(first.code);
  await pupil.waitFor("document.documentElement.dataset.login === 'hidden'", 'the login screen gone');
  assert.equal(await pupil.problemNumber(), 3);
  await serverHas('the answer given as the session ended', () => count(first.role, 'problems') === before + 2);
});

test('without a network the page opens for the pupil last logged in; the answers go once it is back',
     { skip, timeout: 120000 }, async () => {
  await pupil.waitFor('navigator.serviceWorker.controller !== null', 'the page kept for use offline');
  const before = count(first.role, 'problems');
  await network(false);
  await pupil.reload();
  assert.equal(await pupil.evaluate('document.documentElement.dataset.pupil'), first.role);
  await pupil.start('Button31');
  await answer(1);
  await sleep(2000);
  assert.equal(count(first.role, 'problems'), before, 'nothing goes without a network');
  await network(true);
  // The answer, and the problem on screen when the drill before was left.
  await serverHas('the answer given offline', () => count(first.role, 'problems') === before + 2);
});

test("the teacher logs in on the server's own page and sees the class", { skip, timeout: 120000 }, async () => {
  await client.Page.navigate({ url: `${server}/teacher` });
  await pupil.waitFor("document.getElementById('role') !== null", 'the teacher\'s login form');
  await pupil.evaluate(`(() => {
    document.getElementById('role').value = ${JSON.stringify(teacher.role)};
    document.getElementById('password').value = ${JSON.stringify(teacher.password)};
    document.getElementById('password').form.submit();
  })()`);
  await pupil.waitFor("document.readyState === 'complete' && document.getElementById('role') === null",
                      'the teacher logged in');
  await client.Page.navigate({ url: `${server}/teacher/class/${encodeURIComponent(teacher.group)}` });
  await pupil.waitFor(`document.readyState === 'complete' && document.body.innerText.includes(${JSON.stringify(first.role)})`,
                      'the class page with the pupils');
  const page = await pupil.evaluate('document.body.innerText');
  assert.ok(page.includes(second.role));
  assert.ok(await pupil.evaluate('document.querySelector("table") !== null'), 'a table of the pupils');
});
