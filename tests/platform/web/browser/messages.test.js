// What the page says beside the picture: each bad font, picked or dropped, gets its message,
// a font larger than the program reads is read no further, a tone the browser would not let
// sound says so, the audio rests once the tones have ended, and the page's words are Czech
// where the browser asks for Czech first.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {canvasRgb, differingPixels, heldAt, makeTape, openPage, openTapeFile, runTape, serveSite,
        sharedSession, waitFor} from './page_session.js';

const session = sharedSession();
const fontBytes = 4096;

const shownMessage = (page) => page.$eval('#message', (line) => (line.hidden ? '' : line.textContent));

// What the page says of a font once the program has opened it: nothing, or why it was not taken.
async function waitForMessage(page, expected) {
  await waitFor(page, (source) => {
    const line = document.getElementById('message');
    return !line.hidden && new RegExp(source).test(line.textContent);
  }, expected.source);
}
const fontWords = /font/i;

// Keeps the sizes of the pieces of files the page reads.
function watchReads() {
  window.readSizes = [];
  const read = Blob.prototype.arrayBuffer;
  Blob.prototype.arrayBuffer = function () {
    window.readSizes.push(this.size);
    return read.call(this);
  };
}

async function dropFile(page, {size, readable = true}) {
  await page.evaluate((bytes, canRead) => {
    if (!canRead) Blob.prototype.arrayBuffer = () => Promise.reject(new DOMException('', 'NotReadableError'));
    const content = new Uint8Array(bytes).map((_, i) => (i * 37) & 0xFF);
    const files = new DataTransfer();
    files.items.add(new File([content], 'dropped.fon'));
    document.getElementById('stage').dispatchEvent(
      new DragEvent('drop', {dataTransfer: files, bubbles: true, cancelable: true}));
  }, size, readable);
}

test('a short font picked, a large and an unreadable one dropped, and a page without its font: each says so on the page',
     async () => {
  const {page, failures} = await openPage(session, '', watchReads);
  await waitFor(page, () => window.trelunax.state.passes > 0);
  assert.equal(await shownMessage(page), '', 'the shipped font is whole');

  const shortFont = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'trelunax-font-')), 'short.fon');
  fs.writeFileSync(shortFont, Buffer.alloc(1000, 0x5A));
  await (await page.$('#font')).uploadFile(shortFont);
  await waitForMessage(page, /has only 1000 of its 4096 bytes/);

  // Sixteen megabytes dropped: only what the program reads is read, and it is whole; its
  // start replayed from a tape to be looked at two growth steps in.
  await dropFile(page, {size: 16 << 20});
  await waitFor(page, () => window.trelunax.state.starts === 3);
  const tape = makeTape({looks: [0.0004], stop: 1});
  await openTapeFile(page, tape.lines);
  await waitFor(page, () => window.trelunax.state.starts === 4);
  await heldAt(page, 1);
  assert.doesNotMatch(await shownMessage(page), fontWords);
  const sizes = await page.evaluate(() => window.readSizes);
  assert.ok(sizes.length > 0 && sizes.every((size) => size <= fontBytes), String(sizes));
  const font = Buffer.from(Array.from({length: fontBytes}, (_, i) => (i * 37) & 0xFF));
  assert.equal(differingPixels(await canvasRgb(page), runTape(tape, font).shot('look0.png')), 0,
               'the first 4096 bytes as the font');
  await page.evaluate(() => window.trelunax.goOn());

  // No font: the help screen.
  await dropFile(page, {size: 100, readable: false});
  await waitForMessage(page, /dropped\.fon cannot be read/);
  assert.deepEqual(failures, []);

  const site = await serveSite({missing: ['/fonty/kamenic8.fon']});
  try {
    const without = await openPage({browser: session.browser, site});
    await waitForMessage(without.page, /font cannot be opened \(there is no such file\)/);
  } finally {
    await site.close();
  }
});

// The page's audio, watched: each context made, its tones and when it was closed.
function watchAudio() {
  window.audioSeen = {contexts: [], tones: [], closed: []};
  const Made = window.AudioContext;
  window.AudioContext = class extends Made {
    constructor(...options) {
      super(...options);
      window.audioSeen.contexts.push(this);
    }
    createOscillator() {
      window.audioSeen.tones.push(performance.now());
      return super.createOscillator();
    }
    close() {
      window.audioSeen.closed.push(performance.now());
      return super.close();
    }
  };
}

test('a tone sounds through audio closed 200 ms after it ends; before any key the page says a tone waits',
     async () => {
  const {page, failures} = await openPage(session, '', watchAudio);
  await waitFor(page, () => window.trelunax.state.passes > 0);
  await page.keyboard.press('Enter');  // a key, and no tone: no audio is opened
  await page.keyboard.press('Escape');
  await page.keyboard.press('+');  // at the fastest already: the tone of the limit
  await waitFor(page, () => window.trelunax.state.tones.length === 1);
  assert.equal(await page.evaluate(() => window.trelunax.state.tones[0].sounded), true);
  await waitFor(page, () => window.audioSeen.contexts.at(-1).state === 'closed');
  const seen = await page.evaluate(() => ({...window.audioSeen, contexts: window.audioSeen.contexts.length}));
  assert.equal(seen.contexts, 1);
  assert.equal(seen.tones.length, 1);
  // The tone lasts a tick of the PC's clock, 55 ms. The page reckons its end by the audio
  // clock, which moves in steps of its own (several at once on a loaded machine): against
  // the page's clock the close may come a few of them early.
  const audioClockSlackMs = 20;
  assert.ok(seen.closed[0] - seen.tones[0] >= 55 + 200 - audioClockSlackMs, JSON.stringify(seen));
  await page.keyboard.press('+');  // the next tone opens the audio again
  await waitFor(page, () => window.trelunax.state.tones.length === 2 && window.audioSeen.contexts.length === 2);
  assert.equal(await page.evaluate(() => window.trelunax.state.tones[1].sounded), true);
  assert.equal(await shownMessage(page), '');
  assert.deepEqual(failures, []);

  // A browser that has seen no key or tap yet would not let the tone sound.
  const early = await openPage(session, '', () => {
    Object.defineProperty(navigator, 'userActivation', {value: {hasBeenActive: false}});
  });
  await waitFor(early.page, () => window.trelunax.state.passes > 0);
  await early.page.keyboard.press('+');
  await waitFor(early.page, () => window.trelunax.state.tones.length === 1);
  assert.equal(await early.page.evaluate(() => window.trelunax.state.tones[0].sounded), false);
  assert.match(await shownMessage(early.page), /tone was not heard/);
});

test('where the browser asks for Czech first, the page speaks Czech; else English', async () => {
  const czechFirst = () => Object.defineProperty(navigator, 'languages', {value: ['cs-CZ', 'en']});
  const englishFirst = () => Object.defineProperty(navigator, 'languages', {value: ['en-GB', 'cs']});
  for (const [prepare, shown, hidden] of [[czechFirst, /Grafická hračka/, /graphics toy/],
                                          [englishFirst, /graphics toy/, /Grafická hračka/]]) {
    const {page} = await openPage(session, '', prepare);
    const text = await page.evaluate(() => document.body.innerText);
    assert.match(text, shown);
    assert.doesNotMatch(text, hidden);
    await page.close();
  }
});
