// The screen on pages of every size: never out of sight, at worst cut on the right and at the
// bottom, and whole where the page has room for it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openCourse, webDir } from './page_driver.mjs';

let course;
before(async () => { course = await openCourse(webDir); });
after(async () => { await course.close(); });

const viewports = [
  // [width, height, the whole screen fits]
  [1, 1, false],
  [50, 30, false],
  [320, 480, false],
  [736, 300, false],
  [760, 440, true],
  [1000, 700, true],
  [1920, 1080, true],
];

test('the screen keeps its top left corner on the page in every size', async () => {
  await course.load();
  for (const [width, height, whole] of viewports) {
    await course.page.setViewportSize({ width, height });
    // The layout after the page has seen its new size.
    const box = await course.page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      resolve({ left: r.left, top: r.top, right: r.right, bottom: r.bottom,
                scrollX: window.scrollX, scrollY: window.scrollY });
    })));
    const where = `${width}x${height}: ${JSON.stringify(box)}`;
    assert.ok(box.left >= 0 && box.top >= 0, `the screen begins off the page at ${where}`);
    assert.ok(box.left < width && box.top < height, `the screen is out of sight at ${where}`);
    assert.equal(box.scrollX + box.scrollY, 0, where);
    if (whole) assert.ok(box.right <= width && box.bottom <= height, `the screen is cut at ${where}`);
  }
  await course.page.setViewportSize({ width: 1000, height: 700 });
  assert.deepEqual(course.errors, []);
});
