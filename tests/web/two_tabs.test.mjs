// Two tabs of one browser on the course: the second finds the course in use and says so instead
// of starting; once the learner agrees, the first keeps its place, says that the course went on
// elsewhere and takes no more keys, and the second goes on from that place. With Web Locks, and
// with a BroadcastChannel alone where a browser has no Web Locks.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openCourse, webDir } from './page_driver.mjs';

const browsers = [
  ['with Web Locks', undefined],
  ['without Web Locks', () => { delete Navigator.prototype.locks; }],
];

for (const [what, initScript] of browsers) {
  test(`a second tab takes the course over only when the learner agrees (${what})`, async t => {
    const browser = await openCourse(webDir, { initScript });
    t.after(() => browser.close());
    const first = await browser.newTab();
    await first.load();
    assert.equal(await first.page.evaluate(() => !!navigator.locks), !initScript);
    await first.forgetMe();
    await first.startAs('Петя');
    await first.waitForText('Хэлло Петя!');
    for (const [key, screen] of [['Space', 'КАК ПОЛЬЗОВАТЬСЯ КУРСОМ'], ['Space', 'ГЛАВНОЕ  МЕНЮ'],
                                 ['1', 'Проверьте себя'], ['3', 'ПРОВЕРЬТЕ  СЕБЯ'], ['Space', 'ВОПРОС 1']]) {
      await first.pressWhenWaiting(key);
      await first.waitForText(screen);
    }

    const second = await browser.newTab();
    await second.page.goto(second.url);
    await second.page.waitForSelector('#in-use', { state: 'visible' });
    assert.match(await second.page.textContent('#in-use'), /^Курс уже открыт в другой вкладке этого браузера/);
    assert.equal(await second.page.evaluate(() => Module.zeftPage.screen), null, 'the second tab started');
    assert.equal(await first.program(), 'ZEFT-1');
    assert.equal(await first.page.isVisible('#taken-over'), false);

    await second.page.click('#take-over');
    await first.page.waitForSelector('#taken-over', { state: 'visible' });
    assert.equal(await first.page.textContent('#taken-over'),
                 'Вы продолжили занятие в другой вкладке: здесь оно остановлено, место в курсе запомнено.');
    assert.equal(await first.program(), '');
    const keyTaken = await first.page.evaluate(() =>
      !window.dispatchEvent(new KeyboardEvent('keydown', { code: 'KeyA', key: 'a', cancelable: true })));
    assert.equal(keyTaken, false, 'the first tab still takes keys');

    await second.waitForDrawn();
    await second.startAs('Петя');
    await second.waitForText('Я Вас помню');
    await second.pressWhenWaiting('y');
    await second.waitForText('ВОПРОС 1');
    assert.deepEqual(first.errors, []);
    assert.deepEqual(second.errors, []);
  });
}

// A tab that cannot answer (held up, or frozen by the browser as it freezes tabs long out of
// sight) kept its place when it was hidden: the second tab takes the course after a while without
// it, and the first, once it runs again, writes nothing more and says that the course went on
// elsewhere.
test('a second tab takes the course from a tab that cannot answer', async t => {
  const browser = await openCourse(webDir);
  t.after(() => browser.close());
  const first = await browser.newTab();
  await first.load();
  await first.forgetMe();
  await first.startAs('Петя');
  await first.waitForText('Хэлло Петя!');
  for (const [key, screen] of [['Space', 'КАК ПОЛЬЗОВАТЬСЯ КУРСОМ'], ['Space', 'ГЛАВНОЕ  МЕНЮ'],
                               ['1', 'Проверьте себя'], ['3', 'ПРОВЕРЬТЕ  СЕБЯ'], ['Space', 'ВОПРОС 1']]) {
    await first.pressWhenWaiting(key);
    await first.waitForText(screen);
  }
  await first.page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await first.waitForKeyWait();
  // The first tab's scripts stop at their next step until resumed.
  const debug = await browser.context.newCDPSession(first.page);
  await debug.send('Debugger.enable');
  await debug.send('Debugger.pause');

  const second = await browser.newTab();
  await second.page.goto(second.url);
  await second.page.waitForSelector('#in-use', { state: 'visible' });
  await second.page.click('#take-over');
  await second.waitForDrawn(15000);
  await second.startAs('Петя');
  await second.waitForText('Я Вас помню');

  await debug.send('Debugger.resume');
  await first.page.waitForSelector('#taken-over', { state: 'visible' });
  assert.equal(await first.page.textContent('#taken-over'),
               'Вы продолжили занятие в другой вкладке: здесь оно остановлено.');
  await second.pressWhenWaiting('y');
  await second.waitForText('ВОПРОС 1');
  assert.deepEqual(first.errors, []);
  assert.deepEqual(second.errors, []);
});
