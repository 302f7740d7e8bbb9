// On a phone: the page fits its width upright and on its side, the picture 4:3 with sharp
// pixels; the on-screen keys, the typing field and the code key give the program the keys the
// native program names so, which, replayed, draw what the native program draws; where any key
// ends the program a tap on the picture is a key, and nowhere else.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {assertHoldsAsNative, openPage, phone, runTape, sharedSession, sharedTape, shippedFont, sleep,
        tapeLink, waitFor, withLooks} from './page_session.js';

const session = sharedSession();

// The keys of the run so far, kept through Share.
async function keptKeys(page) {
  const kept = await sharedTape(page);
  return {kept, keys: kept.split('\n').filter((line) => / key /.test(line))};
}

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

test('tapping Enter and the arrows, typing "ahoj ř" in the typing field and 219 with the code key, as the native program',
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
  // The code key: a code typed into its field is Alt held with the code on the keypad.
  await page.tap('#code-key');
  await page.keyboard.type('219');
  await page.keyboard.press('Enter');
  await waitFor(page, () => window.trelunax.queuedEvents() === 0);
  assert.equal(await page.$eval('#code', (field) => field.hidden && field.value === ''), true);
  await sleep(300);
  const {kept, keys} = await keptKeys(page);
  assert.deepEqual(keys.map((line) => line.split(' key ')[1]),
                   ['Enter', 'Down', 'Right', 'a', 'h', 'o', 'j', 'Space', 'code:253', 'code:219']);
  assert.deepEqual(failures, []);

  // Replayed, held a moment after the last key: the typed text in editor mode.
  const tape = withLooks(kept, [Number(keys.at(-1).split(' ')[1]) + 0.2]);
  const replay = await openPage(session, tapeLink(tape.lines), null, phone);
  await assertHoldsAsNative(replay.page, tape, runTape(tape, shippedFont()));
  assert.deepEqual(replay.failures, []);
});

test('a tap on the picture ends the program on the help screen, but types nothing in editor mode; a click of the mouse is no key',
     async () => {
  const {page, failures} = await openPage(session, '', null, phone);
  await waitFor(page, () => window.trelunax.state.passes > 0);
  const tapKey = async (key) => {
    await page.tap(`#touch [data-key="${key}"]`);
    await waitFor(page, () => window.trelunax.queuedEvents() === 0);
  };
  await tapKey('Enter');
  await sleep(100);
  await page.tap('#screen');
  await sleep(100);
  await tapKey('Escape');
  await tapKey('Escape');
  await waitFor(page, () => document.getElementById('screen').height === 350);
  await page.click('#screen');
  await sleep(100);
  const {keys} = await keptKeys(page);
  assert.deepEqual(keys.map((line) => line.split(' key ')[1]), ['Enter', 'Esc', 'Esc'],
                   'neither the tap in editor mode nor the click was a key');
  assert.equal(await page.evaluate(() => window.trelunax.state.ended), null);
  await page.tap('#screen');
  await waitFor(page, () => window.trelunax.state.ended !== null);
  assert.deepEqual(await page.evaluate(() => window.trelunax.state.ended), {status: 0});
  assert.deepEqual(failures, []);
});
