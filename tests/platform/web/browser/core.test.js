// The page's core in the engine TRELUNAX_ENGINE names (Firefox ESR, WebKitGTK): the opening
// picture, growth and editor mode with a Czech letter replayed from a tape, then keys typed on
// the engine's keyboard, the help screen, the page in one file from disk, and the on-screen
// keys, each picture as the native program draws it.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {pathToFileURL} from 'node:url';

import {assertHoldsAsNative, canvasRgb, desktop, differingPixels, engine, launchBrowser, makeTape,
        oneFileWithHooks, openPage, pageErrors, phone, runHeadless, runTape, sharedSession,
        sharedTape, shippedFont, sleep, tapeLink, typeKeys, waitFor} from './page_session.js';

const session = sharedSession();
const smallWindow = {width: 800, height: 600};

const keyLines = (text) => text.split('\n').filter((line) => / key /.test(line))
  .map((line) => line.split(' key ')[1]);

// The run so far, kept through Share; the help screen it shows checked against the same run
// in the native runner, to the moment it was kept; then any key ends the program.
async function assertHelpScreenAsKept(page, keys) {
  await waitFor(page, () => document.getElementById('screen').height === 350);
  await sleep(200);
  const help = await canvasRgb(page);
  const kept = await sharedTape(page);
  assert.deepEqual(keyLines(kept), keys, 'the keys the program was given');
  const lines = kept.trim().split('\n');
  const stop = Number(lines.at(-1).split(' ')[1]);
  const native = runHeadless([...lines.slice(0, -1), `at ${stop} shot help.png`,
                              `stop ${stop + 1}`], {font: shippedFont()});
  assert.equal(help.height, 350);
  assert.equal(differingPixels(help, native.shot('help.png')), 0, 'the help screen');
  await typeKeys(page, [' ']);
  await waitFor(page, () => window.trelunax.state.ended !== null);
  assert.deepEqual(await page.evaluate(() => window.trelunax.state.ended), {status: 0});
}

test(`${engine}: in a small window the whole picture: the opening, growth and the editor with a Czech letter replayed; ř, Esc and Esc typed; the help screen`,
     async () => {
  const tape = makeTape({keys: [[0.0012, 'Enter'], [0.2, 'a'], [0.4, 'code:253']],
                         looks: [0.0004, 0.0012, 0.7], stop: 0.75});
  const {page, failures} = await openPage(session, tapeLink(tape.lines), null, smallWindow);
  // The whole picture above the fold of a small window, the most of it the page leaves.
  const picture = await page.$eval('#screen', (screen) => screen.getBoundingClientRect().toJSON());
  assert.ok(picture.bottom <= smallWindow.height + 0.5 && picture.right <= smallWindow.width + 0.5 &&
            picture.height >= smallWindow.height * 2 / 3, `the picture at ${JSON.stringify(picture)}`);
  await assertHoldsAsNative(page, tape, runTape(tape, shippedFont()));
  await waitFor(page, () => !window.trelunax.state.replaying);
  await typeKeys(page, ['ř', 'Escape', 'Escape']);
  await assertHelpScreenAsKept(page, ['Enter', 'a', 'code:253', 'code:253', 'Esc', 'Esc']);
  assert.deepEqual([...failures, ...await pageErrors(page)], []);
  await page.close();
});

test(`${engine}: the page in one file from disk: the opening, growth and the help screen`, async () => {
  const tape = makeTape({keys: [[0.0796, 'Esc']], looks: [0.0004, 0.0796, 1], stop: 2});
  const file = {url: pathToFileURL(oneFileWithHooks()).href, hooks: true};
  const {page, failures} = await openPage({...session, site: file}, tapeLink(tape.lines));
  await assertHoldsAsNative(page, tape, runTape(tape, shippedFont()));
  assert.deepEqual([...failures, ...await pageErrors(page)], []);
  await page.close();
});

test(`${engine}: the on-screen keys, the typing field and the code key give the keyboard's keys`,
     async () => {
  // Firefox takes its pointer for a touch screen's where asked, and lays the page out so;
  // WebKitGTK on a display without a touch screen has only the mouse (and its MiniBrowser a
  // window wider than a phone), so there the row is shown by the test.
  const browser = await launchBrowser({touch: true});
  try {
    const {page, failures} = await openPage({...session, browser}, '', null,
                                            engine === 'webkit' ? desktop : phone);
    await waitFor(page, () => window.trelunax.state.passes > 0);
    if (engine === 'webkit') {
      await page.evaluate(() => { document.getElementById('touch').style.display = 'flex'; });
    } else {
      const picture = await page.$eval('#screen', (screen) => screen.getBoundingClientRect().top);
      assert.equal(picture, 0, 'the picture first');
    }
    const tap = async (selector) => {
      await page.click(selector);
      await waitFor(page, () => window.trelunax.queuedEvents() === 0);
    };
    await tap('#touch [data-key="Enter"]');
    await tap('#touch [data-key="ArrowDown"]');
    await tap('#touch [data-key="ArrowRight"]');
    // What a phone's keyboard does: text put into the field, with no key of its own.
    await page.evaluate((text) => {
      const field = document.getElementById('typing');
      field.focus();
      for (const character of text) document.execCommand('insertText', false, character);
    }, 'ahoj ř');
    assert.equal(await page.$eval('#typing', (field) => field.value), '', 'the field hands on what is typed');
    await page.click('#code-key');
    await page.keyboard.type('219');
    await page.keyboard.press('Enter');
    await waitFor(page, () => window.trelunax.queuedEvents() === 0);
    await tap('#touch [data-key="Escape"]');
    await tap('#touch [data-key="Escape"]');
    await assertHelpScreenAsKept(page, ['Enter', 'Down', 'Right', 'a', 'h', 'o', 'j', 'Space',
                                        'code:253', 'code:219', 'Esc', 'Esc']);
    assert.deepEqual([...failures, ...await pageErrors(page)], []);
  } finally {
    await browser.close();
  }
});
