// The page shows the program's picture pixel for pixel as the native program makes it, at
// the same moments: replaying a tape, held at its looks, and after it with keys typed on the
// page's keyboard, the page's own keys kept from the program.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {assertComesToShow, canvasRgb, differingPixels, doubled, goOn, heldAt, hooksFile, makeTape,
        openPage, runHeadless, runTape, savedPicture, serveSite, sharedSession, shippedFont,
        siteFiles, sleep, tapeLink, typeKeys, waitFor} from './page_session.js';

const session = sharedSession();
let requested = [];

function assertSamePicture(page, reference, what) {
  assert.equal(differingPixels(page, reference), 0, what);
  assert.ok(page.rgb.equals(reference.rgb), what);
}

const keyLines = (text) => text.split('\n').filter((line) => / key /.test(line))
  .map((line) => line.split(' key ')[1]);

test('growth, the editor with a letter and a Czech one, and the help screen; Alt+Enter and F11 switch full screen and reach no program; Save PNG', async () => {
  // The opening, four growth steps in (editor mode from the key read ending it), the editor.
  const tape = makeTape({keys: [[0.0012, 'Enter'], [0.2, 'a'], [0.4, 'code:253']],
                         looks: [0.0004, 0.0012, 0.7], stop: 0.75});
  const opened = await openPage(session, tapeLink(tape.lines));
  const {page, failures} = opened;
  requested = opened.requested;
  const native = runTape(tape, shippedFont());
  const names = ['opening', 'grown', 'editor'];
  const shots = {};
  for (let i = 0; i < tape.looks.length; ++i) {
    await heldAt(page, i + 1);
    shots[names[i]] = await canvasRgb(page);
    assertSamePicture(shots[names[i]], native.shot(`look${i}.png`), names[i]);
    if (names[i] === 'grown') shots.saved = await savedPicture(page);
    await goOn(page);
  }
  // Saved at the window's 1280 x 960, each pixel of the 640 x 480 mode doubled.
  assert.match(shots.saved.name, /^trelunax-\d{8}-\d{6}\.png$/);
  assert.equal(differingPixels(shots.saved.picture, doubled(shots.grown)), 0, 'the saved picture');

  // The tape's end: the keyboard is the visitor's, in editor mode. Alt+Enter and F11 are the
  // page's: full screen on and off again, and the program sees neither.
  await waitFor(page, () => !window.trelunax.state.replaying);
  await typeKeys(page, ['Alt+Enter']);
  await waitFor(page, () => document.fullscreenElement === document.getElementById('stage'));
  await typeKeys(page, ['F11']);
  await waitFor(page, () => document.fullscreenElement === null);
  await typeKeys(page, ['Escape', 'Escape']);  // back to growing, then the help screen
  await waitFor(page, () => document.getElementById('screen').height === 350);
  await sleep(200);
  await page.click('#share');
  await waitFor(page, () => window.trelunax.state.tape !== null);
  const kept = await page.evaluate(() => window.trelunax.state.tape);
  assert.deepEqual(keyLines(kept), ['Enter', 'a', 'code:253', 'Esc', 'Esc'],
                   'the tape\'s keys and the two typed, nothing of the page\'s own');
  // The run kept, run natively to the moment it was kept: the same help screen.
  const lines = kept.trim().split('\n');
  const stop = Number(lines.at(-1).split(' ')[1]);
  const keptNative = runHeadless([...lines.slice(0, -1), `at ${stop} shot help.png`,
                                  `stop ${stop + 1}`], {font: shippedFont()});
  assert.equal(keptNative.shot('help.png').height, 350);
  await assertComesToShow(page, keptNative.shot('help.png'), 'the help screen');
  await typeKeys(page, ['Space']);
  await waitFor(page, () => window.trelunax.state.ended !== null);
  assert.deepEqual(await page.evaluate(() => window.trelunax.state.ended), {status: 0});
  assert.deepEqual(failures, []);
});

test('the page asks for nothing but its own files, and its tape never reaches the server', () => {
  const fileOf = (url) => new URL(url).pathname;
  const asked = requested.map(fileOf);
  for (const file of ['/trelunax.js', '/trelunax.wasm', '/fonty/kamenic8.fon'])
    assert.ok(asked.includes(file), file);
  for (const url of requested) {
    assert.ok(url.startsWith(session.site.url), url);
    assert.ok(siteFiles.includes(fileOf(url)) || fileOf(url) === hooksFile, url);
  }
  assert.ok(session.site.requests.length > 0);
  for (const url of session.site.requests) assert.doesNotMatch(url, /tape=/);
});

test('the page as shipped carries no hooks: nothing to watch it by', async () => {
  const site = await serveSite({hooks: false});
  try {
    const {page, failures} = await openPage({browser: session.browser, site});
    // The picture goes on changing: the program runs.
    const picture = () => page.evaluate(() => {
      const copy = document.createElement('canvas');
      copy.width = 640;
      copy.height = 480;
      copy.getContext('2d').drawImage(document.getElementById('screen'), 0, 0);
      return copy.toDataURL();
    });
    await waitFor(page, () => document.getElementById('screen').height === 480);
    const first = await picture();
    let changed = false;
    for (let look = 0; look < 100 && !changed; ++look) {
      await sleep(50);
      changed = (await picture()) !== first;
    }
    assert.ok(changed, 'the program ran on');
    assert.equal(await page.evaluate(() => typeof window.trelunax), 'undefined');
    assert.deepEqual(failures, []);
    await page.close();
  } finally {
    await site.close();
  }
});
