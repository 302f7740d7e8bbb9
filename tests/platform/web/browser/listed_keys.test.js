// The keys the page lists are the keys the program takes: each listed key, pressed on the
// keyboard and tapped on the on-screen keys, goes into the program's keyboard buffer as the
// key the native program names so, as the run's tape shows; and that run, replayed, does to
// the picture what the native program does.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {assertHoldsAsNative, openPage, phone, runTape, sharedSession, sharedTape, shippedFont, sleep,
        tapeLink, typeKeys, waitFor, withLooks} from './page_session.js';

const session = sharedSession();

// The page's names of keys (the browser's) and the native runner's.
const scriptNames = {
  '-': '-', '+': '+', 'Enter': 'Enter', 'Escape': 'Esc', 'F1': 'F1', 'ArrowLeft': 'Left',
  'ArrowRight': 'Right', 'ArrowUp': 'Up', 'ArrowDown': 'Down', 'Home': 'Home', 'End': 'End',
  'PageUp': 'PgUp', 'PageDown': 'PgDn', 'Insert': 'Insert', 'Delete': 'Delete', 'a': 'a',
  'ř': 'code:253', 'Space': 'Space',
};

// A run through every state: slower and faster, editor mode and each of its keys, back and
// in again, back, then the help screen by helpKey and the end. Each key with the time to let
// the pattern grow after it, in ms.
function keyRun(helpKey) {
  return [['-', 0], ['+', 300], ['Enter', 100], ['ArrowRight', 0], ['ArrowDown', 0], ['a', 0],
          ['ř', 0], ['Insert', 0], ['ArrowLeft', 0], ['ArrowUp', 0], ['F1', 0], ['End', 0],
          ['PageDown', 0], ['Delete', 0], ['Home', 0], ['PageUp', 0], ['a', 100], ['Enter', 300],
          ['Enter', 100], ['Escape', 300], [helpKey, 200], ['Space', 0]];
}
// Looked at on the replay as each of these keys comes, before the program reads it: the
// editor's work, the pattern grown again, the help screen.
const looksAtKeys = [17, 20, 21];

const keyLines = (text) => text.split('\n').filter((line) => / key /.test(line));

// Goes through the run with press(page, key) for each key, then checks the tape the page kept
// of it: the keys the native program's names give, and a replay of it in another page held
// at the looks, each picture as the native program's at that moment.
async function assertRunAsNative(page, run, press) {
  for (const [key, afterMs] of run) {
    await press(page, key);
    await sleep(afterMs);
  }
  await waitFor(page, () => window.trelunax.state.ended !== null);
  assert.deepEqual(await page.evaluate(() => window.trelunax.state.ended), {status: 0});
  const kept = await sharedTape(page);
  const keys = keyLines(kept);
  assert.deepEqual(keys.map((line) => line.split(' key ')[1]),
                   run.map(([key]) => scriptNames[key] || key));
  const looks = looksAtKeys.map((i) => Number(keys[i].split(' ')[1]));
  const tape = withLooks(kept, looks);
  const replay = await openPage(session, tapeLink(tape.lines));
  await assertHoldsAsNative(replay.page, tape, runTape(tape, shippedFont()));
  await waitFor(replay.page, () => window.trelunax.state.ended !== null);
  assert.deepEqual(replay.failures, []);
  await replay.page.close();
}

async function listedKeys(page, selector) {
  return page.$$eval(selector, (keys) => [...new Set(keys.map((key) => key.dataset.key))]);
}

test('each key listed beside the picture, pressed on the keyboard, acts as in the native program',
     async () => {
  const {page, failures} = await openPage(session);
  await waitFor(page, () => window.trelunax.state.passes > 0);
  const listed = await listedKeys(page, '#keys kbd[data-key]');
  const run = keyRun('F1');
  const pressed = new Set(run.map(([key]) => key));
  assert.deepEqual(listed.filter((key) => !pressed.has(key)), [], 'every listed key is pressed');
  await assertRunAsNative(page, run, async (onPage, key) => {
    await typeKeys(onPage, [key === 'ř' ? {key: 'ř', code: 'Digit5', text: 'ř'} : key]);
  });
  assert.deepEqual(failures, []);
});

test('each on-screen key, tapped, is the same key as on the keyboard', async () => {
  const {page, failures} = await openPage(session, '', null, phone);
  await waitFor(page, () => window.trelunax.state.passes > 0);
  const onScreen = await listedKeys(page, '#touch [data-key]');
  const listed = await listedKeys(page, '#keys kbd[data-key]');
  const typed = ['a', 'ř'];  // through the typing field
  assert.deepEqual(listed.filter((key) => !onScreen.includes(key) && !typed.includes(key)), [],
                   'every listed key is on the screen');
  const cdp = await page.createCDPSession();
  await assertRunAsNative(page, keyRun('Escape'), async (onPage, key) => {
    if (typed.includes(key) || key === 'Space') {
      await onPage.tap('#typing');
      await cdp.send('Input.insertText', {text: key === 'Space' ? ' ' : key});
    } else {
      await onPage.tap(`#touch [data-key="${key}"]`);
    }
    await waitFor(onPage, () => window.trelunax.queuedEvents() === 0);
  });
  assert.deepEqual(failures, []);
});
