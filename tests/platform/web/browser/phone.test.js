// On a phone: the page fits its width upright and on its side, the picture 4:3 with sharp
// pixels, and the on-screen keys and the typing field give the program the keys the native
// program names so, which, replayed, draw what the native program draws.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {assertHoldsAsNative, openPage, phone, runTape, sharedSession, shippedFont, sleep, tapeLink,
        waitFor, withLooks} from './page_session.js';

const session = sharedSession();

test('upright and on its side the page does not scroll sideways; the picture keeps 4:3 and sharp pixels',
     async () => {
  for (const viewport of [phone, {...phone, width: phone.height, height: phone.width}]) {
    const {page, failures} = await openPage(session, '', null, viewport);
    await waitFor(page, () => window.trelunax.state.passes > 0);
    const shown = await page.evaluate(() => {
      const picture = document.getElementById('screen').getBoundingClientRect();
      const touch = document.getElementById('touch').getBoundingClientRect();
      return {pageWidth: document.documentElement.scrollWidth, width: picture.width,
              height: picture.height, left: picture.left, right: picture.right,
              touchShown: touch.width > 0 && touch.height > 0, touchRight: touch.right,
              rendering: getComputedStyle(document.getElementById('screen')).imageRendering};
    });
    const what = `${viewport.width} x ${viewport.height}`;
    assert.ok(shown.pageWidth <= viewport.width, `${what}: ${shown.pageWidth} px wide`);
    assert.ok(shown.left >= 0 && shown.right <= viewport.width, what);
    assert.ok(Math.abs(shown.width * 3 - shown.height * 4) <= 4, `${what}: ${shown.width} x ${shown.height}`);
    assert.ok(shown.width >= viewport.width / 3, `${what}: the picture is the page's main thing`);
    assert.ok(shown.touchShown && shown.touchRight <= viewport.width, `${what}: the on-screen keys`);
    assert.equal(shown.rendering, 'pixelated');
    assert.deepEqual(failures, []);
    await page.close();
  }
});

test('tapping Enter and the arrows, and typing "ahoj ř" in the typing field, as the native program',
     async () => {
  const {page, failures} = await openPage(session, '', null, phone);
  await waitFor(page, () => window.trelunax.state.passes > 0);
  const cdp = await page.createCDPSession();
  const tap = async (key) => {
    await page.tap(`#touch [data-key="${key}"]`);
    await waitFor(page, () => window.trelunax.queuedEvents() === 0);
  };
  await tap('Enter');
  await sleep(100);
  await tap('ArrowDown');
  await tap('ArrowRight');
  await page.tap('#typing');
  for (const character of 'ahoj ř') {
    await cdp.send('Input.insertText', {text: character});
    await waitFor(page, () => window.trelunax.queuedEvents() === 0);
  }
  assert.equal(await page.$eval('#typing', (field) => field.value), '', 'the field hands on what is typed');
  await sleep(300);
  await page.click('#share');
  await waitFor(page, () => window.trelunax.state.tape !== null);
  const kept = await page.evaluate(() => window.trelunax.state.tape);
  const keys = kept.split('\n').filter((line) => / key /.test(line));
  assert.deepEqual(keys.map((line) => line.split(' key ')[1]),
                   ['Enter', 'Down', 'Right', 'a', 'h', 'o', 'j', 'Space', 'code:253']);
  assert.deepEqual(failures, []);

  // Replayed, held a moment after the last key: the typed text in editor mode.
  const tape = withLooks(kept, [Number(keys.at(-1).split(' ')[1]) + 0.2]);
  const replay = await openPage(session, tapeLink(tape.lines), null, phone);
  await assertHoldsAsNative(replay.page, tape, runTape(tape, shippedFont()));
  assert.deepEqual(replay.failures, []);
});
