// The page in one file, opened from disk, runs the program as the served page does and asks
// for nothing outside itself; the page of many files opened from disk says why it cannot
// start and where the one file is.
import assert from 'node:assert/strict';
import path from 'node:path';
import {test} from 'node:test';
import {pathToFileURL} from 'node:url';

import {canvasRgb, differingPixels, holdAt, launchBrowser, oneFileWithHooks, openPage, runHeadless,
        shippedFont, siteDir, typeWhileHeld, waitFor} from './page_session.js';

const oneFile = process.env.TRELUNAX_ONE_FILE;

test('from disk: the opening picture, growth, Esc and the help screen as the native program draws them, and no request leaves the file',
     async () => {
  const browser = await launchBrowser();
  try {
    const fileAddress = pathToFileURL(oneFileWithHooks()).href;
    const {page, failures, requested} = await openPage({browser, site: {url: fileAddress}},
                                                       '?hold=pass:1');
    await waitFor(page, () => window.trelunax.state.held !== null);
    const startClockCs = await page.evaluate(() => window.trelunax.state.startClockCs);
    const shots = {opening: await canvasRgb(page)};
    await holdAt(page, 'pass:200');
    shots.grown = await canvasRgb(page);
    await typeWhileHeld(page, ['Escape']);
    await holdAt(page, 'time:1');
    shots.help = await canvasRgb(page);
    await page.evaluate(() => window.trelunax.resume());

    const native = runHeadless(['stop 2', 'pass 1 shot opening.png', 'pass 200 shot grown.png',
                                'pass 200 key Esc', 'at 1 shot help.png'],
                               {startClockCs, font: shippedFont()});
    for (const name of ['opening', 'grown', 'help'])
      assert.equal(differingPixels(shots[name], native.shot(name + '.png')), 0, name);
    assert.equal(shots.help.height, 350, 'the help screen');
    assert.ok(requested.length > 0);
    for (const address of requested)
      assert.ok(address.split('?')[0] === fileAddress || /^(data|blob):/.test(address), address);
    assert.deepEqual(failures, []);
    assert.equal(await page.$eval('#message', (message) => message.hidden), true);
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

test('the page of many files opened from disk says why it cannot start and links the one file',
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
  } finally {
    await browser.close();
  }
});
