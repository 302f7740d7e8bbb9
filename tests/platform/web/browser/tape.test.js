// The page keeps its run as a tape: the Share link, opened in a second browser, replays the run
// pixel for pixel as the headless runner replays the tape, then gives the visitor the
// keyboard; Save tape saves the same tape; a link whose tape cannot be read is refused with its
// line, and the program starts afresh.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import zlib from 'node:zlib';

import {assertComesToShow, canvasRgb, differingPixels, downloaded, downloadsFolder, goOn, heldAt,
        launchBrowser, openPage, runHeadless, sharedSession, shippedFont, sleep, waitFor}
  from './page_session.js';

const session = sharedSession();

function seconds(line) {
  return Number(line.split(' ')[1]);
}

test('a run shared as a link replays in another browser as the headless runner replays its tape', async () => {
  const {page, failures} = await openPage(session);
  await waitFor(page, () => window.trelunax.state.firstPictureMs !== null);
  // Growth, the speed keys, editor mode with a letter and a Czech one, a Pause, the help
  // screen: typed as a visitor types, at the page's own pace.
  const keys = ['-', '-', '+', 'Enter', 'a', {key: 'ř', code: 'Digit5', text: 'ř'}, 'Pause',
                'Enter', 'Escape', 'Escape'];
  const devtools = await page.createCDPSession();
  for (const key of keys) {
    await sleep(key === 'Enter' ? 600 : 150);
    if (typeof key === 'string') {
      await page.keyboard.press(key);
    } else {
      await devtools.send('Input.dispatchKeyEvent', {type: 'keyDown', ...key});
      await devtools.send('Input.dispatchKeyEvent', {type: 'keyUp', key: key.key, code: key.code});
    }
  }
  await waitFor(page, () => document.getElementById('screen').height === 350);
  await sleep(300);
  await page.click('#share');
  await waitFor(page, () => document.getElementById('shared').value !== '');
  const shared = await page.evaluate(() => document.getElementById('shared').value);
  const tape = await page.evaluate(() => window.trelunax.state.tape);
  const folder = await downloadsFolder(page);
  await page.click('#more-toggle');  // Save tape waits in the toolbar's group
  await page.click('#save-tape');
  const saved = fs.readFileSync(path.join(folder, await downloaded(folder, '.tape')), 'utf8');
  const moments = (text) => text.split('\n').filter((line) => line.startsWith('at '));
  assert.deepEqual(moments(saved), moments(tape), 'Save tape keeps the run Share links');
  const lines = tape.trim().split('\n');
  assert.ok(lines.some((line) => line.endsWith(' key code:253')), 'ř, code 253 of code page 852');
  assert.equal(lines.filter((line) => / hold /.test(line)).length, 1, 'the Pause');
  const stop = seconds(lines.at(-1));

  // Looked at during the Pause, in editor mode after the letters, and at the run's end on
  // the help screen.
  const pause = seconds(lines.find((line) => / hold /.test(line)));
  const native = runHeadless([...lines.filter((line) => !line.startsWith('stop')),
                              `at ${pause} shot pause.png`, `at ${stop} shot end.png`,
                              `stop ${stop + 1}`], {font: shippedFont()});
  assert.ok(native.events.length > 0);

  const other = await launchBrowser();
  try {
    const link = new URL(shared);
    const visitor = await openPage({browser: other, site: session.site}, link.hash);
    await heldAt(visitor.page, 1);
    assert.equal(await visitor.page.evaluate(() => window.trelunax.state.replaying), true);
    assert.equal(differingPixels(await canvasRgb(visitor.page), native.shot('pause.png')), 0,
                 `the Pause at ${pause} s`);
    await goOn(visitor.page);
    await waitFor(visitor.page, () => !window.trelunax.state.replaying);
    await assertComesToShow(visitor.page, native.shot('end.png'), `the end at ${stop} s`);
    // The tape's end: the keyboard is the visitor's, and a key ends the help screen.
    await visitor.page.keyboard.press('q');
    await waitFor(visitor.page, () => window.trelunax.state.ended !== null);
    assert.equal(await visitor.page.evaluate(() => window.trelunax.state.ended.status), 0);
    assert.deepEqual(visitor.failures, []);
  } finally {
    await other.close();
  }
  assert.deepEqual(failures, []);
});

test('a link whose tape cannot be read is refused with its line, and the program starts afresh', async () => {
  const bad = 'tape 1\nat 2 key a\nat 1 key b\nstop 3\n';
  const fragment = zlib.deflateRawSync(Buffer.from(bad)).toString('base64url');
  const {page, failures} = await openPage(session, `#tape=${fragment}`);
  await waitFor(page, () => window.trelunax.state.firstPictureMs !== null);
  const note = await page.evaluate(() => document.getElementById('message').textContent);
  assert.match(note, /line 3: the time goes back, from 2 to 1/);
  assert.equal(await page.evaluate(() => window.trelunax.state.replaying), false);
  assert.deepEqual(failures, []);
});
