// Keeping what the page shows and pasting into it: Save PNG at 4× and at the screen's size,
// and Save text, each as the native runner's picture and text at the same moment;
// and a long text pasted into editor mode, every cell then as typing it would leave it.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import fs from 'node:fs';
import path from 'node:path';

import {canvasRgb, differingPixels, downloaded, downloadsFolder, holdAt, openPage, pngRgb,
        runHeadless, sharedSession, shippedFont, typeWhileHeld, waitFor} from './page_session.js';

const session = sharedSession();

async function saved(page, button, extension) {
  const folder = await downloadsFolder(page);
  await page.click(button);
  const name = await downloaded(folder, extension);
  return {name, file: path.join(folder, name)};
}

// The part of a picture from (left, top), width x height.
function cut({width, rgb}, left, top, cutWidth, cutHeight) {
  const out = Buffer.alloc(cutWidth * cutHeight * 3);
  for (let y = 0; y < cutHeight; ++y)
    rgb.copy(out, y * cutWidth * 3, ((top + y) * width + left) * 3, ((top + y) * width + left + cutWidth) * 3);
  return {width: cutWidth, height: cutHeight, rgb: out};
}

test('Save PNG at 4× and the screen\'s size, and Save text', async () => {
  const {page, failures} = await openPage(session, '?hold=pass:1');
  await page.waitForFunction(() => window.trelunax.state.held !== null, {timeout: 20000});
  const startClockCs = await page.evaluate(() => window.trelunax.state.startClockCs);
  await holdAt(page, 'pass:40');
  await page.select('#save-size', '4');
  const four = await saved(page, '#save', '.png');
  await page.select('#save-size', 'screen');
  const screen = await saved(page, '#save', '.png');
  const screenSize = await page.evaluate(() => [screen.width * devicePixelRatio,
                                                screen.height * devicePixelRatio]);
  const text = await saved(page, '#save-text', '.txt');
  assert.match(text.name, /^trelunax-\d{8}-\d{6}\.txt$/);

  const native = runHeadless(['stop 1', 'pass 40 picture 4 four.png', 'pass 40 text screen.txt',
                              'pass 40 shot one.png'], {startClockCs, font: shippedFont()});
  assert.equal(differingPixels(pngRgb(four.file), native.shot('four.png')), 0, 'at 4×');
  const expectedText = native.bytes('screen.txt').toString('utf8');
  assert.equal(fs.readFileSync(text.file, 'utf8'), expectedText, 'Save text');
  assert.equal(expectedText.split('\n').length, 61);

  const wallpaper = pngRgb(screen.file);
  assert.deepEqual([wallpaper.width, wallpaper.height], screenSize);
  const scale = Math.max(1, Math.min(Math.floor(screenSize[0] / 640), Math.floor(screenSize[1] / 480)));
  const left = Math.floor((screenSize[0] - 640 * scale) / 2);
  const top = Math.floor((screenSize[1] - 480 * scale) / 2);
  const one = native.shot('one.png');
  const shotScaled = runHeadless(['stop 1', `pass 40 picture ${scale} scaled.png`],
                                 {startClockCs, font: shippedFont()}).shot('scaled.png');
  assert.equal(differingPixels(cut(wallpaper, left, top, 640 * scale, 480 * scale), shotScaled), 0,
               'the screen-size picture, centred');
  assert.equal(one.width, 640);
  let lit = 0;
  for (let y = 0; y < wallpaper.height; ++y) {
    for (let x = 0; x < wallpaper.width; ++x) {
      const inside = x >= left && x < left + 640 * scale && y >= top && y < top + 480 * scale;
      const at = (y * wallpaper.width + x) * 3;
      if (!inside && (wallpaper.rgb[at] || wallpaper.rgb[at + 1] || wallpaper.rgb[at + 2])) ++lit;
    }
  }
  assert.equal(lit, 0, 'black around the picture');
  assert.deepEqual(failures, []);
});

// What typing the text gives, on the screen's text: each character at the cursor, which moves
// on past the row's end to the next row and past the last cell to the first; a line end to
// column 1 of the next row; a tab as spaces to the next stop of 8; what code page 852 lacks
// left out.
function typedInto(screenText, cursor, text, lacking) {
  const rows = screenText.split('\n').slice(0, 60).map((line) => Array.from(line));
  let [row, column] = cursor;
  const write = (character) => {
    if (lacking.includes(character)) return;
    rows[row - 1][column - 1] = character;
    if (++column > 80) {
      column = 1;
      row = row % 60 + 1;
    }
  };
  for (const [number, line] of text.replace(/\r\n/g, '\n').split('\n').entries()) {
    if (number > 0) {
      row = row % 60 + 1;
      column = 1;
    }
    for (const character of line) {
      if (character !== '\t') {
        write(character);
        continue;
      }
      do write(' '); while ((column - 1) % 8 !== 0);
    }
  }
  return rows.map((line) => line.join('') + '\n').join('');
}

test('a long paste types into editor mode as typing it would, a character code page 852 lacks named', async () => {
  const {page, failures} = await openPage(session, '?hold=pass:4');
  await page.waitForFunction(() => window.trelunax.state.held !== null, {timeout: 20000});
  await typeWhileHeld(page, ['Enter']);
  await holdAt(page, 'time:0.5');
  const before = fs.readFileSync((await saved(page, '#save-text', '.txt')).file, 'utf8');
  const lacking = '€';
  let text = '';
  for (let line = 0; text.length < 5000; ++line) {
    text += `${line} Příliš žluťoučký kůň úpěl ďábelské ódy`;
    if (line % 3 === 0) text += `\t${lacking}\tÁÉÍ`;
    if (line % 10 === 0) text += '='.repeat(70);
    text += line % 2 ? '\r\n' : '\n';
  }
  await page.evaluate(() => window.trelunax.resume());
  await page.evaluate((pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    document.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true}));
  }, text);
  await waitFor(page, () => /Pasted \d+ keys/.test(document.getElementById('message').textContent),
                undefined, 120000);
  const message = await page.evaluate(() => document.getElementById('message').textContent);
  assert.equal(message.split('€ U+20AC').length, 2, message);
  const after = fs.readFileSync((await saved(page, '#save-text', '.txt')).file, 'utf8');
  assert.equal(after, typedInto(before, [30, 40], text, lacking));
  assert.ok((await canvasRgb(page)).width === 640);
  assert.deepEqual(failures, []);
});
