// The page's figures in Debian's Chromium: its bytes (each file and gzip-compressed), page
// load to the first picture, and the CPU of the page's renderer process while the pattern
// grows and on the help screen. Writes one JSON object; a figure that could not be taken is
// {"reason": ...}, and a top-level "reason" stands for every figure missing.
//   node bench/page_figures.mjs SITE_DIR OUT.json
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const loads = 7;
const settleMs = 1000;
const measureMs = 10000;

const [siteDir, outFile] = process.argv.slice(2);
process.env.TRELUNAX_SITE_DIR = siteDir;
const figures = {};

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function pageBytes(siteFiles) {
  let plain = 0;
  let compressed = 0;
  for (const file of siteFiles.filter((f) => f !== '/')) {
    const bytes = fs.readFileSync(path.join(siteDir, file));
    plain += bytes.length;
    compressed += zlib.gzipSync(bytes, {level: 9}).length;
  }
  return {plain, compressed};
}

// CPU seconds so far of the browser's processes of each kind, from the browser itself.
async function cpuSeconds(browserSession) {
  const {processInfo} = await browserSession.send('SystemInfo.getProcessInfo');
  const seconds = {};
  for (const process of processInfo) seconds[process.type] = (seconds[process.type] || 0) + process.cpuTime;
  return seconds;
}

// Shares of a core over the next measureMs: the page's renderer, and the GPU process that
// shows its frames (in software here).
async function coreShares(browserSession) {
  const before = await cpuSeconds(browserSession);
  const started = Date.now();
  await sleep(measureMs);
  const after = await cpuSeconds(browserSession);
  const elapsedS = (Date.now() - started) / 1000;
  const share = (type) => ((after[type] || 0) - (before[type] || 0)) / elapsedS;
  return {renderer: share('renderer'), gpu: share('GPU')};
}

async function measure() {
  const session = await import('../tests/platform/web/browser/page_session.js');
  figures.page_bytes = pageBytes(session.siteFiles);
  const site = await session.serveSite();
  const browser = await session.launchBrowser();
  try {
    const firstPictures = [];
    for (let load = 0; load < loads; ++load) {
      const {page} = await session.openPage({browser, site});
      await session.waitFor(page, () => window.trelunax.state.firstPictureMs !== null);
      firstPictures.push(await page.evaluate(() => window.trelunax.state.firstPictureMs));
      await page.close();
    }
    figures.first_picture_ms = median(firstPictures);
    figures.first_picture_ms_all = firstPictures;

    const {page} = await session.openPage({browser, site});
    const browserSession = await browser.target().createCDPSession();
    await session.waitFor(page, () => window.trelunax.state.passes > 0);
    await sleep(settleMs);
    const growing = await coreShares(browserSession);
    figures.cpu_growing_delay_0 = growing.renderer;
    figures.gpu_process_growing_delay_0 = growing.gpu;
    await page.keyboard.press('Escape');
    await session.waitFor(page, () => document.getElementById('screen').height === 350);
    await sleep(settleMs);
    const help = await coreShares(browserSession);
    figures.cpu_help = help.renderer;
    figures.gpu_process_help = help.gpu;
  } finally {
    await browser.close();
    await site.close();
  }
}

try {
  if (!siteDir || !fs.existsSync(path.join(siteDir, 'trelunax.wasm')))
    throw new Error(`no page built in ${siteDir} (make web)`);
  await measure();
} catch (failure) {
  figures.reason = String(failure.message || failure);
}
fs.writeFileSync(outFile, JSON.stringify(figures, null, 2) + '\n');
