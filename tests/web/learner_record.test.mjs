// The learner record in the page's storage: kept whenever the page goes out of sight, so that a
// tab closed or reloaded mid-topic resumes there; and a record that the course cannot read
// reported as a damaged learner file, set aside, with the course starting afresh on a key.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openCourse, webDir } from './page_driver.mjs';

let browser;
before(async () => { browser = await openCourse(webDir); });
after(async () => { await browser.close(); });

// A new tab for a test, closed after it whatever the outcome: a tab left open would hold the
// course, and the next test's tab would find it in use.
async function newTab(t) {
  const tab = await browser.newTab();
  t.after(() => tab.page.close());
  return tab;
}

// A fresh learner named Петя taken to question 1 of topic 1.
async function toQuestion1(tab) {
  await tab.load();
  await tab.forgetMe();
  await tab.startAs('Петя');
  await tab.waitForText('Хэлло Петя!');
  for (const [key, screen] of [['Space', 'КАК ПОЛЬЗОВАТЬСЯ КУРСОМ'], ['Space', 'ГЛАВНОЕ  МЕНЮ'],
                               ['1', 'Проверьте себя'], ['3', 'ПРОВЕРЬТЕ  СЕБЯ'], ['Space', 'ВОПРОС 1']]) {
    await tab.pressWhenWaiting(key);
    await tab.waitForText(screen);
  }
  // The learner reads the question: the program waits for the answer.
  await tab.waitForKeyWait();
}

// Петя comes back: recognised, and resumed at question 1.
async function resumesAtQuestion1(tab) {
  await tab.startAs('Петя');
  await tab.waitForText('Я Вас помню');
  await tab.pressWhenWaiting('y');
  await tab.waitForText('ВОПРОС 1');
}

// The page's storage as the page keeps it: [key, value] of the course folder's files, and the
// values set aside.
function storage(tab) {
  return tab.page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('zeftron');
    request.onsuccess = () => {
      const db = request.result;
      const tx = db.transaction(['files', 'aside']);
      const files = tx.objectStore('files').getAllKeys();
      const aside = tx.objectStore('aside').getAll();
      tx.oncomplete = () => {
        resolve({ files: files.result, aside: aside.result.map(a => a.key) });
        db.close();
      };
    };
    request.onerror = () => reject(String(request.error));
  }));
}

// Waits until the stored learner record holds `bytes`.
async function storedRecordHolds(tab, bytes, timeoutMs = 5000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const record = await tab.page.evaluate(() => new Promise(resolve => {
      const request = indexedDB.open('zeftron');
      request.onsuccess = () => {
        const get = request.result.transaction('files').objectStore('files').get('/course/NAME');
        get.onsuccess = () => {
          resolve(Array.from(get.result || []));
          request.result.close();
        };
      };
    }));
    if (record.join(',').includes(bytes.join(','))) return;
    if (Date.now() > deadline) assert.fail(`the stored record never held ${bytes}: ${record}`);
    await new Promise(resolve => setTimeout(resolve, 50));
  }
}

// Петя's name in code page 866, as the record keeps it.
const petya = [0x8f, 0xa5, 0xe2, 0xef];

const closings = [
  ['the tab is closed', async (tab, t) => {
    await tab.page.close();
    const again = await newTab(t);
    await again.load();
    return again;
  }],
  ['the page is reloaded', async tab => {
    await tab.page.reload();
    await tab.waitForDrawn();
    return tab;
  }],
];

for (const [what, close] of closings) {
  test(`the name and the place are kept when ${what} mid-topic`, async t => {
    const tab = await newTab(t);
    await toQuestion1(tab);
    const again = await close(tab, t);
    await resumesAtQuestion1(again);
    assert.deepEqual(again.errors, []);
  });
}

test('a page hidden keeps the place at once, and the run goes on', async t => {
  const tab = await newTab(t);
  await toQuestion1(tab);
  await tab.page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await storedRecordHolds(tab, petya);
  await tab.pressWhenWaiting('2');
  await tab.waitForText('Верно! Backspace');
  assert.deepEqual(tab.errors, []);
});

const unreadable = 'Файл ученика NAME не удалось прочитать.';
const tooLarge = 'Файл NAME больше 64 КБ — это не файл ученика.';
const damaged = [
  // [what, the key, the value as the page makes it, the sentence]
  ['an object', '/course/NAME', '({ saved: 12 })', unreadable],
  ['a number', '/course/NAME', '42', unreadable],
  ['null', '/course/NAME', 'null', unreadable],
  ['a record under a folder the course has not', '/lessons/NAME', 'new Uint8Array(128)', unreadable],
  ['a record of 70 KB', '/course/NAME', 'new Uint8Array(70 * 1024).fill(32)', tooLarge],
  ['a record of 50 MB', '/course/NAME', 'new Uint8Array(50 * 1024 * 1024).fill(32)', tooLarge],
];

for (const [what, key, value, sentence] of damaged) {
  test(`${what} in the storage is a damaged learner file: one sentence, then the course afresh`, async t => {
    const tab = await newTab(t);
    await tab.load();
    await tab.forgetMe();
    await tab.page.evaluate(([key, value]) => new Promise((resolve, reject) => {
      const request = indexedDB.open('zeftron');
      request.onsuccess = () => {
        const tx = request.result.transaction('files', 'readwrite');
        tx.objectStore('files').clear();
        tx.objectStore('files').put(eval(value), key);
        tx.oncomplete = () => { request.result.close(); resolve(); };
        tx.onerror = () => reject(String(tx.error));
      };
    }), [key, value]);
    const started = Date.now();
    await tab.page.reload();
    await tab.page.waitForSelector('#ended', { state: 'visible', timeout: 15000 });
    const shownAfterMs = Date.now() - started;
    assert.equal(await tab.page.textContent('#ended'), `${sentence} Нажмите любую клавишу, чтобы начать снова.`);
    assert.deepEqual(tab.errors, []);

    // The next key starts the course as for a new learner; the record stays aside until the
    // learner is forgotten.
    await tab.pressWhenWaiting('Space');
    await tab.waitForText('Y-Да');
    const kept = await storage(tab);
    assert.deepEqual(kept.aside, [key]);
    assert.deepEqual(kept.files.filter(f => f !== '/course/NAME'), []);
    await tab.forgetMe();
    assert.deepEqual((await storage(tab)).aside, []);
    assert.deepEqual(tab.errors, []);
    t.diagnostic(`the sentence shown ${shownAfterMs} ms after the reload`);
  });
}
