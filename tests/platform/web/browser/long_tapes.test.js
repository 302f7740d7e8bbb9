// Tapes as long as the other hosts take, and what is larger: a tape of a million keys replays
// on the page and hands over as its stop says, from a file or a link, and the program lives on; a link that inflates
// without end is refused before it fills the browser's memory; a run too long for a link
// gets no link but a word to save it; a file larger than any tape is not read; an empty one
// is refused in the window's words.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import zlib from 'node:zlib';

import {downloaded, downloadsFolder, openPage, sharedSession, sleep, waitFor}
  from './page_session.js';

const session = sharedSession();
const mib = 1024 * 1024;

// A tape of `count` keys close together from half a second on, in editor mode, characters in
// a sequence of no pattern deflate can use much, and its stop a second after the last.
function longTape(count) {
  const lines = ['tape 1', 'clock 12:00:00.00', 'at 0.4 key Enter'];
  let us = 500000;
  let state = 1;
  for (let i = 0; i < count; ++i) {
    state = (state * 1103515245 + 12345) % 2147483648;
    us += 1 + (state >> 20) % 3;
    const seconds = `${Math.floor(us / 1e6)}.${String(us % 1e6).padStart(6, '0')}`;
    lines.push(`at ${seconds} key code:${32 + (state >> 8) % 224}`);
  }
  lines.push(`stop ${(us + 1e6) / 1e6}`);
  return lines.join('\n') + '\n';
}

function tapeFile(text, name) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'trelunax-tapes-'));
  const file = path.join(folder, name);
  fs.writeFileSync(file, text);
  return file;
}

async function openTapeFile(page, file) {
  const input = await page.$('#open-tape');
  await input.uploadFile(file);
}

function message(page) {
  return page.evaluate(() => document.getElementById('message').textContent);
}

// The replay runs to its stop and the keyboard is then the visitor's.
async function replaysToItsEnd(page) {
  await waitFor(page, () => window.trelunax.state.replaying, undefined, 60000);
  await waitFor(page, () => !window.trelunax.state.replaying, undefined, 60000);
}

// The program lives on: a key takes it to the help screen, another ends it.
async function endsThroughTheHelpScreen(page, failures) {
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  await waitFor(page, () => document.getElementById('screen').height === 350);
  await page.keyboard.press('q');
  await waitFor(page, () => window.trelunax.state.ended !== null);
  assert.equal(await page.evaluate(() => window.trelunax.state.ended.status), 0);
  assert.deepEqual(failures, []);
}

// The resident memory of the browser and every process below it, in bytes.
function browserMemory(browser) {
  const children = new Map();
  for (const name of fs.readdirSync('/proc').filter((entry) => /^\d+$/.test(entry))) {
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      children.set(parent, [...(children.get(parent) || []), Number(name)]);
    } catch {
      // A process gone meanwhile.
    }
  }
  let bytes = 0;
  const pending = [browser.process().pid];
  while (pending.length > 0) {
    const pid = pending.pop();
    pending.push(...(children.get(pid) || []));
    try {
      const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
      bytes += Number((/VmRSS:\s+(\d+)/.exec(status) || [0, 0])[1]) * 1024;
    } catch {
      // As above.
    }
  }
  return bytes;
}

// Nearly as many keys as a run keeps: the run so far is a tape still, but its link would be
// far longer than chat programs keep: the tape file is offered instead.
test('a tape of a million keys replays from a file and hands over; Share then says it is too long for a link', async () => {
  const keys = 999000;
  const {page, failures} = await openPage(session);
  await waitFor(page, () => window.trelunax.state.firstPictureMs !== null);
  await openTapeFile(page, tapeFile(longTape(keys), 'long.tape'));
  await replaysToItsEnd(page);
  await page.click('#share');
  await waitFor(page, () => document.getElementById('message').textContent.includes('link'));
  assert.match(await message(page), /The link would be \d+ characters long, more than the 4000 some chat programs keep whole: send the tape file instead/);
  assert.equal(await page.evaluate(() => document.getElementById('shared').hidden), true);
  const folder = await downloadsFolder(page);
  await page.click('#more-toggle');  // Save tape waits in the toolbar's group
  await page.click('#save-tape');
  const saved = fs.readFileSync(path.join(folder, await downloaded(folder, '.tape')), 'utf8');
  assert.equal(saved.split('\n').filter((line) => line.startsWith('at ')).length, keys + 1);
  await endsThroughTheHelpScreen(page, failures);
});

test('a link of a quarter of a million keys replays and hands over', async () => {
  const fragment = zlib.deflateRawSync(Buffer.from(longTape(250000))).toString('base64url');
  assert.ok(fragment.length > mib, 'a link of more than a megabyte');
  const {page, failures} = await openPage(session, `#tape=${fragment}`);
  await replaysToItsEnd(page);
  await endsThroughTheHelpScreen(page, failures);
});

test('a link that inflates without end is refused before it takes the browser\'s memory', async () => {
  // A gibibyte of zeros, deflated to about a megabyte.
  const deflater = zlib.createDeflateRaw({level: 9});
  const parts = [];
  deflater.on('data', (part) => parts.push(part));
  const zeros = Buffer.alloc(mib);
  for (let i = 0; i < 1024; ++i) deflater.write(zeros);
  await new Promise((resolve) => deflater.end(resolve));
  const fragment = Buffer.concat(parts).toString('base64url');
  assert.ok(fragment.length < 2 * mib, 'a link the browser opens');

  const before = browserMemory(session.browser);
  let most = before;
  const watching = setInterval(() => {
    most = Math.max(most, browserMemory(session.browser));
  }, 20);
  try {
    const {page, failures} = await openPage(session, `#tape=${fragment}`);
    await waitFor(page, () => window.trelunax.state.firstPictureMs !== null);
    assert.match(await message(page), /The link's tape cannot be read \(it unpacks to more than any tape\)/);
    assert.equal(await page.evaluate(() => window.trelunax.state.replaying), false);
    assert.deepEqual(failures, []);
    await page.close();
  } finally {
    clearInterval(watching);
  }
  // A new page with its program takes about 200 MiB, and the tape inflated up to the largest
  // one 64 more; inflating the whole link took more than a gigabyte besides.
  assert.ok(most - before < 768 * mib, `the browser grew by ${Math.round((most - before) / mib)} MiB`);
});

test('a file larger than any tape is not read, and an empty one is refused as the window refuses it', async () => {
  const {page, failures} = await openPage(session);
  await waitFor(page, () => window.trelunax.state.firstPictureMs !== null);
  const large = tapeFile('', 'large.tape');
  fs.truncateSync(large, 64 * mib + 1);
  await openTapeFile(page, large);
  await waitFor(page, () => document.getElementById('message').textContent !== '');
  assert.match(await message(page), /larger than 64 MiB, more than any tape: it is not read/);
  await sleep(200);
  assert.equal(await page.evaluate(() => window.trelunax.state.starts), 1, 'no new start');

  await openTapeFile(page, tapeFile('', 'empty.tape'));
  await waitFor(page, () => window.trelunax.state.starts === 2);
  await waitFor(page, () => document.getElementById('message').textContent.includes('replayed'));
  assert.match(await message(page), /The tape cannot be replayed \(line 1: this is not a tape: it does not begin with 'tape N'\)/);
  assert.equal(await page.evaluate(() => window.trelunax.state.replaying), false);
  assert.deepEqual(failures, []);
});
