// The page in one file, opened from disk, runs the program as the served page does and asks
// for nothing outside itself; the page of many files opened from disk says why it cannot
// start and where the one file is.
import assert from 'node:assert/strict';
import path from 'node:path';
import {test} from 'node:test';
import {pathToFileURL} from 'node:url';

import {assertHoldsAsNative, launchBrowser, makeTape, oneFileWithHooks, openPage, runTape,
        shippedFont, siteDir, tapeLink, waitFor} from './page_session.js';

const oneFile = process.env.TRELUNAX_ONE_FILE;

test('from disk: the opening picture, growth, Esc and the help screen as the native program draws them, and no request leaves the file',
     async () => {
  const browser = await launchBrowser();
  try {
    const fileAddress = pathToFileURL(oneFileWithHooks()).href;
    // The opening, 200 growth steps in, and the help screen from an Esc read then.
    const tape = makeTape({keys: [[0.0796, 'Esc']], looks: [0.0004, 0.0796, 1], stop: 2});
    const {page, failures, requested} = await openPage({browser, site: {url: fileAddress, hooks: true}},
                                                       tapeLink(tape.lines));
    await assertHoldsAsNative(page, tape, runTape(tape, shippedFont()));
    assert.ok(requested.length > 0);
    for (const address of requested)
      assert.ok(address.split('#')[0] === fileAddress || /^(data|blob):/.test(address), address);
    assert.deepEqual(failures, []);
    // The page says it replays, and nothing went wrong.
    assert.doesNotMatch(await page.$eval('#message', (message) => message.textContent), /font|cannot/i);
  } finally {
    await browser.close();
  }
});

test('from disk in a browser that cannot unpack the program, the page says so', async () => {
  const browser = await launchBrowser();
  try {
    const {page} = await openPage({browser, site: {url: pathToFileURL(oneFile).href}}, '',
                                  () => { delete window.DecompressionStream; });
    await waitFor(page, () => !document.getElementById('message').hidden);
    assert.match(await page.$eval('#message', (message) => message.textContent),
                 /cannot unpack the program/);
  } finally {
    await browser.close();
  }
});

test('the page of many files opened from disk says why it cannot start and links the one file, and shows nothing else',
     async () => {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.goto(pathToFileURL(path.join(siteDir, 'index.html')).href);
    const message = await page.$eval('#message', (shown) => ({
      hidden: shown.hidden, text: shown.textContent,
      link: shown.querySelector('a') && shown.querySelector('a').href}));
    assert.equal(message.hidden, false);
    assert.match(message.text, /cannot start/);
    assert.equal(message.link, pathToFileURL(oneFile).href);
    // No control, picture or key that could not work.
    const shown = await page.$$eval('#about, #message, button, input, canvas, kbd', (parts) =>
      parts.filter((part) => part.getClientRects().length > 0).map((part) => part.id || part.tagName));
    assert.deepEqual(shown, ['about', 'message']);
  } finally {
    await browser.close();
  }
});
