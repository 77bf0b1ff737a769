// Who is practising, when the page is served by the school's drimo-server:
// the login by a card's code (typed, or read from the card's QR code as the
// address's #card=…), the switch to another pupil on a shared device, and
// the record's batches posted to the server. Served as plain files (no
// server answers api/me), the page is the device's own and none of this
// shows. The program starts once it is known whose record it keeps; a
// page's life keeps one pupil's record, so another pupil starts it afresh.
'use strict';

const DrimoSchool = (() => {
  const root = document.documentElement;
  const screen = document.getElementById('login');
  const field = document.getElementById('login-code');
  const message = document.getElementById('login-message');
  const go = document.getElementById('login-go');
  const who = document.getElementById('who');
  const switcher = document.getElementById('switch');

  const Words = {
    empty: 'カードの コードを いれてね。',
    shape: 'コードは 「1234-ABCD-EFGH」の ように、すうじ 4つと もじ 8つだよ。',
    letter: 'カードに ない もじが あるよ。カードを よく みてね。',
    wrong: 'コードが ちがうよ。カードを よく みてね。',
    wait: 'いまは ログイン できないよ。すこし まってから、もう いちど してね。',
    offline: 'インターネットに つながって いないよ。つながったら、もう いちど してね。',
    failed: 'ログイン できなかったよ。せんせいに いってね。',
    again: 'もう いちど ログインしてね。こたえは きえて いないよ。',
    teacher: 'せんせいの ログイン です。カードの コードで ログインすると、ドリルが できるよ。',
  };

  // --- The card's code, read kindly --------------------------------------------
  // The same rules as the server's: spaces and dashes anywhere (full-width
  // ones, the long mark ー, the dashes an input method gives), small letters,
  // full-width digits and letters.
  const SecretLetters = 'ACDEFHJKLMNPRTUVWXY3479';
  function fold(c) {
    const code = c.codePointAt(0);
    if (code >= 0xFF01 && code <= 0xFF5E) return String.fromCharCode(code - 0xFEE0);
    if (code === 0x3000) return ' ';
    if (code === 0x30FC || code === 0xFF70 || (code >= 0x2010 && code <= 0x2015) || code === 0x2212)
      return '-';
    return c;
  }
  // { code: '1234-ABCD-EFGH' } or { fault: a key of Words }.
  function readCode(typed) {
    if (typed.length > 200) return { fault: 'shape' };
    const kept = [...typed].map(fold).filter((c) => !' -\t'.includes(c)).join('').toUpperCase();
    if (!kept) return { fault: 'empty' };
    const digits = kept.slice(0, 4), secret = kept.slice(4);
    if (!/^[0-9]{0,4}$/.test(digits)) return { fault: 'shape' };
    if ([...secret].some((c) => !SecretLetters.includes(c))) return { fault: 'letter' };
    if (digits.length !== 4 || secret.length !== 8 || Number(digits) < 1000) return { fault: 'shape' };
    return { code: digits + '-' + secret.slice(0, 4) + '-' + secret.slice(4) };
  }

  // --- What the device remembers, for a start without the network -------------
  const remembered = {
    get(key) { try { return localStorage.getItem('drimo.' + key); } catch (e) { return null; } },
    set(key, value) {
      try {
        if (value === null) localStorage.removeItem('drimo.' + key);
        else localStorage.setItem('drimo.' + key, value);
      } catch (e) { /* a browser that keeps nothing: the server still knows */ }
    },
  };

  // --- Requests to the server the page came from --------------------------------
  async function request(method, address, body, ms = 15000, more = {}) {
    const stop = new AbortController();
    const timer = setTimeout(() => stop.abort(), ms);
    try {
      const answer = await fetch(address, {
        method, credentials: 'same-origin', cache: 'no-store', signal: stop.signal,
        headers: body === undefined ? { Accept: 'application/json', ...more }
                                    : { Accept: 'application/json', 'Content-Type': 'application/json',
                                        ...more },
        body,
      });
      let json = null;
      if ((answer.headers.get('Content-Type') || '').includes('json'))
        json = await answer.json().catch(() => null);
      return { status: answer.status, json };
    } catch (e) {
      return { status: 0, json: null };  // no answer: offline, cut, too slow
    } finally {
      clearTimeout(timer);
    }
  }

  // What api/me says: a pupil or teacher, nobody (401), or that no school
  // server serves the page (plain files) — or no answer at all.
  async function me() {
    const answer = await request('GET', 'api/me', undefined, 5000);
    if (answer.status === 0) return { offline: true };
    const json = answer.json;
    if (answer.status === 401 && json && typeof json.error === 'string') return { server: true };
    if (answer.status !== 200 || !json || typeof json.role !== 'string' || !json.kind)
      return { server: false };
    return { server: true, role: json.role, kind: json.kind };
  }

  // --- The program waits until it is known whose record it keeps ----------------
  let pupil;            // undefined until known; '' for the device's own record
  let waiting = false;  // the program's start waits on it
  Module.preRun = (Module.preRun || []).concat(() => {
    if (pupil !== undefined) return;
    waiting = true;
    Module.addRunDependency('drimo-pupil');
  });
  function start(name) {
    pupil = name;
    root.dataset.pupil = name;
    if (name) {
      who.textContent = name + ' さん';
      who.hidden = false;
    }
    if (waiting) {
      waiting = false;
      Module.removeRunDependency('drimo-pupil');
    }
  }

  // --- The login screen -----------------------------------------------------------
  const behind = [document.getElementById('stage'), document.getElementById('bar')];
  let said = 0;
  function showLogin(words) {
    screen.hidden = false;
    root.dataset.login = 'shown';
    for (const e of behind) e.inert = true;
    // Emptied first, so that the same words said again are heard again.
    message.textContent = '';
    const now = ++said;
    if (words) setTimeout(() => { if (now === said) message.textContent = words; }, 50);
    closeSwitch();
    field.focus();
  }
  function hideLogin() {
    screen.hidden = true;
    root.dataset.login = 'hidden';
    for (const e of behind) e.inert = false;
    ++said;
    message.textContent = '';
    field.value = '';
  }
  const loginShown = () => !screen.hidden;

  let busy = false;
  async function logIn(typed) {
    const read = readCode(typed);
    if (read.fault) return showLogin(Words[read.fault]);
    if (busy) return;
    busy = true;
    go.disabled = true;
    screen.setAttribute('aria-busy', 'true');
    const answer = await request('POST', 'api/login/card', JSON.stringify({ code: read.code }));
    busy = false;
    go.disabled = false;
    screen.removeAttribute('aria-busy');
    if (answer.status === 200 && answer.json && typeof answer.json.role === 'string') {
      if (answer.json.kind === 'pupil') return loggedIn(answer.json.role);
      return showLogin(Words.teacher);
    }
    showLogin(answer.status === 0 ? Words.offline : answer.status === 401 ? Words.wrong
              : answer.status === 429 ? Words.wait : Words.failed);
  }

  function loggedIn(name) {
    remembered.set('server', '1');
    remembered.set('pupil', name);
    remembered.set('left', null);
    if (pupil === undefined) {
      hideLogin();
      return start(name);
    }
    if (name === pupil) {
      // The same pupil again (the session had ended): what waited goes now.
      hideLogin();
      if (DrimoPage.running()) Module._drimo_send_now();
      return;
    }
    startAfresh();  // another pupil: the page starts again with their record
  }

  // The drill under way ends as left, the record is kept, and the page
  // starts again.
  async function startAfresh() {
    if (DrimoPage.running()) Module._drimo_page_left();
    await DrimoPage.kept();
    location.reload();
  }

  document.getElementById('login-form').addEventListener('submit', (e) => {
    e.preventDefault();
    logIn(field.value);
  });

  // --- The card's QR code: the address ends #card=CODE ---------------------------
  // Read once and taken out of the address at once, so that the code is not
  // left in the address bar, the history or a bookmark.
  function cardInAddress() {
    const found = /^#card=(.*)$/.exec(location.hash);
    if (!found) return null;
    history.replaceState(history.state, '', location.pathname + location.search);
    try { return decodeURIComponent(found[1]); } catch (e) { return found[1]; }
  }
  window.addEventListener('hashchange', () => {
    const card = cardInAddress();
    if (card !== null) logIn(card);
  });

  // --- Another pupil on a shared device: the name, then ほかの ひと ---------------
  function closeSwitch() {
    switcher.hidden = true;
    who.setAttribute('aria-expanded', 'false');
  }
  who.addEventListener('click', () => {
    const open = switcher.hidden;
    switcher.hidden = !open;
    who.setAttribute('aria-expanded', open ? 'true' : 'false');
    if (open) document.getElementById('switch-other').focus();
  });
  document.getElementById('switch-back').addEventListener('click', () => { closeSwitch(); who.focus(); });
  document.getElementById('switch-other').addEventListener('click', async () => {
    // The pupil's answers stay in their own record on this device, and go
    // when they next log in. A session the server could not be told of is
    // ended the next time it is reached.
    const answer = await request('POST', 'api/logout', '{}', 5000);
    if (answer.status !== 204 && answer.status !== 200 && answer.status !== 401)
      remembered.set('left', pupil);
    remembered.set('pupil', null);
    startAfresh();
  });
  // Another tab of this device logged in or out: this one starts afresh, so
  // that it never sends one pupil's record with another's session.
  window.addEventListener('storage', (e) => {
    if (e.key === 'drimo.pupil' && pupil && e.newValue !== pupil) startAfresh();
  });

  // --- The record's batches ------------------------------------------------------------
  // The session is checked to be this pupil's first, and the server holds
  // the batch to this pupil again inside its transaction: a session another
  // pupil started in another tab never carries this one's answers. The
  // program hears the status; 0 when no answer came.
  async function postBatch(id, body) {
    let status = 0;
    const session = await request('GET', 'api/me', undefined, 10000);
    if (session.status === 401 || (session.status === 200 && session.json?.role !== pupil))
      status = 401;
    else if (session.status !== 200)
      status = session.status;
    else
      status = (await request('POST', 'api/batch', body, 30000,
                              { 'X-Drimo-Pupil': encodeURIComponent(pupil) })).status;
    Module._drimo_batch_answered(id, status);
  }

  function sessionEnded() {
    remembered.set('pupil', null);
    showLogin(Words.again);
  }

  window.addEventListener('online', () => {
    if (pupil && DrimoPage.running()) Module._drimo_send_now();
    else if (pupil === undefined && loginShown()) begin();
  });

  // --- The start -------------------------------------------------------------------
  async function begin() {
    const card = cardInAddress();
    if (card !== null) return logIn(card);
    const found = await me();
    if (found.offline) {
      // Without the network: the pupil this device last had, if any.
      if (remembered.get('server') !== '1') return start('');
      const last = remembered.get('pupil');
      return last ? start(last) : showLogin(Words.offline);
    }
    if (!found.server) {
      remembered.set('server', null);
      return start('');
    }
    remembered.set('server', '1');
    if (found.role && found.kind === 'pupil' && remembered.get('left') !== found.role)
      return loggedIn(found.role);
    if (found.role && found.kind === 'pupil') await request('POST', 'api/logout', '{}', 5000);
    remembered.set('left', null);
    remembered.set('pupil', null);
    showLogin(found.role ? Words.teacher : '');
  }
  begin();

  return {
    pupil: () => pupil || '',
    postBatch,
    sessionEnded,
    readCode,
  };
})();
