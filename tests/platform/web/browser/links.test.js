// Share links: a run's tape packed before it is deflated, so that a link of a typical run of
// 500 keys stays under 2,000 characters; links made before, of the plain tape, read as ever;
// a link longer than a chat program keeps is not offered, the tape file is; Copied when the
// clipboard took it; the link's field has the browser's keys; from disk, the link works only
// on that computer.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import {pathToFileURL} from 'node:url';

import {downloaded, downloadsFolder, launchBrowser, oneFileWithHooks, openPage, sharedSession,
        tapeLink, waitFor} from './page_session.js';

const session = sharedSession();

// A run as people type: into editor mode, then letters, spaces, a few arrows and Enters, in
// bursts a fraction of a second apart with pauses of seconds between; every time to the
// microsecond, as a run's are. Seeded, so that the figures are the same each time.
function typicalTape(keys) {
  let seed = 12345;
  const random = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
  const names = 'abcdefghijklmnopqrstuvwxyz';
  const lines = ['tape 1', 'clock 12:00:00.00', 'at 0.812345 key Enter'];
  let at = 0.812345;
  for (let i = 1; i < keys; ++i) {
    at += random() < 0.85 ? 0.08 + random() * 0.3 : 1 + random() * 8;
    const pick = random();
    const name = pick < 0.8 ? names[Math.floor(random() * names.length)]
      : pick < 0.9 ? 'Space' : pick < 0.97 ? ['Left', 'Right', 'Up', 'Down'][Math.floor(random() * 4)] : 'Delete';
    lines.push(`at ${at.toFixed(6)} key ${name}`);
  }
  lines.push(`stop ${(at + 1).toFixed(6)}`);
  return lines;
}

const moments = (text) => text.split('\n').filter((line) => line.startsWith('at '));

async function share(page) {
  await page.evaluate(() => {
    window.trelunax.state.tape = null;
  });
  await page.click('#share');
  await waitFor(page, () => window.trelunax.state.tape !== null);
  return page.evaluate(() => window.trelunax.state);
}

// Replayed from a link of the plain tape, to its end at once, then shared.
async function replayedAndShared(lines) {
  const {page, failures} = await openPage(session, tapeLink(lines));
  await waitFor(page, () => window.trelunax.state.replay !== null);
  await page.keyboard.press('End');
  await waitFor(page, () => !window.trelunax.state.replaying, null, 60000);
  const state = await share(page);
  return {page, failures, state};
}

test('a typical run\'s link, packed, is little more than half as long, 500 keys under 2,000 characters; the old link and the new one replay the same run', async () => {
  const figures = [];
  for (const keys of [100, 500, 2000]) {
    const lines = typicalTape(keys);
    const {page, failures, state} = await replayedAndShared(lines);
    // Each key comes at the program's first look at the keyboard at or after its moment.
    const replayed = moments(state.tape).map((line) => line.split(' '));
    const asked = lines.filter((line) => line.startsWith('at ')).map((line) => line.split(' '));
    assert.deepEqual(replayed.map((words) => words[3]), asked.map((words) => words[3]),
                     'the old link replayed the run\'s keys');
    for (let i = 0; i < asked.length; ++i) {
      const late = Number(replayed[i][1]) - Number(asked[i][1]);
      assert.ok(late >= 0 && late < 0.001, `${asked[i].join(' ')} came at ${replayed[i][1]}`);
    }
    // The link of the run as the page shared it before tapes were packed: the plain tape,
    // comment lines left out.
    const plain = state.tape.trim().split('\n').filter((line) => !line.startsWith('#'));
    const before = session.site.url.length + tapeLink(plain).length;
    const shown = await page.$eval('#shared', (field) => (field.hidden ? null : field.value));
    const message = await page.$eval('#message', (line) => line.textContent);
    // The link's length as the page made it (its deflate is the browser's own), shown or not.
    const after = shown ? shown.length : Number((/would be (\d+) characters/.exec(message) || [])[1]);
    figures.push({keys, before, after});
    assert.ok(after > 0, message);
    if (after <= 4000) {
      // The new link replays the same run.
      const other = await openPage(session, new URL(shown).hash);
      await waitFor(other.page, () => window.trelunax.state.replay !== null);
      await other.page.keyboard.press('End');
      await waitFor(other.page, () => !window.trelunax.state.replaying, null, 60000);
      const again = await share(other.page);
      assert.deepEqual(moments(again.tape), moments(state.tape));
      assert.deepEqual(other.failures, []);
      await other.page.close();
    } else {
      assert.equal(shown, null, 'a link over 4,000 characters is not offered');
      assert.match(message, new RegExp(`The link would be ${after} characters long, more than the 4000 some chat programs keep whole: send the tape file instead`));
      const folder = await downloadsFolder(page);
      await page.click('#shared-file');
      const saved = fs.readFileSync(path.join(folder, await downloaded(folder, '.tape')), 'utf8');
      assert.deepEqual(moments(saved), moments(state.tape), 'the tape file offered is the run');
    }
    assert.deepEqual(failures, []);
    await page.close();
  }
  console.log('link lengths (keys, before, after):', JSON.stringify(figures));
  const at500 = figures.find((figure) => figure.keys === 500);
  assert.ok(at500.after < 2000, `500 keys: ${at500.after} characters`);
  for (const {before, after} of figures) assert.ok(after < before * 0.6, `${after} against ${before}`);
});

test('Copied when the clipboard took the link; Ctrl+C in the link\'s field is the browser\'s', async () => {
  const context = session.browser.defaultBrowserContext();
  await context.overridePermissions(session.site.url, ['clipboard-read', 'clipboard-write',
                                                       'clipboard-sanitized-write']);
  const {page, failures} = await openPage(session);
  await waitFor(page, () => window.trelunax.state.firstPictureMs !== null);
  await share(page);
  await waitFor(page, () => /Copied/.test(document.getElementById('message').textContent));
  const link = await page.$eval('#shared', (field) => field.value);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);

  await page.evaluate(() => {
    window.linkKeyPrevented = null;
    window.addEventListener('keydown', (event) => {
      if (event.key === 'c') window.linkKeyPrevented = event.defaultPrevented;
    });
  });
  await page.focus('#shared');
  const queued = await page.evaluate(() => window.trelunax.queuedEvents());
  await page.keyboard.down('Control');
  await page.keyboard.press('c');
  await page.keyboard.up('Control');
  assert.equal(await page.evaluate(() => window.linkKeyPrevented), false);
  assert.equal(await page.evaluate(() => window.trelunax.queuedEvents()), queued,
               'the program was given no key');
  assert.deepEqual(failures, []);
  await page.close();
});

test('from disk the link works only on that computer, the page says, and offers the tape file', async () => {
  const browser = await launchBrowser();
  try {
    const {page, failures} = await openPage({browser, site: {url: pathToFileURL(oneFileWithHooks()).href}});
    await waitFor(page, () => window.trelunax.state.firstPictureMs !== null);
    await share(page);
    await waitFor(page, () => document.getElementById('shared').value !== '');
    assert.match(await page.$eval('#message', (line) => line.textContent), /works only on this computer/);
    assert.equal(await page.$eval('#shared-file', (button) => button.hidden), false);
    assert.deepEqual(failures, []);
  } finally {
    await browser.close();
  }
});
