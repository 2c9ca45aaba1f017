// The course page's figures in headless Chromium, on 127.0.0.1: navigation to the first screen
// drawn, the bytes downloaded, the main thread's busy time while the course waits 10 s for a key,
// and key to screen. Run by bench/web/run.sh (WEB_DIR: the built page).
import { openCourse } from '../../tests/web/page_driver.mjs';
import fs from 'node:fs';
import path from 'node:path';

const webDir = process.env.WEB_DIR || 'build/web';
const loads = Number(process.env.RUNS || 11);
const median = v => [...v].sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];
const fmt = v => v.toFixed(1);

const course = await openCourse(webDir);
const { page } = course;
const cdp = await page.context().newCDPSession(page);

// Navigation to the first screen: a fresh load each time (the server sends no-store).
const firsts = [];
for (let i = 0; i < loads; ++i) {
  await course.load();
  firsts.push(await page.evaluate(() => Module.zeftPage.firstDrawAt));
}
console.log(`first screen drawn      median ${fmt(median(firsts))} ms, max ${fmt(Math.max(...firsts))} ms ` +
            `over ${loads} loads  (goal <= 500 ms)`);

// What a load fetches, as the browser counts it, and each file served.
const fetched = await page.evaluate(() => performance.getEntriesByType('navigation')
  .concat(performance.getEntriesByType('resource'))
  .map(e => [new URL(e.name).pathname, e.decodedBodySize]));
let total = 0;
for (const [name, size] of fetched) total += size;
console.log(`downloaded              ${total} bytes  (goal <= 2 MB = 2097152)`);
for (const f of fs.readdirSync(webDir).sort()) {
  console.log(`  ${f.padEnd(12)} ${fs.statSync(path.join(webDir, f)).size} bytes`);
}

// The main thread's task time while the course waits for a key (the welcome question).
await course.waitForText('Y-Да');
const busy = async () => {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find(m => m.name === 'TaskDuration').value;
};
await cdp.send('Performance.enable');
const before = await busy();
const started = Date.now();
await new Promise(r => setTimeout(r, 10000));
const busySeconds = (await busy()) - before;
const elapsed = (Date.now() - started) / 1000;
console.log(`CPU while waiting       ${(busySeconds * 1000).toFixed(1)} ms of tasks in ${elapsed.toFixed(1)} s = ` +
            `${(100 * busySeconds / elapsed).toFixed(2)} % of a core  (goal < 1 %)`);

// Key to screen: letters typed into the name field, from the key event to the draw that shows
// the letter, and to the next display frame after that draw.
await course.type('y');
await course.waitForText('ДОБРО ПОЖАЛОВАТЬ');
await course.press('Space');
await course.waitForText('Ваше имя:');
const toDraw = [], toFrame = [];
for (let i = 0; i < 20; ++i) {
  const key = i % 2 === 0 ? 'a' : 'Backspace';
  await page.evaluate(() => {
    window.zeftKeyAt = null;
    window.addEventListener('keydown', e => { window.zeftKeyAt = performance.now(); }, { once: true, capture: true });
  });
  const framesBefore = await page.evaluate(() => Module.zeftPage.frames);
  await page.keyboard.press(key);
  const t = await page.evaluate(async n => {
    while (Module.zeftPage.frames === n || !Module.zeftPage.screen.text.includes('►')) {
      await new Promise(r => setTimeout(r, 1));
    }
    const drawn = Module.zeftPage.screen.drawnAt;
    const shown = await new Promise(r => requestAnimationFrame(r));
    return [drawn - window.zeftKeyAt, Math.max(0, shown - window.zeftKeyAt)];
  }, framesBefore);
  toDraw.push(t[0]);
  toFrame.push(t[1]);
  await page.waitForTimeout(50);
}
console.log(`key to screen           draw: median ${fmt(median(toDraw))} ms, max ${fmt(Math.max(...toDraw))} ms; ` +
            `next display frame: median ${fmt(median(toFrame))} ms, max ${fmt(Math.max(...toFrame))} ms  ` +
            `(goal: within one frame, 16.7 ms at 60 Hz)`);
await course.close();
