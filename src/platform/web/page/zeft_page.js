// The page's side of the module (included before the module's own script, after the build's
// page_protocol.js, whose zeftProtocol holds the numbers both sides use): the keyboard events,
// the canvas, the speaker through Web Audio, the files kept in IndexedDB, and the claim on the
// course that lets one tab of the browser run it at a time.
Module.zeftPage = (function () {
  const flag = zeftProtocol.event;
  const drawn = zeftProtocol.draw;
  const stored = zeftProtocol.stored;
  const border_px = 8;  // the border band around the screen at scale 1
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const events = [];
  let wake = null;
  let audio = null;
  let ended = false;
  let shownBorder = -1;
  // This tab runs the course: it takes the keys and it alone writes the learner record.
  let running = false;

  // Keys whose browser action stays: full screen, the browser's tools, and Ctrl+Shift or Ctrl+Alt
  // combinations (its tabs and windows), none of which the course uses. AltGr, which some systems
  // report as Ctrl+Alt, types a character of the learner's layout: that is the course's.
  function browserKeeps(e) {
    if (e.code === 'F11' || e.code === 'F12') return true;
    if (!e.ctrlKey || !e.code.startsWith('Key')) return false;
    if (e.shiftKey) return true;
    return e.altKey && !(e.getModifierState && e.getModifierState('AltGraph'));
  }

  function flagsOf(e, kind) {
    const state = name => e.getModifierState && e.getModifierState(name);
    return kind | (e.shiftKey ? flag.shift : 0) | (e.ctrlKey ? flag.ctrl : 0) | (e.altKey ? flag.alt : 0) |
           (state('NumLock') ? flag.num_lock : 0) | (state('AltGraph') ? flag.alt_graph : 0);
  }

  function push(event) {
    events.push(event);
    if (wake) wake();
  }

  function startAudio() {
    // Browsers let a page sound only after the learner has done something on it.
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (Context) audio = new Context();
    }
    if (audio && audio.state === 'suspended') audio.resume();
  }

  let printScreenDown = false;  // its press reached the page
  window.addEventListener('keydown', e => {
    if (!running) return;
    startAudio();
    if (browserKeeps(e)) return;
    e.preventDefault();
    if (e.code === 'PrintScreen') printScreenDown = true;
    if (ended) hideEnded();
    push({ code: e.code, key: e.key, flags: flagsOf(e, 0) });
  });
  window.addEventListener('keyup', e => {
    if (!running) return;
    if (!browserKeeps(e)) e.preventDefault();
    // Some systems keep the press of PrtSc for their screenshot and give the page its release only.
    if (e.code === 'PrintScreen' && !printScreenDown) {
      push({ code: e.code, key: e.key, flags: flagsOf(e, 0) });
    }
    if (e.code === 'PrintScreen') printScreenDown = false;
    push({ code: e.code, key: e.key, flags: flagsOf(e, flag.key_up) });
  });
  window.addEventListener('blur', () => { if (running) push({ code: '', key: '', flags: flag.focus_lost }); });
  canvas.addEventListener('pointerdown', () => { startAudio(); canvas.focus(); });

  // A page out of sight may be closed, or its tab discarded, without another word: the place is
  // kept each time it goes (the learner may come back to it; then the run goes on).
  function keepPlace() {
    if (!running || events.some(e => e.flags & flag.page_hidden)) return;
    push({ code: '', key: '', flags: flag.page_hidden });
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') keepPlace();
  });
  window.addEventListener('pagehide', keepPlace);

  // The largest whole scale at which the screen and its border fit the space left for it. Where
  // the header would push the screen out of sight, the screen comes first; where the room is
  // smaller than the screen, the screen keeps its top left corner on the page and is cut on the
  // right and at the bottom.
  const header = document.querySelector('header');
  const pc = document.getElementById('pc');
  function fit() {
    const w = canvas.width, h = canvas.height;
    document.body.classList.toggle('screen-first',
                                   !!header && header.offsetHeight + h > window.innerHeight);
    const room = pc.getBoundingClientRect();
    const availW = Math.max(room.width, w);
    const availH = Math.max(window.innerHeight - room.top, h);
    const scale = Math.max(1, Math.floor(Math.min(availW / w, availH / h)));
    canvas.style.width = (w * scale) + 'px';
    canvas.style.height = (h * scale) + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

  const endedNote = document.getElementById('ended');
  const endedText = endedNote ? endedNote.textContent : '';
  function hideEnded() { ended = false; if (endedNote) endedNote.hidden = true; }
  // What a program reports when it cannot go on (bad course data, the storage refused the
  // learner record) is shown with the end of the run, not only in the console.
  let report = '';
  Module.printErr = text => { console.warn(text); report = text; };

  // The files of the course folder that the course wrote (the learner record), kept by path; and
  // what was found there that the course cannot read, set aside until the learner is forgotten.
  const store = (function () {
    const names = ['files', 'aside'];
    let opened = null;
    function openAt(version) {
      return new Promise((resolve, reject) => {
        const request = version ? indexedDB.open('zeftron', version) : indexedDB.open('zeftron');
        request.onupgradeneeded = () => {
          const db = request.result;
          if (!db.objectStoreNames.contains('files')) db.createObjectStore('files');
          if (!db.objectStoreNames.contains('aside')) db.createObjectStore('aside', { autoIncrement: true });
        };
        request.onsuccess = () => {
          const db = request.result;
          // A newer page that needs another layout asks for it; this one opens anew when it writes.
          db.onversionchange = () => { db.close(); opened = null; };
          resolve(db);
        };
        request.onerror = () => reject(request.error);
      });
    }
    function open() {
      if (!opened) {
        opened = !window.indexedDB ? Promise.reject('no IndexedDB') : openAt(0).then(db => {
          // A store missing (an older page's database) is added by an upgrade.
          if (names.every(name => db.objectStoreNames.contains(name))) return db;
          const version = db.version + 1;
          db.close();
          return openAt(version);
        });
        opened.catch(() => { opened = null; });
      }
      return opened;
    }
    function transaction(scope, mode, work) {
      return open().then(db => new Promise((resolve, reject) => {
        // 'strict' durability: the transaction completes once the data is on disk.
        const tx = db.transaction(scope, mode, { durability: 'strict' });
        const result = work(tx);
        // Committed at once: a page that is being closed has no later turn of its event loop in
        // which the transaction would commit by itself.
        if (mode === 'readwrite' && tx.commit) tx.commit();
        tx.oncomplete = () => resolve(result && result.result);
        tx.onerror = () => reject(tx.error);
        tx.onabort = () => reject(tx.error);
      }));
    }
    return {
      put(path, bytes) {
        return transaction('files', 'readwrite', tx => tx.objectStore('files').put(bytes, path));
      },
      clear() {
        return transaction(names, 'readwrite', tx => { names.forEach(n => tx.objectStore(n).clear()); });
      },
      // Every [key, value] of the course folder's files.
      entries() {
        return transaction('files', 'readonly', tx => {
          const files = [];
          const cursor = tx.objectStore('files').openCursor();
          cursor.onsuccess = () => {
            const c = cursor.result;
            if (c) { files.push([c.key, c.value]); c.continue(); }
          };
          return { get result() { return files; } };
        });
      },
      // Moves [key, value] entries out of the course folder's files.
      setAside(entries) {
        return transaction(names, 'readwrite', tx => {
          // (No destructuring here: the build's script optimiser does not keep it.)
          for (const entry of entries) {
            tx.objectStore('aside').add({ key: entry[0], value: entry[1], setAside: new Date().toISOString() });
            tx.objectStore('files').delete(entry[0]);
          }
        });
      },
    };
  })();

  // The bytes of a stored value, or null when it is no file's content.
  function bytesOf(value) {
    if (value instanceof Uint8Array) return value;
    if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
    if (value instanceof ArrayBuffer) return new Uint8Array(value);
    return null;
  }

  // One tab of this browser runs the course at a time: it holds the course's Web Lock for as long
  // as it runs it (or, where a browser has no Web Locks, answers the others on a
  // BroadcastChannel). A second tab says that the course runs elsewhere; once the learner agrees
  // to go on there, it asks the first to hand the course over, which keeps its place and stops.
  const lockName = 'zeftron-course';
  const channel = window.BroadcastChannel ? new BroadcastChannel('zeftron-course') : null;
  // A second object on the channel, through which this tab hears its own messages after those
  // already sent to it.
  const loopback = channel ? new BroadcastChannel('zeftron-course') : null;
  const inUse = document.getElementById('in-use');
  const takeOverButton = document.getElementById('take-over');
  const takenOverNote = document.getElementById('taken-over');
  const forgetButton = document.getElementById('forget');
  let holding = false;      // this tab has the course
  let releaseLock = null;   // ends the hold of the Web Lock
  let stolen = false;       // the other tab took the course without waiting for this one

  function delay(ms) { return new Promise(resolve => setTimeout(resolve, ms)); }

  // Asks for the course's lock; true once this tab holds it, false when it is not to be had on
  // these terms (ifAvailable) or the request was given up.
  function lockCourse(options) {
    return new Promise(resolve => {
      navigator.locks.request(lockName, options, lock => {
        if (!lock) { resolve(false); return null; }
        resolve(true);
        return new Promise(release => { releaseLock = release; });
      }).catch(() => {
        resolve(false);
        if (holding) stolenAway();
      });
    });
  }

  // Posts `message` and waits at most `ms` for `reply` from another tab.
  function answered(message, reply, ms) {
    return new Promise(resolve => {
      const listen = event => { if (event.data === reply) done(true); };
      const timer = setTimeout(() => done(false), ms);
      function done(answer) {
        clearTimeout(timer);
        channel.removeEventListener('message', listen);
        resolve(answer);
      }
      channel.addEventListener('message', listen);
      channel.postMessage(message);
    });
  }

  // Shows that the course runs in another tab, and waits until the learner wants it here.
  function learnerAgrees() {
    if (!inUse || !takeOverButton) return Promise.resolve();
    return new Promise(resolve => {
      inUse.hidden = false;
      takeOverButton.focus();
      takeOverButton.addEventListener('click', () => { inUse.hidden = true; resolve(); }, { once: true });
    });
  }

  async function claimCourse() {
    if (navigator.locks) {
      if (!await lockCourse({ ifAvailable: true })) {
        // The lock of this tab's page before a reload may take a moment to go.
        const giveUp = new AbortController();
        const queued = lockCourse({ signal: giveUp.signal });
        if (!await Promise.race([queued, delay(1000).then(() => false)])) {
          await learnerAgrees();
          if (channel) channel.postMessage('hand-over');
          // A tab that cannot answer (its page frozen by the browser) kept its place when it
          // was hidden: after a while the course is taken from it.
          if (!await Promise.race([queued, delay(3000).then(() => false)])) {
            giveUp.abort();
            await lockCourse({ steal: true });
            if (channel) channel.postMessage('taken');
          }
        }
      }
    } else if (channel && await answered('anyone-running', 'running', 300)) {
      await learnerAgrees();
      if (!await answered('hand-over', 'released', 3000)) channel.postMessage('taken');
    }
    holding = true;
    running = true;
    if (forgetButton) forgetButton.disabled = false;
    canvas.focus();
  }

  function handOverAsked() {
    if (page.takenOver) return;
    page.takenOver = true;
    running = false;
    if (ended) hideEnded();
    push({ code: '', key: '', flags: flag.taken_over });
  }

  // The course taken without waiting for this tab (it could not answer): it writes nothing more.
  function stolenAway() {
    holding = false;
    stolen = true;
    handOverAsked();
  }

  if (channel) {
    channel.addEventListener('message', event => {
      if (!holding) return;
      if (event.data === 'anyone-running') channel.postMessage('running');
      if (event.data === 'taken') stolenAway();
      // A tab held up while another asked for the course and then took it finds both messages
      // waiting: the hand-over is answered only after the messages sent before it are heard, so
      // that a course already taken is not written to.
      if (event.data === 'hand-over') loopback.postMessage('hand-over-now');
      if (event.data === 'hand-over-now') handOverAsked();
    });
  }

  const page = {
    frames: 0,
    firstDrawAt: null,    // ms from the navigation to the first screen drawn
    tones: 0,             // square waves scheduled on the speaker
    program: '',          // the course program running now ('' once the course has ended)
    screen: null,         // the last screen drawn: text, cells, cursor, blink phase
    waitingForKey: false, // the program waits for a key, with no deadline
    takenOver: false,     // another tab runs the course now
    waitForEvent(timeoutMs, forKey) {
      if (events.length) return Promise.resolve();
      return new Promise(resolve => {
        let timer = null;
        page.waitingForKey = forKey;
        wake = () => {
          wake = null;
          page.waitingForKey = false;
          if (timer !== null) clearTimeout(timer);
          resolve();
        };
        if (timeoutMs >= 0) timer = setTimeout(wake, timeoutMs);
      });
    },
    takeEvent() { return events.shift(); },
    // Copies the changed part (dx, dy, dw, dh) of the module's image at `rgba` to the canvas; the
    // border is painted again when its colour changed.
    draw(heap, rgba, width, height, border, text, cells, cursorRow, cursorCol, flags,
         dx, dy, dw, dh) {
      const w = width + 2 * border_px, h = height + 2 * border_px;
      let whole = false;
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
        fit();
        whole = true;
      }
      if (whole || border !== shownBorder) {
        context.fillStyle = '#' + border.toString(16).padStart(6, '0');
        context.fillRect(0, 0, w, h);
        shownBorder = border;
        dx = 0; dy = 0; dw = width; dh = height;
      }
      const part = new ImageData(dw, dh);
      for (let row = 0; row < dh; ++row) {
        const from = rgba + ((dy + row) * width + dx) * 4;
        part.data.set(heap.subarray(from, from + dw * 4), row * dw * 4);
      }
      context.putImageData(part, border_px + dx, border_px + dy);
      if (text === null && page.screen) {
        text = page.screen.text;
        cells = page.screen.cells;
      }
      page.frames++;
      if (page.firstDrawAt === null) page.firstDrawAt = performance.now();
      page.screen = { text, cells, cursorRow, cursorCol, border,
                      cursorOn: (flags & drawn.cursor_shown) !== 0,
                      textOn: (flags & drawn.text_on) !== 0,
                      monochrome: (flags & drawn.monochrome) !== 0, frame: page.frames,
                      drawnAt: performance.now() };
    },
    play(notes) {
      if (!audio || audio.state !== 'running') return;
      let at = audio.currentTime + 0.005;
      const gain = audio.createGain();
      gain.gain.value = 0.08;
      gain.connect(audio.destination);
      for (let i = 0; i < notes.length; i += 3) {
        const freq = notes[i], sound = notes[i + 1], silence = notes[i + 2];
        if (freq > 0 && sound > 0 && freq < audio.sampleRate / 2) {
          const osc = audio.createOscillator();
          osc.type = 'square';
          osc.frequency.value = freq;
          osc.connect(gain);
          osc.start(at);
          osc.stop(at + sound);
          page.tones++;
        }
        at += sound + silence;
      }
    },
    courseEnded() {
      ended = true;
      if (endedNote) {
        // After a report the place may not have been kept: the note then says only how to go on.
        endedNote.textContent = report
            ? report + ' Нажмите любую клавишу, чтобы начать снова.'
            : endedText;
        endedNote.hidden = false;
      }
      report = '';
    },
    storeFile(path, bytes) {
      if (!holding) return Promise.resolve('the course runs in another tab');
      return store.put(path, bytes).then(() => '', error => String(error));
    },
    // The learner record kept for `path` as { bytes, damage }: its bytes when they can be the
    // course's, else null; and what else the storage held (zeftProtocol.stored), which is set
    // aside. The size is judged before the bytes are copied anywhere.
    storedRecord(path, sizeLimit) {
      return store.entries().then(entries => {
        let record = null;
        let damage = stored.sound;
        const aside = [];
        for (const entry of entries) {
          const key = entry[0];
          const bytes = key === path ? bytesOf(entry[1]) : null;
          if (bytes && bytes.byteLength <= sizeLimit) {
            record = bytes;
          } else {
            aside.push(entry);
            if (key === path || damage === stored.sound) damage = bytes ? stored.too_large : stored.unreadable;
          }
        }
        if (aside.length) store.setAside(aside).catch(error => console.warn(String(error)));
        // With a sound record beside them, the others were no learner's: they go without a word.
        return { bytes: record, damage: record ? stored.sound : damage };
      }, () => ({ bytes: null, damage: stored.sound }));
    },
    forget() { return store.clear(); },
    claimCourse,
    // The run has ended, the place kept: the course is the other tab's now.
    handOver() {
      holding = false;
      running = false;
      if (forgetButton) forgetButton.disabled = true;
      if (releaseLock) { releaseLock(); releaseLock = null; }
      if (channel) channel.postMessage('released');
      if (takenOverNote) {
        takenOverNote.textContent = stolen
            ? 'Вы продолжили занятие в другой вкладке: здесь оно остановлено.'
            : report ? report + ' Вы продолжили занятие в другой вкладке.'
                     : takenOverNote.textContent;
        takenOverNote.hidden = false;
      }
      report = '';
    },
  };

  if (forgetButton) {
    forgetButton.disabled = true;
    forgetButton.addEventListener('click', () => {
      if (!window.confirm('Забыть Вас? Имя и место в курсе будут стёрты, курс начнётся сначала.')) {
        return;
      }
      page.forget().then(() => location.reload(), () => location.reload());
    });
  }
  const full = document.getElementById('full-screen');
  if (full) {
    full.addEventListener('click', () => {
      const wrap = document.getElementById('pc');
      if (wrap.requestFullscreen) wrap.requestFullscreen();
      canvas.focus();
    });
  }
  canvas.focus();
  return page;
})();
