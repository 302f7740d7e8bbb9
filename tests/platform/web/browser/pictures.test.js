// The page shows the program's picture pixel for pixel as the native program makes it, at
// the same moments, with the keys typed on the page's keyboard.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {canvasRgb, differingPixels, doubled, holdAt, hooksFile, openPage, runHeadless,
        savedPicture, serveSite, sharedSession, shippedFont, siteFiles, sleep, typeWhileHeld,
        waitFor} from './page_session.js';

const session = sharedSession();
let requested = [];

function assertSamePicture(page, reference, what) {
  assert.equal(differingPixels(page, reference), 0, what);
  assert.ok(page.rgb.equals(reference.rgb), what);
}

test('growth, the editor with a typed and a Czech letter, and the help screen; Alt+Enter and F11 switch full screen; Save PNG', async () => {
  const opened = await openPage(session, '?hold=pass:1');
  const {page, failures} = opened;
  requested = opened.requested;
  await page.waitForFunction(() => window.trelunax.state.held !== null, {timeout: 20000});
  const startClockCs = await page.evaluate(() => window.trelunax.state.startClockCs);
  const shots = {};
  shots.pass1 = await canvasRgb(page);
  await holdAt(page, 'pass:4');
  shots.pass4 = await canvasRgb(page);
  const saved = await savedPicture(page);
  await typeWhileHeld(page, ['Enter']);  // read at the end of pass 4: editor mode
  await holdAt(page, 'time:0.2');
  // Alt+Enter and F11 are the page's: full screen on and off again.
  await typeWhileHeld(page, ['Alt+Enter']);
  await waitFor(page, () => document.fullscreenElement === document.getElementById('stage'));
  await typeWhileHeld(page, ['F11']);
  await waitFor(page, () => document.fullscreenElement === null);
  await typeWhileHeld(page, ['a']);
  await holdAt(page, 'time:0.4');
  await typeWhileHeld(page, [{key: 'ř', code: 'Digit5', text: 'ř'}]);
  await holdAt(page, 'time:0.7');
  shots.editor = await canvasRgb(page);
  await typeWhileHeld(page, ['Escape']);  // back to growing
  await holdAt(page, 'time:0.8');
  await typeWhileHeld(page, ['Escape']);  // the help screen
  await holdAt(page, 'time:1.5');
  shots.help = await canvasRgb(page);

  const native = runHeadless([
    'stop 3',
    'pass 1 shot pass1.png', 'pass 4 shot pass4.png', 'pass 4 key Enter',
    'at 0.2 key a', 'at 0.4 key code:253', 'at 0.7 shot editor.png', 'at 0.7 key Esc',
    'at 0.8 key Esc', 'at 1.5 shot help.png', 'at 1.5 key Space',
  ], {startClockCs, font: shippedFont()});
  assert.equal(native.events.at(-1).event, 'exit', 'the native run went the same way');
  for (const name of ['pass1', 'pass4', 'editor', 'help'])
    assertSamePicture(shots[name], native.shot(name + '.png'), name);
  assert.equal(shots.help.height, 350);
  // Saved at the window's 1280 x 960, each pixel of the 640 x 480 mode doubled.
  assert.match(saved.name, /^trelunax-\d{8}-\d{6}\.png$/);
  assert.equal(differingPixels(saved.picture, doubled(shots.pass4)), 0, 'the saved picture');
  assert.deepEqual(failures, []);
});

test('the page asks for nothing but its own files', () => {
  const asked = requested.map((url) => '/' + url.slice(session.site.url.length).split('?')[0]);
  for (const file of ['/trelunax.js', '/trelunax.wasm', '/fonty/kamenic8.fon'])
    assert.ok(asked.includes(file), file);
  for (const url of requested) {
    assert.ok(url.startsWith(session.site.url), url);
    const file = '/' + url.slice(session.site.url.length).split('?')[0];
    assert.ok(siteFiles.includes(file) || file === hooksFile, url);
  }
});

test('the page as shipped carries no hooks: nothing to watch it by, and no hold from the address',
     async () => {
  const site = await serveSite({hooks: false});
  try {
    const {page, failures} = await openPage({browser: session.browser, site}, '?hold=pass:1');
    // The picture goes on changing: the program is not held at its first step.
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
