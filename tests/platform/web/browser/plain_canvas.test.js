// The page draws its picture through an OffscreenCanvas where the browser has one, and on
// the canvas itself where it has none: the same picture either way, saved the same.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {canvasRgb, differingPixels, doubled, goOn, heldAt, makeTape, openPage, runTape,
        savedPicture, sharedSession, shippedFont, tapeLink, waitFor} from './page_session.js';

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
  const {page, failures} = await openPage(session);
  await waitFor(page, () => window.trelunax.state.firstPictureMs !== null);
  assert.equal(await canvasDrawing(page), 'InvalidStateError');
  assert.deepEqual(failures, []);
});

test('without OffscreenCanvas the page draws on the canvas itself, the same picture', async () => {
  const tape = makeTape({looks: [0.0012], stop: 0.1});
  const {page, failures} = await openPage(session, tapeLink(tape.lines), () => {
    delete HTMLCanvasElement.prototype.transferControlToOffscreen;
  });
  await heldAt(page, 1);
  assert.equal(await canvasDrawing(page), 'own');
  const shown = await canvasRgb(page);
  const saved = await savedPicture(page);
  assert.equal(differingPixels(shown, runTape(tape, shippedFont()).shot('look0.png')), 0, 'the picture');
  assert.equal(differingPixels(saved.picture, doubled(shown)), 0, 'the saved picture');

  await goOn(page);
  await waitFor(page, () => !window.trelunax.state.replaying);
  await page.keyboard.press('Escape');
  await waitFor(page, () => document.getElementById('screen').height === 350);
  assert.deepEqual(failures, []);
});
