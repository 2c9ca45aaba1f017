// Drives the course page in headless Chromium: the browser found on PATH, a fresh profile, the
// page served from 127.0.0.1, and helpers that type as a learner does and read the screen back.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../scripts/serve-web.mjs';

// The built page: WEB_DIR, or the web build's folder.
export const webDir = process.env.WEB_DIR || fileURLToPath(new URL('../../build/web', import.meta.url));

export function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium on PATH (Debian: apt-get install chromium)');
}

export const chromiumFlags = [
  '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--force-color-profile=srgb', '--autoplay-policy=no-user-gesture-required',
];

// The Russian layout's letters and the physical keys they are on.
const russianKeys = {
  'й': 'KeyQ', 'ц': 'KeyW', 'у': 'KeyE', 'к': 'KeyR', 'е': 'KeyT', 'н': 'KeyY', 'г': 'KeyU',
  'ш': 'KeyI', 'щ': 'KeyO', 'з': 'KeyP', 'ф': 'KeyA', 'ы': 'KeyS', 'в': 'KeyD', 'а': 'KeyF',
  'п': 'KeyG', 'р': 'KeyH', 'о': 'KeyJ', 'л': 'KeyK', 'д': 'KeyL', 'я': 'KeyZ', 'ч': 'KeyX',
  'с': 'KeyC', 'м': 'KeyV', 'и': 'KeyB', 'т': 'KeyN', 'ь': 'KeyM', 'б': 'Comma', 'ю': 'Period',
  'х': 'BracketLeft', 'ъ': 'BracketRight', 'ж': 'Semicolon', 'э': 'Quote', 'ё': 'Backquote',
};

// The course's page in a fresh profile, on a server of its own. `newTab()` opens another tab of
// the same browser (its storage and locks shared); each tab has the helpers below. `initScript`
// runs in every page before the page's own scripts.
export async function openCourse(webDir, { initScript } = {}) {
  const server = await serve(webDir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zeft-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args: chromiumFlags,
    viewport: { width: 1000, height: 700 },
    deviceScaleFactor: 1,
  });
  if (initScript) await context.addInitScript(initScript);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const course = tab(context.pages()[0] || await context.newPage(), url);
  course.context = context;
  course.newTab = async () => tab(await context.newPage(), url);
  course.close = async () => {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return course;
}

function tab(page, url) {
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  const course = {
    page, url, errors,
    // `query` is the address's settings, such as "?mono=white".
    async load(query = '') {
      await page.goto(url + query);
      await course.waitForDrawn();
    },
    // Waits until the module has drawn its first screen.
    waitForDrawn(timeout = 30000) {
      return page.waitForFunction(() => window.Module && Module.zeftPage && Module.zeftPage.screen, null,
                                  { timeout });
    },
    screenText() { return page.evaluate(() => Module.zeftPage.screen ? Module.zeftPage.screen.text : '(nothing drawn)'); },
    program() { return page.evaluate(() => Module.zeftPage.program); },
    async waitForText(text, timeout = 5000) {
      try {
        await page.waitForFunction(t => Module.zeftPage.screen && Module.zeftPage.screen.text.includes(t),
                                   text, { timeout });
      } catch (e) {
        throw new Error(`"${text}" never showed; the screen:\n${await course.screenText()}`);
      }
    },
    async waitForProgram(name, timeout = 5000) {
      try {
        await page.waitForFunction(n => Module.zeftPage.program === n, name, { timeout });
      } catch (e) {
        throw new Error(`${name || 'the end'} never came (${await course.program()} runs); ` +
                        `the screen:\n${await course.screenText()}`);
      }
    },
    // Waits until the program waits for a key with no deadline: the screen before it is drawn,
    // and a key pressed now is the program's.
    async waitForKeyWait(timeout = 5000) {
      try {
        await page.waitForFunction(() => window.Module && Module.zeftPage && Module.zeftPage.waitingForKey,
                                   null, { timeout });
      } catch (e) {
        throw new Error(`the program never waited for a key; the screen:\n${await course.screenText()}`);
      }
    },
    // Presses `key` once, when the program waits for it.
    async pressWhenWaiting(key) {
      await course.waitForKeyWait();
      await page.keyboard.press(key);
    },
    // From the welcome question to the name given, with `name` typed in Cyrillic.
    async startAs(name) {
      await course.waitForText('Y-Да');
      await course.type('y');
      await course.waitForText('ДОБРО ПОЖАЛОВАТЬ');
      await course.press('Space');
      await course.waitForText('Ваше имя:');
      await course.typeRussian(name);
      await course.press('Enter');
    },
    // Clears the learner record through the page's "forget me", answering its question; the page
    // reloads. Returns the question asked.
    async forgetMe() {
      let question = '';
      page.once('dialog', dialog => { question = dialog.message(); dialog.accept(); });
      // The wait starts before the click: the reload may be over before the click returns.
      const reloaded = page.waitForEvent('load');
      await page.click('#forget');
      await reloaded;
      await course.waitForDrawn();
      return question;
    },
    press(key) { return page.keyboard.press(key); },
    type(text) { return page.keyboard.type(text); },
    // Types as the Russian layout does: the physical key's code, the layout's letter as the key.
    typeRussian(text) {
      return page.evaluate(([t, keys]) => {
        for (const ch of t) {
          const lower = ch.toLowerCase();
          const init = { key: ch, code: keys[lower], shiftKey: ch !== lower, bubbles: true };
          window.dispatchEvent(new KeyboardEvent('keydown', init));
          window.dispatchEvent(new KeyboardEvent('keyup', init));
        }
      }, [text, russianKeys]);
    },
  };
  return course;
}
