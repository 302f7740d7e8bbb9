// The page keeps the program's pace: growth steps per wall second as the pace model makes
// them, which is the window's pace too, over ten seconds; after a stall it catches up at most
// 0.1 s.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {openPage, runHeadless, sharedSession, shippedFont, sleep,
        waitFor} from './page_session.js';

const measured_s = 10;
const tolerance = 0.05;

const session = sharedSession();

test('growth steps per second within 5 % of the pace model over 10 s', async (t) => {
  const {page, failures} = await openPage(session);
  await waitFor(page, () => window.trelunax.state.passes > 0);
  const sample = () => page.evaluate(() => ({passes: window.trelunax.state.passes,
                                             ms: performance.now()}));
  const first = await sample();
  await sleep(measured_s * 1000);
  const last = await sample();
  const pagePerS = (last.passes - first.passes) / ((last.ms - first.ms) / 1000);

  const startClockCs = await page.evaluate(() => window.trelunax.state.startClockCs);
  const native = runHeadless([`stop ${measured_s + 1}`, `at ${measured_s} dump pace.json`],
                             {startClockCs, font: shippedFont()});
  const nativePerS = native.json('pace.json').passes / measured_s;
  assert.ok(nativePerS > 0);
  const ratio = pagePerS / nativePerS;
  t.diagnostic(`page ${pagePerS.toFixed(1)} steps/s, model ${nativePerS.toFixed(1)} steps/s`);
  assert.ok(Math.abs(ratio - 1) <= tolerance,
            `page ${pagePerS.toFixed(1)} steps/s, model ${nativePerS.toFixed(1)} steps/s`);
  assert.deepEqual(failures, []);
});

test('after a stall the program catches up at most 0.1 s', async () => {
  const {page} = await openPage(session);
  await waitFor(page, () => window.trelunax.state.passes > 0);
  const cdp = await page.createCDPSession();
  const passes = () => page.evaluate(() => window.trelunax.state.passes);
  // The browser runs nothing of the page for 2 s, as for a hidden tab or a busy machine.
  const before = await passes();
  await cdp.send('Page.setWebLifecycleState', {state: 'frozen'});
  await sleep(2000);
  await cdp.send('Page.setWebLifecycleState', {state: 'active'});
  const thawed = Date.now();
  await sleep(300);
  const after = await passes();
  const sinceS = (Date.now() - thawed) / 1000;
  // 2500 steps a second at the fastest: the wall time since, at most 0.1 s of arrears, and a
  // little for the moments the samples and the freezing take.
  const most = 2500 * (sinceS + 0.1 + 0.1);
  assert.ok(after - before <= most, `${after - before} steps in ${sinceS} s, at most ${most}`);
  assert.ok(after > before, 'it runs on');
});
