// The page keeps the program's pace: growth steps per wall second as the pace model makes
// them, which is the window's pace too, over ten seconds.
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
