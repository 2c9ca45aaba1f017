// The page's side of the module (included before the module's own script): the keyboard events,
// the canvas, the speaker through Web Audio, and the files kept in IndexedDB.
Module.zeftPage = (function () {
  const border_px = 8;  // the border band around the screen at scale 1
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const events = [];
  let wake = null;
  let audio = null;
  let ended = false;
  let shownBorder = -1;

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
    return kind | (e.shiftKey ? 4 : 0) | (e.ctrlKey ? 8 : 0) | (e.altKey ? 16 : 0) |
           (e.getModifierState && e.getModifierState('NumLock') ? 32 : 0);
  }

  function push(event) {
    events.push(event);
    if (wake) { const w = wake; wake = null; w(); }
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
    startAudio();
    if (browserKeeps(e)) return;
    e.preventDefault();
    if (e.code === 'PrintScreen') printScreenDown = true;
    if (ended) hideEnded();
    push({ code: e.code, key: e.key, flags: flagsOf(e, 0) });
  });
  window.addEventListener('keyup', e => {
    if (!browserKeeps(e)) e.preventDefault();
    // Some systems keep the press of PrtSc for their screenshot and give the page its release only.
    if (e.code === 'PrintScreen' && !printScreenDown) {
      push({ code: e.code, key: e.key, flags: flagsOf(e, 0) });
    }
    if (e.code === 'PrintScreen') printScreenDown = false;
    push({ code: e.code, key: e.key, flags: flagsOf(e, 1) });
  });
  window.addEventListener('blur', () => push({ code: '', key: '', flags: 2 }));
  canvas.addEventListener('pointerdown', () => { startAudio(); canvas.focus(); });

  // The largest whole scale at which the screen and its border fit the space left for it.
  function fit() {
    const w = canvas.width, h = canvas.height;
    const room = canvas.parentElement.getBoundingClientRect();
    const availW = Math.max(room.width, w);
    const availH = Math.max(window.innerHeight - room.top, h);
    const scale = Math.max(1, Math.floor(Math.min(availW / w, availH / h)));
    canvas.style.width = (w * scale) + 'px';
    canvas.style.height = (h * scale) + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

  const endedNote = document.getElementById('ended');
  const endedText = endedNote ? endedNote.textContent : '';
  function hideEnded() { ended = false; if (endedNote) endedNote.hidden = true; }
  // What a program reports when it cannot go on (bad course data, the storage refused the
  // learner record) is shown with the end of the run, not only in the console.
  let report = '';
  Module.printErr = text => { console.warn(text); report = text; };

  const page = {
    frames: 0,
    firstDrawAt: null,
    tones: 0,           // square waves scheduled on the speaker  // ms from the navigation to the first screen drawn
    program: '',   // the course program running now ('' once the course has ended)
    screen: null,  // the last screen drawn: text, cells, cursor, blink phase
    waitForEvent(timeoutMs) {
      if (events.length) return Promise.resolve();
      return new Promise(resolve => {
        let timer = null;
        wake = () => { if (timer !== null) clearTimeout(timer); resolve(); };
        if (timeoutMs >= 0) timer = setTimeout(() => { wake = null; resolve(); }, timeoutMs);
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
                      cursorOn: (flags & 1) !== 0, textOn: (flags & 2) !== 0,
                      monochrome: (flags & 4) !== 0, frame: page.frames,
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
      return store.put(path, bytes).then(() => '', error => String(error));
    },
    storedFiles() { return store.all().catch(() => []); },
    forget() { return store.clear(); },
  };

  // The files of the course folder that the course wrote (the learner record), kept by path.
  const store = (function () {
    let opened = null;
    function open() {
      if (!opened) {
        opened = new Promise((resolve, reject) => {
          if (!window.indexedDB) { reject('no IndexedDB'); return; }
          const request = indexedDB.open('zeftron', 1);
          request.onupgradeneeded = () => request.result.createObjectStore('files');
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => reject(request.error);
        });
      }
      return opened;
    }
    function transaction(mode, work) {
      return open().then(db => new Promise((resolve, reject) => {
        // 'strict' durability: the transaction completes once the data is on disk.
        const tx = db.transaction('files', mode, { durability: 'strict' });
        const result = work(tx.objectStore('files'));
        tx.oncomplete = () => resolve(result.result);
        tx.onerror = () => reject(tx.error);
        tx.onabort = () => reject(tx.error);
      }));
    }
    return {
      put(path, bytes) { return transaction('readwrite', s => s.put(bytes, path)); },
      clear() { return transaction('readwrite', s => s.clear()); },
      all() {
        return open().then(db => new Promise((resolve, reject) => {
          const tx = db.transaction('files', 'readonly');
          const files = [];
          const cursor = tx.objectStore('files').openCursor();
          cursor.onsuccess = () => {
            const c = cursor.result;
            if (c) { files.push([c.key, c.value]); c.continue(); }
          };
          tx.oncomplete = () => resolve(files);
          tx.onerror = () => reject(tx.error);
        }));
      },
    };
  })();

  const forget = document.getElementById('forget');
  if (forget) {
    forget.addEventListener('click', () => {
      if (!window.confirm('Забыть вас? Имя и место в курсе будут стёрты, курс начнётся сначала.')) {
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
