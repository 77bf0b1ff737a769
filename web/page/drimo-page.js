// The page's half of the browser backend (web/): the elements the window's
// controls become, the drawing surface behind them, the events that go
// back to the program, the live region a screen reader hears, and the
// browser storage that keeps the learning record. The program calls the
// functions of DrimoPage; the page calls the program's exported functions.
'use strict';

const DrimoPage = (() => {
  const W = 826, H = 688;
  const form = document.getElementById('form');
  const canvas = document.getElementById('canvas');
  const logList = document.getElementById('log');
  const live = document.getElementById('live');
  const notice = document.getElementById('notice');
  const Kind = ['picture', 'label', 'button', 'edit', 'radio', 'group', 'check', 'spin'];
  const elements = new Map();     // control id → element
  const described = new Map();    // control id → what a screen reader is told of it
  const logLines = new Map();     // item → element, for the lines the window paints
  let scale = 1;

  const colour = (c) => '#' + (c >>> 0).toString(16).padStart(6, '0');
  const pixelScale = () => scale * (window.devicePixelRatio || 1);
  // The desktop's rule: the double-size twin from 1.5 device pixels on.
  const pictureFile = (name, twin) =>
    'assets/' + name + (twin && pixelScale() >= 1.5 ? '@2x' : '') + '.jpg';

  // --- Pictures, loaded once and kept decoded ------------------------------
  const pictures = new Map();
  function pictureImage(file) {
    let image = pictures.get(file);
    if (!image) {
      image = new Image();
      image.src = file;
      // A picture drawn on the surface before it had arrived is drawn now.
      const drawnBefore = () => ops.some((o) => o.kind === 'picture' && pictureFile(o.name, o.twin) === file);
      image.decode().then(() => { if (drawnBefore()) replay(); }, () => {});
      pictures.set(file, image);
    }
    return image;
  }

  // --- Controls ------------------------------------------------------------
  function make(id, kind, parent, name) {
    const type = Kind[kind];
    let element;
    if (type === 'button') {
      element = document.createElement('button');
      element.type = 'button';
      element.addEventListener('click', () => Module._drimo_click(id));
    } else if (type === 'radio') {
      // The caption above a box of items, as the desktop draws a radio group.
      element = document.createElement('div');
      element.className = 'radio';
      element.setAttribute('role', 'radiogroup');
      element.appendChild(document.createElement('span')).className = 'caption';
      element.appendChild(document.createElement('div')).className = 'box';
    } else {
      element = document.createElement('div');
      element.className = type;
      if (type === 'picture') {
        element.appendChild(document.createElement('img')).alt = '';
        element.setAttribute('aria-hidden', 'true');
        // A screen reader's press (no pointer took part) presses the key.
        element.addEventListener('click', (e) => {
          const item = element.dataset.item;
          if (e.detail === 0 && item !== undefined) Module._drimo_press(Number(item));
        });
      } else if (type === 'edit') {
        // A box that only shows a figure: read only, never a text field, so no
        // input method composes in it and no on-screen keyboard comes up.
        element.setAttribute('role', 'textbox');
        element.setAttribute('aria-readonly', 'true');
      } else if (type === 'label') {
        element.setAttribute('aria-hidden', 'true');
      }
    }
    element.dataset.control = name;
    element.style.position = 'absolute';
    (elements.get(parent) || form).appendChild(element);
    elements.set(id, element);
    if (described.has(id)) describe(id);
  }

  function place(id, left, top, width, height, visible, enabled, z, tab) {
    const e = elements.get(id);
    if (!e) return;
    const s = e.style;
    s.left = left + 'px'; s.top = top + 'px';
    s.width = width + 'px'; s.height = height + 'px';
    s.display = visible ? '' : 'none';
    s.zIndex = z;
    const radio = e.classList.contains('radio');
    if (e.tagName === 'BUTTON') e.disabled = !enabled;
    for (const r of radio ? e.querySelectorAll('input') : []) r.disabled = !enabled;
    if (tab >= 0 && !radio) e.tabIndex = tab;
    if (radio) e.dataset.tab = tab;
    for (const r of radio ? e.querySelectorAll('input') : []) r.tabIndex = tab;
  }

  // A text too wide for the room it has is condensed to fit, as on the desktop.
  function fitWidth(id, room) {
    const e = elements.get(id);
    if (!e) return;
    e.style.transformOrigin = '0 0';
    e.style.transform = room > 0 ? 'scaleX(' + room + ')' : '';
  }

  function font(id, stack, px, fore, back) {
    const e = elements.get(id);
    if (!e) return;
    e.style.fontFamily = stack;
    e.style.fontSize = px + 'px';
    if (e.tagName === 'BUTTON') return;  // buttons keep the system's look
    e.style.color = colour(fore);
    e.style.background = e.classList.contains('picture') ? '' : colour(back);
  }

  function text(id, words) {
    const e = elements.get(id);
    if (!e) return;
    const target = e.classList.contains('radio') ? e.firstChild : e;
    if (target.textContent !== words) target.textContent = words;
    if (e.classList.contains('radio')) e.setAttribute('aria-label', words);
  }

  function picture(id, name, twin, stretch, width, height) {
    const e = elements.get(id);
    if (!e) return;
    const img = e.firstChild;
    img.dataset.name = name;
    img.dataset.twin = twin ? '1' : '';
    if (!name) { img.removeAttribute('src'); img.style.display = 'none'; return; }
    const file = pictureFile(name, twin);
    pictureImage(file);
    if (img.getAttribute('src') !== file) img.src = file;
    img.style.display = '';
    img.style.width = stretch ? '100%' : width + 'px';
    img.style.height = stretch ? '100%' : height + 'px';
  }

  function items(id, lines, chosen) {
    const e = elements.get(id);
    if (!e) return;
    const words = lines ? lines.split('\n') : [];
    let labels = [...e.querySelectorAll('label')];
    if (labels.map((l) => l.textContent).join('\n') !== lines) {
      labels.forEach((l) => l.remove());
      words.forEach((word, index) => {
        const label = document.createElement('label');
        const input = label.appendChild(document.createElement('input'));
        input.type = 'radio';
        input.name = 'choice-' + id;
        input.tabIndex = Number(e.dataset.tab || -1);
        input.addEventListener('change', () => { if (input.checked) Module._drimo_choose(id, index); });
        label.append(word);
        e.lastChild.appendChild(label);
      });
      labels = [...e.querySelectorAll('label')];
    }
    // One column of items sharing the height below the caption evenly.
    const line = Math.ceil(parseFloat(e.style.fontSize || '12') * 1.2);
    const free = Math.max(0, parseFloat(e.style.height) - line - 5);
    const each = labels.length ? Math.floor(free / labels.length) : 0;
    e.lastChild.style.top = line + 'px';
    labels.forEach((label, index) => {
      label.style.top = (1 + (free % Math.max(1, labels.length)) / 2 + index * each) + 'px';
      label.style.height = each + 'px';
      label.firstChild.checked = index === chosen;
    });
  }

  // --- What a screen reader is told ----------------------------------------
  function accessible(item, id, button, name, showing, enabled, left, top, width, height) {
    if (id < 0) return logLine(item, name, showing, left, top, width, height);
    described.set(id, { item, button, name, showing, enabled });
    describe(id);
  }

  function describe(id) {
    const e = elements.get(id), d = described.get(id);
    if (!e || !d) return;
    if (e.tagName === 'BUTTON' || e.classList.contains('radio') || e.classList.contains('edit')) {
      if (d.name) e.setAttribute('aria-label', d.name);
      return;
    }
    e.dataset.item = d.item;
    if (!d.showing) { e.setAttribute('aria-hidden', 'true'); return; }
    e.removeAttribute('aria-hidden');
    if (e.classList.contains('label')) { e.removeAttribute('aria-label'); return; }
    e.setAttribute('role', d.button ? 'button' : 'img');
    e.setAttribute('aria-label', d.name);
    if (d.button) e.setAttribute('aria-disabled', d.enabled ? 'false' : 'true');
  }

  function logLine(item, name, showing, left, top, width, height) {
    let line = logLines.get(item);
    if (!line && !showing) return;  // made when its line is first written
    if (!line) {
      line = logList.appendChild(document.createElement('div'));
      line.setAttribute('role', 'listitem');
      logLines.set(item, line);
    }
    Object.assign(line.style, { left: left + 'px', top: top + 'px', width: width + 'px',
                                height: height + 'px', display: showing ? '' : 'none' });
    line.textContent = name;
  }

  // Each message replaces the one before, so the same words said twice are
  // heard twice.
  function say(words) {
    const p = document.createElement('p');
    p.textContent = words;
    live.replaceChildren(p);
  }

  function focus(id) {
    const e = elements.get(id);
    if (e) (e.querySelector('input:checked') || e.querySelector('input') || e).focus({ preventScroll: true });
  }

  function title(words) { document.title = words; }

  // --- Timers ---------------------------------------------------------------
  // A spaced timer counts each interval from the end of the tick before, so
  // two of its ticks are never closer than that. Any other keeps the pace of
  // the clock: a browser slows the timers of a page in the background, and
  // the ticks it held back come all at once when it wakes (the drill clock
  // counts them).
  const MaxTicksAtOnce = 6000;
  function startTimer(index, interval, spaced) {
    if (spaced) {
      const next = () => setTimeout(() => { Module._drimo_tick(index); next(); }, interval);
      next();
      return;
    }
    const start = performance.now();
    let ticks = 0;
    setInterval(() => {
      const due = Math.floor((performance.now() - start) / interval);
      for (let n = 0; ticks < due && n < MaxTicksAtOnce; ++n, ++ticks) Module._drimo_tick(index);
    }, interval);
  }

  // --- The drawing surface --------------------------------------------------
  // Everything drawn is kept and drawn again at every change of scale, so the
  // surface stays sharp; what a later opaque rectangle covers is dropped.
  let ops = [];
  const context = canvas.getContext('2d');
  const measurer = document.createElement('canvas').getContext('2d');

  const measured = new Map();
  function measure(words, stack, px) {
    const key = px + '\n' + stack + '\n' + words;
    if (measured.has(key)) return measured.get(key);
    measurer.font = px + 'px ' + stack;
    const m = measurer.measureText(words);
    const ascent = m.fontBoundingBoxAscent ?? px * 0.88;
    const descent = m.fontBoundingBoxDescent ?? px * 0.12;
    const packed = (Math.min(Math.ceil(m.width), 0x7FFF) << 16) | Math.min(Math.ceil(ascent + descent), 0xFFFF);
    measured.set(key, packed);
    return packed;
  }

  function run(op) {
    const c = context;
    switch (op.kind) {
      case 'rect': {
        const [l, t, r, b] = [Math.min(op.l, op.r), Math.min(op.t, op.b),
                              Math.max(op.l, op.r), Math.max(op.t, op.b)];
        if (r - l <= 0 || b - t <= 0) return;
        c.fillStyle = colour(op.pen);
        c.fillRect(l, t, r - l, b - t);
        c.fillStyle = colour(op.brush);
        c.fillRect(l + 1, t + 1, Math.max(0, r - l - 2), Math.max(0, b - t - 2));
        return;
      }
      case 'text': {
        c.font = op.px + 'px ' + op.stack;
        const m = c.measureText(op.words);
        const ascent = m.fontBoundingBoxAscent ?? op.px * 0.88;
        const descent = m.fontBoundingBoxDescent ?? op.px * 0.12;
        c.fillStyle = colour(op.brush);
        c.fillRect(op.x, op.y, Math.ceil(m.width), Math.ceil(ascent + descent));
        c.fillStyle = colour(op.colour);
        c.textBaseline = 'alphabetic';
        c.fillText(op.words, op.x, op.y + ascent);
        return;
      }
      case 'picture': {
        const image = pictureImage(pictureFile(op.name, op.twin));
        if (image.complete && image.naturalWidth) c.drawImage(image, op.x, op.y, op.w, op.h);
        return;
      }
      case 'line': {
        c.strokeStyle = colour(op.pen);
        c.lineWidth = 1;
        c.beginPath();
        c.moveTo(op.x1 + 0.5, op.y1 + 0.5);
        c.lineTo(op.x2 + 0.5, op.y2 + 0.5);
        c.stroke();
        return;
      }
    }
  }

  function inside(op, l, t, r, b) {
    const box = op.kind === 'rect' ? [op.l, op.t, op.r, op.b]
              : op.kind === 'picture' ? [op.x, op.y, op.x + op.w, op.y + op.h]
              : op.kind === 'text' ? [op.x, op.y, op.x + op.px * op.words.length, op.y + op.px * 2]
              : [Math.min(op.x1, op.x2), Math.min(op.y1, op.y2), Math.max(op.x1, op.x2) + 1, Math.max(op.y1, op.y2) + 1];
    return box[0] >= l && box[1] >= t && box[2] <= r && box[3] <= b;
  }

  function draw(op) {
    if (op.kind === 'rect') ops = ops.filter((o) => !inside(o, op.l, op.t, op.r, op.b));
    ops.push(op);
    run(op);
  }

  function replay() {
    const ratio = pixelScale();
    const width = Math.round(W * ratio), height = Math.round(H * ratio);
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.fillStyle = '#008000';
    context.fillRect(0, 0, W, H);
    ops.forEach(run);
  }

  // --- The window scaled to fit ----------------------------------------------
  function fit() {
    const stage = document.getElementById('stage');
    const room = stage.getBoundingClientRect();
    scale = Math.min(room.width / W, room.height / H) || 1;
    form.style.transform = 'scale(' + scale + ')';
    form.style.left = Math.max(0, (room.width - W * scale) / 2) + 'px';
    form.style.top = Math.max(0, (room.height - H * scale) / 2) + 'px';
    replay();
    for (const img of form.querySelectorAll('.picture img'))
      if (img.dataset.name) {
        const file = pictureFile(img.dataset.name, img.dataset.twin === '1');
        if (img.getAttribute('src') !== file) img.src = file;
      }
  }
  window.addEventListener('resize', fit);
  fit();

  // --- Keys, pointer and touch ------------------------------------------------
  const ready = () => typeof Module !== 'undefined' && Module.calledRun;
  const swallowed = new Set();
  document.addEventListener('keydown', (e) => {
    if (!ready() || e.ctrlKey || e.metaKey || e.altKey || e.isComposing) return;
    // The bar's controls and the login screen take their own keys.
    if (document.documentElement.dataset.login === 'shown') return;
    if (e.target.closest && e.target.closest('#bar, #login')) return;
    const key = e.key.length === 1 && e.key.charCodeAt(0) < 128 ? e.key.charCodeAt(0)
              : e.key === 'Enter' ? 13 : e.key === 'Backspace' ? 8 : 0;
    if (!key || key === 9) return;
    const left = Module._drimo_key(key);
    // A digit never types anywhere, and a key the window took presses nothing.
    if (left === 0 || key === 8 || (key >= 48 && key <= 57)) {
      e.preventDefault();
      if (key === 32) swallowed.add(e.code);
    }
  });
  document.addEventListener('keyup', (e) => {
    if (swallowed.delete(e.code)) e.preventDefault();
  });

  const shiftBits = (e) => (e.shiftKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.ctrlKey ? 4 : 0) |
    (e.buttons & 1 ? 8 : 0) | (e.buttons & 2 ? 16 : 0) | (e.buttons & 4 ? 32 : 0);
  function clientPoint(e) {
    const box = form.getBoundingClientRect();
    return [Math.floor((e.clientX - box.left) / scale), Math.floor((e.clientY - box.top) / scale)];
  }
  // Presses on the pictures go to the window; its buttons and boxes take their own.
  const onPicture = (e) => !e.target.closest('button, .radio');
  let holding = null;
  form.addEventListener('pointerdown', (e) => {
    if (!ready() || !onPicture(e) || (e.pointerType === 'mouse' && e.button > 2)) return;
    e.preventDefault();  // no focus change, no text selection, no emulated mouse
    if (holding === null) { holding = e.pointerId; form.setPointerCapture(e.pointerId); }
    const [x, y] = clientPoint(e);
    Module._drimo_mouse(1, e.pointerType === 'mouse' ? e.button : 0, shiftBits(e) | 8, x, y);
  });
  form.addEventListener('pointerup', (e) => {
    if (!ready() || e.pointerId !== holding) return;
    holding = null;
    const [x, y] = clientPoint(e);
    Module._drimo_mouse(0, e.pointerType === 'mouse' ? e.button : 0, shiftBits(e), x, y);
  });
  // A touch the browser takes over (a scroll, a gesture) lets the key go
  // without pressing it.
  form.addEventListener('pointercancel', (e) => {
    if (!ready() || e.pointerId !== holding) return;
    holding = null;
    Module._drimo_mouse(0, 0, 0, -1, -1);
  });
  form.addEventListener('contextmenu', (e) => e.preventDefault());
  form.addEventListener('dblclick', (e) => e.preventDefault());

  // --- The record in the browser's storage --------------------------------------
  let refusedSaid = false;
  function storageRefused() {
    if (refusedSaid) return;
    refusedSaid = true;
    const words = 'この ブラウザでは こたえの きろくが のこらないよ。ドリルは このまま できるよ。';
    notice.textContent = words;
    say(words);
  }

  let syncing = false, again = false, whenKept = [];
  function keepStorage() {
    if (!storageOpen) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) storageRefused();
      if (again) { again = false; keepStorage(); return; }
      whenKept.splice(0).forEach((resolve) => resolve());
    });
  }
  // Resolves once what the record wrote so far is in the browser's storage.
  function kept() {
    if (!storageOpen || !syncing) return Promise.resolve();
    return new Promise((resolve) => whenKept.push(resolve));
  }

  let storageOpen = false;
  // The record can be saved or filled from a file once it is read.
  function recordReady(kept) {
    document.documentElement.dataset.record = kept ? 'kept' : 'not-kept';
    for (const control of document.querySelectorAll('#bar button, #bar input')) control.disabled = false;
  }

  function openStorage(folder) {
    const done = () => { Module._drimo_storage_ready(); recordReady(storageOpen); };
    try {
      FS.mkdirTree(folder);
      if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      storageRefused();
      return done();
    }
    FS.syncfs(true, (error) => {
      if (error) storageRefused(); else storageOpen = true;
      done();
    });
    // Asked, not required: a browser that says no may still clear the record
    // when it runs short of room.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  }

  // The record's writing waits for the frame that shows the key to be drawn,
  // so a key never waits for it; a page in the background draws no frames,
  // and there it runs a moment later.
  let scheduled = false;
  function scheduleTasks() {
    if (scheduled) return;
    scheduled = true;
    const run = () => {
      if (!scheduled) return;
      scheduled = false;
      Module._drimo_run_tasks();
      keepStorage();
    };
    requestAnimationFrame(() => setTimeout(run, 0));
    setTimeout(run, 100);
  }

  window.addEventListener('pagehide', () => { if (ready()) Module._drimo_page_left(); });

  // --- Export and import ------------------------------------------------------------
  function exportText() { return ready() ? Module.UTF8ToString(Module._drimo_export()) : ''; }
  function importText(words) {
    return ready() ? Module.ccall('drimo_import', 'string', ['string'], [words]) : '';
  }
  document.getElementById('export').addEventListener('click', () => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([exportText()], { type: 'application/x-ndjson' }));
    link.download = 'drimo-records.jsonl';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  });
  document.getElementById('import').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    if (!file) return;
    notice.textContent = importText(await file.text());
    e.target.value = '';
  });

  // After the first frame: every picture decoded ahead, and the page kept for
  // use without the network.
  window.addEventListener('load', () => {
    if ('serviceWorker' in navigator && location.protocol !== 'file:')
      navigator.serviceWorker.register('sw.js').catch(() => {});
  });

  return { make, place, fitWidth, font, text, picture, items, accessible, say, focus, title, startTimer,
           measure, replay, openStorage, scheduleTasks, keepStorage, kept, exportText, importText,
           running: ready,
           canvasRectangle: (l, t, r, b, pen, brush) => draw({ kind: 'rect', l, t, r, b, pen, brush }),
           canvasText: (x, y, words, stack, px, colour, brush) =>
             draw({ kind: 'text', x, y, words, stack, px, colour, brush }),
           canvasPicture: (x, y, name, twin, w, h) => draw({ kind: 'picture', x, y, name, twin, w, h }),
           canvasLine: (x1, y1, x2, y2, pen) => draw({ kind: 'line', x1, y1, x2, y2, pen }) };
})();

// The program is running once its main has returned.
var Module = { postRun: [() => { document.documentElement.dataset.ready = 'true'; }] };
