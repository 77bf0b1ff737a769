// A pupil at the page, as the robot plays one: keys, clicks and taps sent
// over the DevTools protocol, and what the window shows read back from the
// page, its accessibility tree and its live region.
'use strict';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The key picture of a digit.
const KeyPictures = ['Image41', 'Image44', 'Image45', 'Image46', 'Image47', 'Image48', 'Image49',
                     'Image50', 'Image51', 'Image52'];
const keyOf = (digit) => `[data-control=${KeyPictures[digit]}]`;

class Pupil {
  constructor(client) { this.c = client; }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.c.Runtime.evaluate({
      expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description}`);
    return result.value;
  }

  async waitFor(expression, what, ms = 10000) {
    const end = Date.now() + ms;
    for (;;) {
      // While the page is being replaced there may be no document to ask.
      const value = await this.evaluate(expression).catch(() => false);
      if (value) return value;
      if (Date.now() > end) throw new Error(`waited in vain for ${what || expression}`);
      await sleep(20);
    }
  }

  async open(url) {
    await this.c.Page.navigate({ url });
    await this.ready();
  }

  async reload() {
    await this.c.Page.reload({ ignoreCache: false });
    await this.ready();
  }

  async ready() {
    await sleep(100);
    await this.waitFor("document.documentElement.dataset.ready === 'true' && document.documentElement.dataset.record !== undefined",
                       'the page and its record to be ready', 30000);
  }

  // --- What the window shows --------------------------------------------------
  said() { return this.evaluate("document.getElementById('live').textContent"); }
  text(control) {
    return this.evaluate(`document.querySelector('[data-control=${control}]')?.textContent ?? null`);
  }
  shown(control) {
    return this.evaluate(`(() => { const e = document.querySelector('[data-control=${control}]');
                                   return !!e && e.style.display !== 'none'; })()`);
  }
  problemNumber() { return this.text('Edit1').then(Number); }

  async accessibleNodes() {
    const { nodes } = await this.c.Accessibility.getFullAXTree();
    return nodes.filter((n) => !n.ignored).map((n) => ({ role: n.role?.value, name: n.name?.value ?? '' }));
  }

  // The problem on screen, as a screen reader is told it: "17 ÷ 5 ＝".
  async problem() {
    const nodes = await this.accessibleNodes();
    for (const node of nodes) {
      const found = /^(\d+) ÷ (\d+) ＝$/.exec(node.name);
      if (found) {
        const dividend = Number(found[1]), divisor = Number(found[2]);
        return { dividend, divisor, quotient: Math.trunc(dividend / divisor), remainder: dividend % divisor };
      }
    }
    throw new Error('no problem in the accessibility tree');
  }

  // --- Keys, clicks, taps -------------------------------------------------------
  async key(character) {
    const named = { '\b': ['Backspace', 'Backspace', 8], '\r': ['Enter', 'Enter', 13],
                    ' ': [' ', 'Space', 32] }[character];
    const [key, code, vk] = named || [character, /\d/.test(character) ? 'Digit' + character : 'Key' + character.toUpperCase(),
                                      character.toUpperCase().charCodeAt(0)];
    const text = character === '\b' ? undefined : character;
    await this.c.Input.dispatchKeyEvent({ type: 'keyDown', key, code, text, windowsVirtualKeyCode: vk });
    await this.c.Input.dispatchKeyEvent({ type: 'keyUp', key, code, windowsVirtualKeyCode: vk });
  }

  async centre(selector) {
    const box = await this.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)})
      .getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
    return { x: box[0], y: box[1] };
  }

  async click(selector) {
    const { x, y } = await this.centre(selector);
    await this.c.Input.dispatchMouseEvent({ type: 'mouseMoved', x, y });
    await this.c.Input.dispatchMouseEvent({ type: 'mousePressed', x, y, button: 'left', buttons: 1, clickCount: 1 });
    await this.c.Input.dispatchMouseEvent({ type: 'mouseReleased', x, y, button: 'left', buttons: 0, clickCount: 1 });
  }

  // A screen reader's press on a key picture: a click no pointer took part in.
  async press(digit) {
    await this.evaluate(`document.querySelector('${keyOf(digit)}').click()`);
  }

  async tap(selector) {
    const { x, y } = await this.centre(selector);
    await this.c.Input.dispatchTouchEvent({ type: 'touchStart', touchPoints: [{ x, y }] });
    await this.c.Input.dispatchTouchEvent({ type: 'touchEnd', touchPoints: [] });
  }

  // The number of problems, from the radio group: 10, 20, 50 or 100.
  async chooseCount(count) {
    const index = [10, 20, 50, 100].indexOf(count);
    await this.click(`[data-control=RadioGroup1] label:nth-of-type(${index + 1}) input`);
    await this.waitFor(`document.querySelectorAll('[data-control=RadioGroup1] input')[${index}].checked`);
  }

  // Starts a drill with the button of its kind and waits for problem 1.
  async start(button) {
    await this.click(`[data-control=${button}]`);
    await this.waitFor("document.querySelector('[data-control=Edit1]').textContent === '1'", 'problem 1');
  }

  // Answers the problem on screen right; waits for the next one (or the end).
  async answerRight(via = (digit) => this.key(String(digit))) {
    const number = await this.problemNumber();
    const p = await this.problem();
    await via(p.quotient);
    if (p.remainder > 0) await via(p.remainder);
    return p;
  }

  async nextProblem(after) {
    await this.waitFor(`Number(document.querySelector('[data-control=Edit1]').textContent) === ${after + 1}`,
                       `problem ${after + 1}`);
  }

  // The record, as the page exports it: one drill a line.
  async exported() {
    const text = await this.evaluate('DrimoPage.exportText()');
    return text.split('\n').filter((line) => line.trim()).map((line) => JSON.parse(line));
  }
}

module.exports = { Pupil, sleep, keyOf };
