// The keys the page lists are the keys the program takes: each listed key, pressed on the
// keyboard and tapped on the on-screen keys, does to the picture what the same key does in
// the native program at the same machine times.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {canvasRgb, differingPixels, holdAt, openPage, phone, runHeadless, sharedSession,
        shippedFont, typeWhileHeld, waitFor} from './page_session.js';

const session = sharedSession();

// The page's names of keys (the browser's) and the native runner's.
const scriptNames = {
  '-': '-', '+': '+', 'Enter': 'Enter', 'Escape': 'Esc', 'F1': 'F1', 'ArrowLeft': 'Left',
  'ArrowRight': 'Right', 'ArrowUp': 'Up', 'ArrowDown': 'Down', 'Home': 'Home', 'End': 'End',
  'PageUp': 'PgUp', 'PageDown': 'PgDn', 'Insert': 'Insert', 'Delete': 'Delete', 'a': 'a',
  'ř': 'code:253',
};

// A run through every state: slower and faster, editor mode and each of its keys, back and
// in again, back, then the help screen by helpKey and the end. Each key at a moment of its
// own, with the pictures to compare taken on the way.
function keyRun(helpKey) {
  const steps = [['pass:1', '-'], ['pass:3', '+'], ['pass:6', 'Enter'], ['time:0.3', 'ArrowRight'],
                 ['time:0.35', 'ArrowDown'], ['time:0.4', 'a'], ['time:0.45', 'ř'],
                 ['time:0.5', 'Insert'], ['time:0.55', 'ArrowLeft'], ['time:0.6', 'ArrowUp'],
                 ['time:0.65', 'F1'], ['time:0.7', 'End'], ['time:0.75', 'PageDown'],
                 ['time:0.8', 'Delete'], ['time:0.85', 'Home'], ['time:0.9', 'PageUp'],
                 ['time:0.95', 'a'], ['time:1.0', 'Enter'], ['time:1.2', 'Enter'],
                 ['time:1.3', 'Escape'], ['time:1.5', helpKey], ['time:2', 'Space']];
  const shots = ['time:0.95', 'time:1.2', 'time:1.5', 'time:2'];
  return {steps, shots};
}

function nativeScript({steps, shots}) {
  const lines = ['stop 4'];
  for (const [moment, key] of steps) {
    const [kind, value] = moment.split(':');
    const when = kind === 'pass' ? `pass ${value}` : `at ${value}`;
    if (shots.includes(moment)) lines.push(`${when} shot ${value}.png`);
    lines.push(`${when} key ${scriptNames[key] || key}`);
  }
  return lines;
}

// Goes through the run with press(page, key) for each key, from the page opened held at the
// run's first moment; the shots taken on the way.
async function runThrough(page, run, press) {
  const opened = run.steps[0][0];
  const shown = {};
  for (const [moment, key] of run.steps) {
    if (moment !== opened) await holdAt(page, moment);
    if (run.shots.includes(moment)) shown[moment.split(':')[1]] = await canvasRgb(page);
    await press(page, key);
  }
  await page.evaluate(() => window.trelunax.resume());
  await waitFor(page, () => window.trelunax.state.ended !== null);
  return shown;
}

async function listedKeys(page, selector) {
  return page.$$eval(selector, (keys) => [...new Set(keys.map((key) => key.dataset.key))]);
}

function assertAsNative(shown, run, startClockCs) {
  const native = runHeadless(nativeScript(run), {startClockCs, font: shippedFont()});
  assert.deepEqual(native.events.at(-1), {t: native.events.at(-1).t, event: 'exit', status: 0});
  for (const name of Object.keys(shown))
    assert.equal(differingPixels(shown[name], native.shot(name + '.png')), 0, `at ${name} s`);
}

test('each key listed beside the picture, pressed on the keyboard, acts as in the native program',
     async () => {
  const {page, failures} = await openPage(session, '?hold=pass:1');
  await waitFor(page, () => window.trelunax.state.held !== null);
  const listed = await listedKeys(page, '#keys kbd[data-key]');
  const run = keyRun('F1');
  const pressed = new Set(run.steps.map(([, key]) => key));
  assert.deepEqual(listed.filter((key) => !pressed.has(key)), [], 'every listed key is pressed');
  const startClockCs = await page.evaluate(() => window.trelunax.state.startClockCs);
  const shown = await runThrough(page, run, async (onPage, key) => {
    await typeWhileHeld(onPage, [key === 'ř' ? {key: 'ř', code: 'Digit5', text: 'ř'} : key]);
  });
  assertAsNative(shown, run, startClockCs);
  assert.deepEqual(failures, []);
});

test('each on-screen key, tapped, is the same key as on the keyboard', async () => {
  const {page, failures} = await openPage(session, '?hold=pass:1', null, phone);
  await waitFor(page, () => window.trelunax.state.held !== null);
  const onScreen = await listedKeys(page, '#touch [data-key]');
  const listed = await listedKeys(page, '#keys kbd[data-key]');
  const typed = ['a', 'ř'];  // through the typing field
  assert.deepEqual(listed.filter((key) => !onScreen.includes(key) && !typed.includes(key)), [],
                   'every listed key is on the screen');
  const run = keyRun('Escape');
  const startClockCs = await page.evaluate(() => window.trelunax.state.startClockCs);
  const cdp = await page.createCDPSession();
  const shown = await runThrough(page, run, async (onPage, key) => {
    if (typed.includes(key) || key === 'Space') {
      await onPage.tap('#typing');
      await cdp.send('Input.insertText', {text: key === 'Space' ? ' ' : key});
    } else {
      await onPage.tap(`#touch [data-key="${key}"]`);
    }
    await waitFor(onPage, () => window.trelunax.queuedEvents() === 0);
  });
  assertAsNative(shown, run, startClockCs);
  assert.deepEqual(failures, []);
});
