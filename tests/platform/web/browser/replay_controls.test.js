// A replay steered from the page's controls and keys, through the program's own player: it
// pauses and goes on, changes speed by steps, jumps to a moment (back too, replaying from the
// start), to the end or hands over here; the picture a jump comes to is the headless
// runner's at that moment. The page's messages stay true as runs end and start.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {assertComesToShow, openPage, phone, runHeadless, sharedSession, shippedFont, sleep,
        tapeLink, waitFor} from './page_session.js';

const session = sharedSession();

// Growth at changed speeds and a few letters in editor mode: the picture differs from moment
// to moment until 30 s; then editor mode, where it stands while the program waits for a key.
const tape = ['tape 1', 'clock 12:00:00.00', 'at 1 key -', 'at 3 key +', 'at 6 key Enter',
              'at 6.5 key a', 'at 7 key b', 'at 7.5 key Enter', 'at 12 key +', 'at 30 key Enter',
              'at 31 key c', 'stop 40'];

async function replayStatus(page) {
  return page.evaluate(() => window.trelunax.state.replay);
}

async function click(page, id) {
  await page.click(`#${id}`);
}

async function seek(page, seconds) {
  await page.evaluate((at) => {
    const slider = document.getElementById('replay-position');
    slider.value = String(at);
    slider.dispatchEvent(new Event('change'));
  }, seconds);
}

// Paused at the first moment at or after `seconds`, not at the moment before.
async function pausedAt(page, seconds) {
  await waitFor(page, (at) => {
    const status = window.trelunax.state.replay;
    return status !== null && status.paused && status.jump === 0 && status.positionS >= at &&
           status.positionS < at + 0.01;
  }, seconds);
}

async function openReplay() {
  const opened = await openPage(session, tapeLink(tape));
  await waitFor(opened.page, () => window.trelunax.state.replay !== null);
  return opened;
}

test('pause, the speeds by steps, and jumps to a moment, forward and back, each picture the headless replay\'s there', async () => {
  // The headless run first: on a loaded computer it took seconds, which the replay played on.
  const looks = [9, 25, 4];
  const native = runHeadless([...tape.filter((line) => !line.startsWith('stop')),
                              ...[...looks].sort((a, b) => a - b).map((at) => `at ${at} shot at${at}.png`),
                              'stop 40'], {font: shippedFont()});
  const {page, failures} = await openReplay();
  assert.equal(await page.$eval('#replay', (bar) => bar.hidden), false, 'the controls show');

  await click(page, 'replay-pause');
  await waitFor(page, () => window.trelunax.state.replay.paused);
  const pausedS = (await replayStatus(page)).positionS;
  await sleep(400);
  assert.equal((await replayStatus(page)).positionS, pausedS, 'paused, machine time stands');
  const pausedText = `0:${String(Math.floor(pausedS)).padStart(2, '0')}`;
  assert.equal(await page.$eval('#replay-time', (label) => label.textContent), `${pausedText} / 0:40 ×1`);
  // The keys steer the same player: Space goes on and pauses, at ×1, where the tape lasts.
  await page.keyboard.press('Space');
  await waitFor(page, () => !window.trelunax.state.replay.paused);
  await page.keyboard.press('Space');
  await waitFor(page, () => window.trelunax.state.replay.paused);

  // Faster by steps, slower by one, then as fast as it goes, and a key one slower: each step
  // waited for, since the player takes a command at the program's next service call.
  for (const [id, speed] of [['replay-faster', 2], ['replay-faster', 4], ['replay-slower', 2],
                             ['replay-fastest', 0]]) {
    await click(page, id);
    await waitFor(page, (want) => window.trelunax.state.replay.speed === want, speed);
  }
  await page.keyboard.press('ArrowLeft');
  await waitFor(page, () => window.trelunax.state.replay.speed === 64);
  assert.equal((await replayStatus(page)).paused, true, 'the speeds change a pause keeps');

  // Forward from here, back (from the start again), and forward once more: paused at each.
  const fromS = (await replayStatus(page)).positionS;
  assert.ok(fromS < looks[0], `the first jump is forward, from ${fromS} s`);
  const startsBefore = await page.evaluate(() => window.trelunax.state.starts);
  for (const at of [9, 25, 4]) {
    await seek(page, at);
    await pausedAt(page, at);
    // The jump's picture is painted at the display refresh after it.
    await assertComesToShow(page, native.shot(`at${at}.png`), `at ${at} s`);
  }
  assert.equal(await page.evaluate(() => window.trelunax.state.starts), startsBefore + 1,
               'the jump back replayed from the start');
  assert.equal((await replayStatus(page)).speed, 64, 'at the speed it had before');
  assert.equal(await page.evaluate(() => window.trelunax.state.replaying), true);
  assert.deepEqual(failures, []);
  await page.close();
});

test('to the end hands over at the tape\'s end with its picture; take over hands over here', async () => {
  const native = runHeadless([...tape.filter((line) => !line.startsWith('stop')), 'at 40 shot end.png',
                              'stop 41'], {font: shippedFont()});
  {
    const {page, failures} = await openReplay();
    await click(page, 'replay-end');
    await waitFor(page, () => !window.trelunax.state.replaying);
    await assertComesToShow(page, native.shot('end.png'), 'the tape\'s end');
    assert.equal(await page.$eval('#replay', (bar) => bar.hidden), true, 'the controls go');
    assert.match(await page.$eval('#message', (line) => line.textContent), /keyboard is yours/);
    assert.deepEqual(failures, []);
    await page.close();
  }
  {
    const {page, failures} = await openReplay();
    await sleep(500);
    await click(page, 'replay-stop');
    await waitFor(page, () => !window.trelunax.state.replaying);
    const status = await replayStatus(page);
    assert.ok(status.positionS > 0 && status.positionS < 5, `handed over at ${status.positionS} s`);
    // The keyboard is the visitor's: Esc takes the program to its help screen, not the player.
    await page.keyboard.press('Escape');
    await waitFor(page, () => document.getElementById('screen').height === 350);
    assert.deepEqual(failures, []);
    await page.close();
  }
});

test('a replay that ends the program takes its message along; a new start takes an old Share link\'s', async () => {
  const ending = ['tape 1', 'clock 12:00:00.00', 'at 0.5 key Esc', 'at 1 key q', 'stop 5'];
  const {page, failures} = await openPage(session, tapeLink(ending));
  await waitFor(page, () => window.trelunax.state.ended !== null);
  const message = await page.$eval('#message', (line) => (line.hidden ? '' : line.textContent));
  assert.doesNotMatch(message, /Replaying|replay/);
  assert.equal(await page.$eval('#replay', (bar) => bar.hidden), true);

  await page.click('#share');
  await waitFor(page, () => document.getElementById('shared').value !== '');
  await page.click('#restart');
  await waitFor(page, () => window.trelunax.state.starts === 2 && window.trelunax.state.ended === null);
  assert.equal(await page.$eval('#shared', (field) => field.hidden), true, 'the old link goes');
  assert.doesNotMatch(await page.$eval('#message', (line) => line.textContent), /link/);
  assert.deepEqual(failures, []);
  await page.close();
});

test('on a phone the controls stand in view under the picture, the menu shut, and a tap steers', async () => {
  const {page, failures} = await openPage(session, tapeLink(tape), null, phone);
  await waitFor(page, () => window.trelunax.state.replay !== null);
  const inView = await page.$eval('#replay-pause', (button) => {
    const box = button.getBoundingClientRect();
    return box.width > 0 && box.bottom <= window.innerHeight;
  });
  assert.ok(inView, 'the pause control is in view');
  await page.tap('#replay-pause');
  await waitFor(page, () => window.trelunax.state.replay.paused);
  await page.tap('#replay-end');
  await waitFor(page, () => !window.trelunax.state.replaying);
  assert.deepEqual(failures, []);
  await page.close();
});

test('a long jump shows its progress as a bar, gone once it has come', async () => {
  // An hour of growth takes seconds even flat out.
  const hour = ['tape 1', 'clock 12:00:00.00', 'at 1 key -', 'stop 3600'];
  const {page, failures} = await openPage(session, tapeLink(hour));
  await waitFor(page, () => window.trelunax.state.replay !== null);
  await page.keyboard.press('End');
  await waitFor(page, () => !document.getElementById('replay-progress').hidden);
  const {value, max} = await page.$eval('#replay-progress', (bar) => ({value: bar.value, max: bar.max}));
  assert.ok(max === 3600 && value > 0 && value < max, `${value} of ${max}`);
  await waitFor(page, () => !window.trelunax.state.replaying, null, 120000);
  assert.equal(await page.$eval('#replay-progress', (bar) => bar.hidden), true);
  assert.deepEqual(failures, []);
  await page.close();
});
