// The page draws its picture through an OffscreenCanvas where the browser has one, and on
// the canvas itself where it has none: the same picture either way, saved the same.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {canvasRgb, differingPixels, doubled, openPage, runHeadless, savedPicture, sharedSession,
        shippedFont, waitFor} from './page_session.js';

const session = sharedSession();

// Whether the canvas on the page still has a context of its own, or gave its drawing over.
async function canvasDrawing(page) {
  return page.evaluate(() => {
    try {
      return document.getElementById('screen').getContext('2d') ? 'own' : 'none';
    } catch (failure) {
      return failure.name;
    }
  });
}

test('where the browser has OffscreenCanvas the canvas gives its drawing over to one', async () => {
  const {page, failures} = await openPage(session, '?hold=pass:1');
  await waitFor(page, () => window.trelunax.state.held !== null);
  assert.equal(await canvasDrawing(page), 'InvalidStateError');
  assert.deepEqual(failures, []);
});

test('without OffscreenCanvas the page draws on the canvas itself, the same picture', async () => {
  const {page, failures} = await openPage(session, '?hold=pass:4', () => {
    delete HTMLCanvasElement.prototype.transferControlToOffscreen;
  });
  await waitFor(page, () => window.trelunax.state.held !== null);
  assert.equal(await canvasDrawing(page), 'own');
  const startClockCs = await page.evaluate(() => window.trelunax.state.startClockCs);
  const shown = await canvasRgb(page);
  const saved = await savedPicture(page);
  const native = runHeadless(['stop 1', 'pass 4 shot pass4.png'], {startClockCs, font: shippedFont()});
  assert.equal(differingPixels(shown, native.shot('pass4.png')), 0, 'the picture');
  assert.equal(differingPixels(saved.picture, doubled(shown)), 0, 'the saved picture');

  await page.evaluate(() => window.trelunax.resume());
  await page.keyboard.press('Escape');
  await waitFor(page, () => document.getElementById('screen').height === 350);
  assert.deepEqual(failures, []);
});
