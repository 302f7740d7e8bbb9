// On a phone: the page fits its width upright and on its side, the picture 4:3 with sharp
// pixels, and the on-screen keys and the typing field give the program the keys the native
// program gets at the same machine times.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {canvasRgb, differingPixels, holdAt, openPage, phone, runHeadless, sharedSession,
        shippedFont, waitFor} from './page_session.js';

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
  const {page, failures} = await openPage(session, '?hold=pass:2', null, phone);
  await waitFor(page, () => window.trelunax.state.held !== null);
  const startClockCs = await page.evaluate(() => window.trelunax.state.startClockCs);
  const cdp = await page.createCDPSession();
  const tap = async (key) => {
    await page.tap(`#touch [data-key="${key}"]`);
    await waitFor(page, () => window.trelunax.queuedEvents() === 0);
  };
  await tap('Enter');
  await holdAt(page, 'time:0.2');
  await tap('ArrowDown');
  await tap('ArrowRight');
  await holdAt(page, 'time:0.3');
  await page.tap('#typing');
  for (const character of 'ahoj ř') {
    await cdp.send('Input.insertText', {text: character});
    await waitFor(page, () => window.trelunax.queuedEvents() === 0);
  }
  assert.equal(await page.$eval('#typing', (field) => field.value), '', 'the field hands on what is typed');
  await holdAt(page, 'time:0.6');
  const shown = await canvasRgb(page);
  await page.evaluate(() => window.trelunax.resume());

  const native = runHeadless(['stop 1', 'pass 2 key Enter', 'at 0.2 key Down', 'at 0.2 key Right',
                              ...['a', 'h', 'o', 'j', 'Space', 'code:253'].map((k) => `at 0.3 key ${k}`),
                              'at 0.6 shot typed.png'], {startClockCs, font: shippedFont()});
  assert.equal(differingPixels(shown, native.shot('typed.png')), 0);
  assert.deepEqual(failures, []);
});
