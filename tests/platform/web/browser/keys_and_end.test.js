// The speed keys sound the tone at both limits as in the native program; Esc and a key end
// the program, and the page offers to start it again; a font dropped on the page starts the
// program again with it, or on the help screen when it cannot be read, as a page served
// without its font starts.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {canvasRgb, differingPixels, goOn, heldAt, makeTape, openPage, runTape, serveSite,
        openTapeFile, sharedSession, shippedFont, sleep, tapeLink, waitFor} from './page_session.js';

const session = sharedSession();

// As the native program sees them: "+" at the fastest, then "-" until past the slowest.
const slower_presses = 51;
// Longer than any look a page waiting for a key might still make on a timer of its own.
const quiet_ms = 1500;

// Counts the timers and animation frames the page asks for, from before its own scripts.
function countTimers() {
  window.timersAsked = 0;
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
    const original = window[name];
    window[name] = function (...args) {
      ++window.timersAsked;
      return original.apply(this, args);
    };
  }
}

// While the program only waits for a key, or has ended, the page asks the browser for nothing.
async function assertAsleep(page, what) {
  const before = await page.evaluate(() => window.timersAsked);
  await sleep(quiet_ms);
  assert.equal(await page.evaluate(() => window.timersAsked), before, `no timer ${what}`);
}

test('speed keys at both limits sound the tone; Pause holds; Esc and a key end, the page asleep meanwhile; the page offers a restart',
     async () => {
  // "+" at the fastest, then "-" until past the slowest, each read before the next comes.
  const keys = [[0.01, '+'], ...Array.from({length: slower_presses}, (_, i) => [0.02 + 0.01 * i, '-'])];
  const tape = makeTape({keys, stop: 0.03 + 0.01 * slower_presses});
  const {page, failures} = await openPage(session, '', countTimers);
  // A key first, without which the browser would not let the page sound (read and ignored).
  await waitFor(page, () => window.trelunax.state.passes > 0);
  await page.keyboard.press('x');
  await openTapeFile(page, tape.lines);
  await waitFor(page, () => window.trelunax.state.starts === 2 && !window.trelunax.state.replaying &&
                            window.trelunax.state.passes > 0);
  const tones = await page.evaluate(() => window.trelunax.state.tones);
  const native = runTape(tape, shippedFont());
  const nativeTones = native.events.filter((e) => e.event === 'tone')
    .map((e) => ({hz: e.hz, ticks: e.ticks, sounded: true}));
  assert.equal(nativeTones.length, 2);
  assert.deepEqual(tones, nativeTones, 'the same tones, each through the audio graph');

  // Pause holds the program until the next key, and the page says so beside the picture.
  await page.keyboard.press('Pause');
  await waitFor(page, () => !document.getElementById('paused').hidden);
  const heldPasses = await page.evaluate(() => window.trelunax.state.passes);
  await sleep(400);
  assert.equal(await page.evaluate(() => window.trelunax.state.passes), heldPasses, 'held');
  await page.keyboard.press('x');
  await waitFor(page, (held) => window.trelunax.state.passes > held, heldPasses);
  assert.equal(await page.$eval('#paused', (label) => label.hidden), true);

  await page.keyboard.press('Escape');
  await waitFor(page, () => document.getElementById('screen').height === 350);
  assert.equal(await page.evaluate(() => window.trelunax.state.ended), null);
  await assertAsleep(page, 'on the help screen');
  await page.keyboard.press('Space');
  await waitFor(page, () => window.trelunax.state.ended !== null);
  assert.deepEqual(await page.evaluate(() => window.trelunax.state.ended), {status: 0});
  await assertAsleep(page, 'once the program has ended');
  assert.equal(await page.$eval('#ended', (box) => box.hidden), false);
  await page.click('#restart');
  await waitFor(page, () => window.trelunax.state.starts === 3 &&
                            document.getElementById('screen').height === 480);
  assert.equal(await page.$eval('#ended', (box) => box.hidden), true);
  assert.deepEqual(failures, []);
});

// A second in: the help screen, drawn where there is no font.
const helpTape = makeTape({looks: [1], stop: 2});

async function dropFont(page, bytes, readable) {
  await page.evaluate((content, canRead) => {
    // A folder or a file gone since it was dropped: the browser cannot read it.
    if (!canRead) Blob.prototype.arrayBuffer = () => Promise.reject(new DOMException('', 'NotReadableError'));
    const files = new DataTransfer();
    files.items.add(new File([new Uint8Array(content)], 'kamenic8.fon'));
    document.getElementById('stage').dispatchEvent(
      new DragEvent('drop', {dataTransfer: files, bubbles: true, cancelable: true}));
  }, bytes, readable);
}

test('a font dropped on the page starts the program again with it; an unreadable one gives the help screen',
     async () => {
  const {page, failures} = await openPage(session);
  await waitFor(page, () => window.trelunax.state.passes > 0);
  // Any bytes make a font: the glyphs grow as they give them. The start it makes is
  // replayed from a tape, to be looked at four growth steps in.
  const oddFont = Array.from({length: 1000}, (_, i) => (i * 37) & 0xFF);
  await dropFont(page, oddFont, true);
  await waitFor(page, () => window.trelunax.state.starts === 2);
  const grownTape = makeTape({looks: [0.0012], stop: 0.1});
  await openTapeFile(page, grownTape.lines);
  await waitFor(page, () => window.trelunax.state.starts === 3);
  await heldAt(page, 1);
  const grown = await canvasRgb(page);
  assert.equal(differingPixels(grown, runTape(grownTape, Buffer.from(oddFont)).shot('look0.png')), 0,
               'growing with the dropped font');
  await goOn(page);

  await dropFont(page, oddFont, false);
  await waitFor(page, () => window.trelunax.state.starts === 4);
  await openTapeFile(page, helpTape.lines);
  await waitFor(page, () => window.trelunax.state.starts === 5);
  await heldAt(page, 1);
  const shown = await canvasRgb(page);
  assert.equal(shown.height, 350, 'the help screen');
  assert.equal(differingPixels(shown, runTape(helpTape, null).shot('look0.png')), 0);
  assert.deepEqual(failures, []);
});

test('a page served without its font starts on the help screen', async () => {
  const site = await serveSite({missing: ['/fonty/kamenic8.fon']});
  try {
    const {page} = await openPage({browser: session.browser, site}, tapeLink(helpTape.lines));
    await heldAt(page, 1);
    const shown = await canvasRgb(page);
    assert.equal(shown.height, 350, 'the help screen');
    assert.equal(differingPixels(shown, runTape(helpTape, null).shot('look0.png')), 0);
  } finally {
    await site.close();
  }
});
