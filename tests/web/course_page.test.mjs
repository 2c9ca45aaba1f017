// The course page in a real browser: a learner's road through the three programs, the learner
// record across a reload and its removal, and the screen compared pixel for pixel with the
// window front-end's renderer. WEB_DIR is the built page, REFERENCE_RENDER the renderer program.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { openCourse, webDir } from './page_driver.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
const referenceRender = process.env.REFERENCE_RENDER ||
                        `${root}build/release/tests/web/web_reference_render`;

let course;
before(async () => { course = await openCourse(webDir); });
after(async () => { await course.close(); });

const startAs = name => course.startAs(name);
const forgetMe = () => course.forgetMe();

test('a learner goes through both parts and back', async () => {
  await course.load();
  await forgetMe();
  assert.equal(await course.program(), 'ZEFT-1');
  await startAs('Вася');
  await course.waitForText('Хэлло Вася!');
  // Each key is pressed once, when the program waits for it: a key the course dropped fails here.
  for (const screen of ['КАК ПОЛЬЗОВАТЬСЯ КУРСОМ', 'ГЛАВНОЕ  МЕНЮ']) {
    await course.pressWhenWaiting('Space');
    await course.waitForText(screen);
  }

  // An answer judged, wrong and then right, with its feedback.
  await course.type('1');
  await course.waitForText('Проверьте себя');
  await course.type('3');
  await course.waitForText('ПРОВЕРЬТЕ  СЕБЯ');
  await course.press('Space');
  await course.waitForText('ВОПРОС 1');
  await course.type('1');
  await course.waitForText('Нет: Tab не стирает');
  assert.ok(await course.page.evaluate(() => Module.zeftPage.tones) > 0, 'no sound was made');
  await course.press('Space');  // cuts the feedback pause short
  await course.pressWhenWaiting('2');
  await course.waitForText('Верно! Backspace');

  // Esc to the home menu, then topic 5: the hand-over to part 2 and a drill word built with F1.
  await course.press('Escape');
  await course.waitForText('ГЛАВНОЕ  МЕНЮ');
  await course.type('5');
  await course.waitForText('Упражнения: попробовать клавиши');
  assert.equal(await course.program(), 'ZEFT-1');
  await course.type('3');
  await course.waitForProgram('ZEFT-2');
  await course.waitForText('F1: слово QUEST');
  await course.type('2');
  await course.waitForText('Наберите  QWERTYUIOP');
  await course.type('QWERTYUIOP');
  await course.press('F5');
  await course.waitForText('A>QWERTYUIOP@');
  for (const key of ['F1', 'U', 'F1', 'S', 'F1']) await course.press(key);
  await course.waitForText('│   QUEST ');

  // Esc leaves part 2 through the launcher to part 1's home menu.
  await course.press('Escape');
  await course.waitForProgram('ZEFT-1');
  await course.waitForText('ГЛАВНОЕ  МЕНЮ');

  // F10 ends the run; the page says so, and a key starts the course again.
  await course.press('F10');
  await course.waitForProgram('');
  assert.equal(await course.page.isVisible('#ended'), true);
  await course.press('Space');
  await course.waitForProgram('ZEFT-1');
  assert.equal(await course.page.isVisible('#ended'), false);
  assert.deepEqual(course.errors, []);
});

test('a reload resumes with the learner record kept, and "forget me" clears it', async () => {
  await course.load();
  await forgetMe();
  await startAs('Петя');
  await course.waitForText('Хэлло Петя!');
  await course.press('F10');  // keeps the place, and the name with it
  await course.waitForProgram('');

  await course.page.reload();
  await course.waitForDrawn();
  await startAs('Петя');
  await course.waitForText('Я Вас помню');

  assert.match(await forgetMe(), /Забыть Вас\?/);
  await startAs('Петя');
  await course.waitForText('Хэлло Петя!');
  assert.deepEqual(course.errors, []);
});

// The canvas against the renderer, with the renderer's program given `look` ("" for colour).
async function expectTheRenderersPixels(look) {
  const canvas = await course.page.$('#screen');
  for (let attempt = 0; ; ++attempt) {
    const framesBefore = await course.page.evaluate(() => Module.zeftPage.frames);
    const box = await canvas.boundingBox();
    const png = await course.page.screenshot({
      clip: { x: Math.round(box.x), y: Math.round(box.y), width: 736, height: 416 } });
    const shown = await course.page.evaluate(async b64 => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + b64;
      await image.decode();
      const c = new OffscreenCanvas(image.width, image.height);
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      const data = g.getImageData(0, 0, image.width, image.height).data;
      let s = '';
      for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode(...data.subarray(i, i + 0x8000));
      const p = Module.zeftPage.screen;
      return { width: image.width, height: image.height, rgba: btoa(s), frame: Module.zeftPage.frames,
               monochrome: p.monochrome,
               input: `${p.border} ${p.cursorRow} ${p.cursorCol} ${p.cursorOn ? 1 : 0} ${p.textOn ? 1 : 0}\n` +
                      Array.from(p.cells, b => b.toString(16).padStart(2, '0')).join('') + '\n' };
    }, png.toString('base64'));
    // A blink between the picture and the reading: take both again.
    if (shown.frame !== framesBefore && attempt < 5) continue;
    assert.deepEqual([shown.width, shown.height], [736, 416]);
    assert.equal(shown.monochrome, look !== '');
    const expected = execFileSync(referenceRender, look ? [look] : [], { input: shown.input, maxBuffer: 1 << 22 });
    const actual = Buffer.from(shown.rgba, 'base64');
    let differing = 0;
    for (let i = 0; i < actual.length; i += 4) {
      if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] || actual[i + 2] !== expected[i + 2]) ++differing;
    }
    assert.equal(differing, 0, `${differing} pixels differ from the window renderer's`);
    break;
  }
}

test('the canvas shows the pixels of the window renderer', async () => {
  await course.load();
  await course.waitForText('Y-Да');
  await expectTheRenderersPixels('');
});

// A monochrome adapter answers the display question itself: the title comes first.
test('asked for in the address, the page is a monochrome display in the phosphor named', async () => {
  await course.load('?mono=white');
  await course.waitForText('ДОБРО ПОЖАЛОВАТЬ');
  await expectTheRenderersPixels('white');
  assert.deepEqual(course.errors, []);
});

test("the course's keys are kept from the browser, the browser's own stay its", async () => {
  await course.load();
  const cases = [
    // [code, key, ctrl, shift, alt, AltGr, kept from the browser]
    ['F1', 'F1', false, false, false, false, true],
    ['F5', 'F5', false, false, false, false, true],
    ['KeyP', 'p', true, false, false, false, true],
    ['KeyS', 's', true, false, false, false, true],
    ['Backspace', 'Backspace', false, false, false, false, true],
    ['Tab', 'Tab', false, false, false, false, true],
    ['F11', 'F11', false, false, false, false, false],
    ['F12', 'F12', false, false, false, false, false],
    ['KeyI', 'I', true, true, false, false, false],
    ['KeyT', 't', true, false, true, false, false],
    // AltGr, which some systems report as Ctrl+Alt, types the layout's character.
    ['KeyQ', '@', true, false, true, true, true],
  ];
  const kept = await course.page.evaluate(list => list.map(([code, key, ctrlKey, shiftKey, altKey, modifierAltGraph]) =>
    !window.dispatchEvent(new KeyboardEvent('keydown',
      { code, key, ctrlKey, shiftKey, altKey, modifierAltGraph, cancelable: true }))),
    cases);
  assert.deepEqual(kept, cases.map(c => c[6]));
});

test('a learner record the storage refuses is reported on the page', async () => {
  await course.load();
  await forgetMe();
  await course.page.evaluate(() => {
    Module.zeftPage.storeFile = () => Promise.resolve('QuotaExceededError');
  });
  await startAs('Петя');
  await course.waitForText('Хэлло Петя!');
  await course.press('F10');  // keeping the place writes the record
  await course.waitForProgram('');
  const note = await course.page.textContent('#ended');
  assert.match(note, /NAME не удалось записать/);
  assert.doesNotMatch(note, /запомнено/);
  assert.deepEqual(course.errors, []);
});
