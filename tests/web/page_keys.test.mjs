// The page's keys at the practice prompt A>: a flood far beyond the type-ahead buffer is dropped
// at once, answered by one beep, and the next command is answered without a backlog; and every
// flag of a key event (release, Shift, Ctrl, Alt, Num Lock) means to the module what the page
// meant.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openCourse, webDir } from './page_driver.mjs';

let course;
before(async () => { course = await openCourse(webDir); });
after(async () => { await course.close(); });

// The practice prompt of topic 6's first frame, empty, waiting for a command.
async function toPracticePrompt() {
  await course.load();
  await course.forgetMe();
  await course.startAs('Вася');
  await course.waitForText('Хэлло Вася!');
  for (const [key, screen] of [['Space', 'КАК ПОЛЬЗОВАТЬСЯ КУРСОМ'], ['Space', 'ГЛАВНОЕ  МЕНЮ'],
                               ['6', 'Тема 6. Файлы на дискете']]) {
    await course.pressWhenWaiting(key);
    await course.waitForText(screen);
  }
  await course.waitForKeyWait();
}

const typedAtPrompt = async () => (await course.screenText()).split('\n').slice(20, 24).join('');
const tones = () => course.page.evaluate(() => Module.zeftPage.tones);

test('a flood of keys at A> is dropped at once, with one beep, and the next command is answered', async t => {
  await toPracticePrompt();
  // DOS's line holds 127 characters; every key beyond it is refused with a beep.
  await course.type('x'.repeat(127));
  await course.page.waitForFunction(() => (Module.zeftPage.screen.text.match(/x/g) || []).length === 127);
  await course.waitForKeyWait();
  const tonesBefore = await tones();

  // 2000 key events at once: the type-ahead buffer keeps 64 of them, each refused by the full line.
  await course.page.evaluate(() => {
    for (let i = 0; i < 1000; ++i) {
      const init = { code: 'KeyX', key: 'x', bubbles: true, cancelable: true };
      window.dispatchEvent(new KeyboardEvent('keydown', init));
      window.dispatchEvent(new KeyboardEvent('keyup', init));
    }
  });
  const started = Date.now();
  await course.waitForKeyWait(30000);
  t.diagnostic(`the flood was worked through in ${Date.now() - started} ms`);
  assert.equal(await tones() - tonesBefore, 1, 'the refused keys of the flood beep once');
  assert.equal(((await typedAtPrompt()).match(/x/g) || []).length, 127);

  const asked = Date.now();
  await course.press('Escape');
  await course.type('ver');
  await course.press('Enter');
  await course.waitForText('DOS Version 3.30', 30000);
  t.diagnostic(`the command was answered ${Date.now() - asked} ms after its first key`);
  assert.deepEqual(course.errors, []);
});

test('every flag of a key event means to the module what the page meant', async () => {
  await toPracticePrompt();
  await course.page.evaluate(() => {
    const key = (type, init) => window.dispatchEvent(new KeyboardEvent(type, { bubbles: true, ...init }));
    key('keyup', { code: 'KeyZ', key: 'z' });                                          // a release types nothing
    key('keydown', { code: 'Numpad7', key: '7', modifierNumLock: true });              // Num Lock on: 7
    key('keydown', { code: 'Numpad7', key: 'Home' });                                  // Num Lock off: Home
    key('keydown', { code: 'Numpad7', key: '7', shiftKey: true });                     // Shift turns it: 7
    key('keydown', { code: 'KeyC', key: 'c', ctrlKey: true });                         // Ctrl+C: ^C
  });
  await course.waitForText('A>77^C');
  assert.doesNotMatch(await typedAtPrompt(), /z/);
  await course.page.evaluate(() => window.dispatchEvent(
    new KeyboardEvent('keydown', { code: 'Digit0', key: '0', altKey: true, bubbles: true })));  // Alt+0 ends the run
  await course.waitForProgram('');
  assert.deepEqual(course.errors, []);
});
