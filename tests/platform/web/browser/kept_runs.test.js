// The page keeps its run in the browser's storage as it goes: opened again with a run not
// ended it offers to go on with it, replayed to its end at once, or to start afresh; a run
// that ended is not offered, the kept runs can be forgotten, and a browser that keeps nothing
// only means no offer.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import zlib from 'node:zlib';

import {assertComesToShow, desktop, openPage, pageErrors, phone, runHeadless, sharedSession, shippedFont,
        sleep, waitFor} from './page_session.js';

const session = sharedSession();

function keptRuns(page) {
  return page.evaluate(() => JSON.parse(localStorage.getItem('trelunax.runs') || '[]'));
}

// Editor mode with two letters, then the run kept after them: the kept runs then.
async function playAndKeep(page) {
  await waitFor(page, () => window.trelunax.state.firstPictureMs !== null);
  await sleep(800);
  for (const key of ['Enter', 'a', 'b']) {
    await page.keyboard.press(key);
    await sleep(150);
  }
  const typedAt = await page.evaluate(() => Date.now());
  await waitFor(page, (after) => {
    const runs = JSON.parse(localStorage.getItem('trelunax.runs') || '[]');
    return runs.length > 0 && runs[0].keptAt > after;
  }, typedAt, 10000);
  return keptRuns(page);
}

function keptTape(run) {
  return zlib.inflateRawSync(Buffer.from(run.tape, 'base64url')).toString();
}

// A page with nothing kept from the tests before.
async function openAfresh(query = '', prepare = null, viewport = desktop) {
  const opened = await openPage(session, query, prepare, viewport, {keptRuns: true});
  await opened.page.evaluate(() => localStorage.clear());
  await opened.page.reload();
  return opened;
}

async function offered(page) {
  return page.$eval('#resume-offer', (box) => (box.hidden ? null : box.textContent));
}

test('reloaded, the page offers the run not ended, goes on with it where it stood, and offers no run that ended', async () => {
  const {page, failures} = await openAfresh();
  await playAndKeep(page);
  await page.reload();
  await waitFor(page, () => !document.getElementById('resume-offer').hidden);
  // The run as kept when the page went, which the program has not started on yet.
  const [run] = await keptRuns(page);
  const lines = keptTape(run).trim().split('\n');
  assert.ok(lines.some((line) => / key b$/.test(line)), 'the keys typed are kept');
  const stop = Number(lines.at(-1).split(' ')[1]);
  const native = runHeadless([...lines.slice(0, -1), `at ${stop} shot end.png`, `stop ${stop + 1}`],
                             {font: shippedFont()});
  const length = `0:${String(Math.floor(stop)).padStart(2, '0')}`;
  assert.match(await offered(page), new RegExp(`A run not ended \\(${length} long, played .+\\)`));
  assert.equal(await page.evaluate(() => window.trelunax.state.starts), 0, 'the program waits for the choice');
  await page.click('#resume-continue');
  await waitFor(page, () => window.trelunax.state.starts === 1 && !window.trelunax.state.replaying &&
                            window.trelunax.state.replay !== null);
  await assertComesToShow(page, native.shot('end.png'), 'the run where it stood');

  // It goes on as the same run, kept in the same place; ended, it is offered no more.
  await sleep(3500);
  const runs = await keptRuns(page);
  assert.equal(runs.length, 1);
  assert.ok(runs[0].lengthS > stop, `kept on from ${stop} s: ${runs[0].lengthS} s`);
  for (const key of ['Enter', 'Escape', 'q']) await page.keyboard.press(key);
  await waitFor(page, () => window.trelunax.state.ended !== null);
  await page.reload();
  await waitFor(page, () => window.trelunax.state.firstPictureMs !== null);
  assert.equal(await offered(page), null);
  assert.deepEqual(failures, []);
  await page.close();
});

test('on a phone the offer is in view; start afresh sets the run aside; the kept runs can be forgotten', async () => {
  const {page, failures} = await openAfresh('', null, phone);
  await playAndKeep(page);
  await page.reload();
  await waitFor(page, () => !document.getElementById('resume-offer').hidden);
  const inView = await page.$eval('#resume-afresh', (button) => {
    const box = button.getBoundingClientRect();
    return box.width > 0 && box.top >= 0 && box.bottom <= window.innerHeight;
  });
  assert.ok(inView, 'the choice is in view');
  await page.tap('#resume-afresh');
  await waitFor(page, () => window.trelunax.state.firstPictureMs !== null);
  assert.equal(await page.evaluate(() => window.trelunax.state.replaying), false);
  const runs = await keptRuns(page);
  assert.equal(runs.at(-1).ended, true, 'the run set aside is not offered again');

  await page.tap('#menu-open');
  await page.tap('#forget-runs');
  assert.deepEqual(await keptRuns(page), []);
  assert.match(await page.$eval('#message', (line) => line.textContent), /forgotten/);
  assert.deepEqual(failures, []);
  await page.close();
});

test('a browser that keeps nothing only means no offer', async () => {
  const refuse = () => {
    Storage.prototype.setItem = () => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  };
  const {page, failures} = await openAfresh('', refuse);
  await waitFor(page, () => window.trelunax.state.firstPictureMs !== null);
  await page.keyboard.press('Enter');
  await sleep(3500);
  await page.reload();
  await waitFor(page, () => window.trelunax.state.firstPictureMs !== null);
  assert.equal(await offered(page), null);
  assert.deepEqual(await pageErrors(page), []);
  assert.deepEqual(failures, []);
  await page.close();
});
