// The page's Record button: the GIF it downloads holds the frames the native recorder makes
// of the same span of machine time, and the end of the program finishes a recording still
// open.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {test} from 'node:test';

import {canvasRgb, downloaded, downloadsFolder, goOn, heldAt, makeTape, openPage, runHeadless,
        sharedSession, shippedFont, siteDir, tapeLink, waitFor} from './page_session.js';

// The decoder of the encoder the page ships, which decodes any GIF.
const {GifReader} = createRequire(import.meta.url)(path.join(siteDir, 'omggif.js'));

const session = sharedSession();

// Each frame as stored, with the picture composed up to it (a digest: a few seconds of
// growth are hundreds of frames).
function decodedFrames(bytes) {
  const reader = new GifReader(new Uint8Array(bytes));
  const picture = new Uint8Array(reader.width * reader.height * 4);
  const frames = [];
  for (let i = 0; i < reader.numFrames(); ++i) {
    const {x, y, width, height, delay, disposal, transparent_index} = reader.frameInfo(i);
    reader.decodeAndBlitFrameRGBA(i, picture);
    frames.push({x, y, width, height, delay, disposal, transparent: transparent_index,
                 picture: crypto.createHash('sha256').update(picture).digest('hex')});
  }
  return {width: reader.width, height: reader.height, loops: reader.loopCount(), frames,
          last: picture};
}

async function clickRecord(page, recording) {
  await page.click('#record');
  await waitFor(page, (r) => window.trelunax.state.recording === r, recording);
}

test('a recording from the button equals the native recording of the same span', async () => {
  // Held at the span's ends, the button clicked at each: the recording starts and stops at
  // those moments of machine time.
  const tape = makeTape({looks: [0.5, 3], stop: 4});
  const {page, failures} = await openPage(session, tapeLink(tape.lines));
  const folder = await downloadsFolder(page);
  await heldAt(page, 1);
  await page.click('#record');
  await goOn(page);
  await waitFor(page, () => window.trelunax.state.recording);
  assert.equal(await page.$eval('#record', (b) => b.textContent), 'Stop recording');
  await heldAt(page, 2);
  await page.click('#record');
  await goOn(page);
  await waitFor(page, () => !window.trelunax.state.recording);
  const name = await downloaded(folder, '.gif');
  assert.match(name, /^trelunax-\d{8}-\d{6}\.gif$/);
  const recorded = decodedFrames(fs.readFileSync(path.join(folder, name)));

  const native = runHeadless([...tape.lines, 'at 0.5 record native.gif', 'at 3 record stop'],
                             {font: shippedFont()});
  const expected = decodedFrames(native.bytes('native.gif'));
  // The opening's whole picture, then growth over two and a half seconds.
  assert.ok(expected.frames.length >= 8, `${expected.frames.length} frames`);
  assert.equal(recorded.frames.length, expected.frames.length, 'frame count');
  assert.deepEqual({...recorded, last: null}, {...expected, last: null});
  assert.deepEqual(failures, []);
});

test('the end of the program finishes a recording still open', async () => {
  const {page, failures} = await openPage(session);
  const folder = await downloadsFolder(page);
  await waitFor(page, () => window.trelunax.state.firstPictureMs !== null);
  await clickRecord(page, true);
  await page.keyboard.press('Escape');
  await waitFor(page, () => document.getElementById('screen').height === 350);
  await page.keyboard.press('Space');
  await waitFor(page, () => window.trelunax.state.ended !== null && !window.trelunax.state.recording);
  const gif = decodedFrames(fs.readFileSync(path.join(folder, await downloaded(folder, '.gif'))));
  // Its last picture is the help screen, each of the 350 lines where the window shows it.
  const help = await canvasRgb(page);
  let differing = 0;
  for (let y = 0; y < gif.height; ++y) {
    const line = Math.floor((y * help.height) / gif.height);
    for (let x = 0; x < gif.width; ++x) {
      const from = (y * gif.width + x) * 4, to = (line * help.width + x) * 3;
      for (let c = 0; c < 3; ++c) if (gif.last[from + c] !== help.rgb[to + c]) ++differing;
    }
  }
  assert.equal(differing, 0, 'the last picture is the help screen');
  assert.deepEqual(failures, []);
});
