// The page's figures in Debian's Chromium: its bytes (each file and gzip-compressed, and the
// page in one file), page load to the first picture (served, and the one file from disk),
// and the CPU of the whole browser (every process it started: renderers, GPU, audio, network
// and the browser itself) with the page growing, in editor mode and on the help screen, each
// beside a floor page that shows as little as can show the same (bench/page_floor.html),
// measured in turns in the same browser; and a ten-minute tape of a run as people make it,
// opened as a Share link, skipped to its end with the replay's "to the end" control. Writes one JSON object; a figure that could not be
// taken is {"reason": ...}, and a top-level "reason" stands for every figure missing.
//   node bench/page_figures.mjs SITE_DIR ONE_FILE OUT.json
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import zlib from 'node:zlib';

const loads = 7;
const rounds = 3;
// Long enough for what a page does once after loading (its wasm compiled again, optimised).
const settleMs = 3000;
const measureMs = 10000;
// The states that cost next to nothing are measured longer: the CPU times the kernel keeps
// come in hundredths of a second, a tenth of a point of a core over 10 s.
const quietMeasureMs = 30000;
const quietStates = ['help', 'floor_nothing'];
const skips = 5;
const tapeS = 600;
const floorPage = path.join(path.dirname(fileURLToPath(import.meta.url)), 'page_floor.html');

const [siteDir, oneFile, outFile] = process.argv.slice(2);
process.env.TRELUNAX_SITE_DIR = siteDir;
const figures = {};
const clockTicksPerS = Number(execFileSync('getconf', ['CLK_TCK']).toString());

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function filesBelow(folder) {
  return fs.readdirSync(folder, {withFileTypes: true}).flatMap((entry) => {
    const file = path.join(folder, entry.name);
    return entry.isDirectory() ? filesBelow(file) : [file];
  });
}

function bytesOf(files) {
  let plain = 0;
  let compressed = 0;
  for (const file of files) {
    const bytes = fs.readFileSync(file);
    plain += bytes.length;
    compressed += zlib.gzipSync(bytes, {level: 9}).length;
  }
  return {plain, compressed};
}

// CPU seconds and voluntary context switches (a thread waking from a sleep) so far of the
// process and all it started, by process id.
function processTree(rootPid) {
  const parents = new Map();
  const stats = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), Number(fields[1]));
      let wakeUps = 0;
      for (const thread of fs.readdirSync(`/proc/${name}/task`)) {
        const status = fs.readFileSync(`/proc/${name}/task/${thread}/status`, 'utf8');
        wakeUps += Number(/voluntary_ctxt_switches:\s+(\d+)/.exec(status)[1]);
      }
      stats.set(Number(name), {cpuS: (Number(fields[11]) + Number(fields[12])) / clockTicksPerS,
                               wakeUps});
    } catch {
      // The process ended while it was read.
    }
  }
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p)) if (p === rootPid) return true;
    return false;
  };
  return new Map([...stats].filter(([pid]) => inTree(pid)));
}

// CPU seconds of the browser's renderer processes, from the browser itself.
async function rendererSeconds(browserSession) {
  const {processInfo} = await browserSession.send('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
}

// Over the next forMs: shares of a core of the whole browser and of its renderers, and
// the whole browser's wake-ups a second. A process that ended meanwhile takes its time with
// it; one that started counts whole.
async function usage(browser, browserSession, forMs) {
  const rootPid = browser.process().pid;
  const before = processTree(rootPid);
  const rendererBefore = await rendererSeconds(browserSession);
  const started = Date.now();
  await sleep(forMs);
  const after = processTree(rootPid);
  const rendererAfter = await rendererSeconds(browserSession);
  const elapsedS = (Date.now() - started) / 1000;
  let cpuS = 0;
  let wakeUps = 0;
  for (const [pid, now] of after) {
    const then = before.get(pid) || {cpuS: 0, wakeUps: 0};
    cpuS += now.cpuS - then.cpuS;
    wakeUps += now.wakeUps - then.wakeUps;
  }
  return {browser: cpuS / elapsedS, renderer: (rendererAfter - rendererBefore) / elapsedS,
          wakeUpsPerS: wakeUps / elapsedS};
}

async function firstPictureMs(session, browser, address) {
  const page = await session.newPage(browser);
  // A run the last load kept would be offered to go on with, the program waiting meanwhile.
  await session.forgetKeptRuns(page);
  await page.setViewport({width: 800, height: 640});
  await page.goto(address);
  await session.waitFor(page, () => window.trelunax.state.firstPictureMs !== null);
  const ms = await page.evaluate(() => window.trelunax.state.firstPictureMs);
  await page.close();
  return ms;
}

// The same kind of tape the window's skip is measured with, from the end-to-end tests' maker.
function typicalTape() {
  const tapes = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'tests', 'e2e');
  const program = 'import sys\nsys.path.insert(0, sys.argv[1])\nfrom made_tapes import typical_tape\n' +
                  'sys.stdout.write(typical_tape(int(sys.argv[2])))\n';
  const text = execFileSync('python3', ['-c', program, tapes, String(tapeS)]).toString();
  return text.split('\n').filter((line) => line !== '');
}

// Milliseconds from the press of "to the end" to the hand-over, both read on the page's clock.
async function skipToEndMs(session, browser, site, lines) {
  const {page} = await session.openPage({browser, site}, session.tapeLink(lines));
  await session.waitFor(page, () => window.trelunax.state.replay !== null &&
                                    window.trelunax.state.replaying);
  await page.evaluate(() => {
    window.skipPressedMs = performance.now();
    document.getElementById('replay-end').click();
  });
  await session.waitFor(page, () => {
    if (window.trelunax.state.replaying) return false;
    window.skipEndedMs = window.skipEndedMs || performance.now();
    return true;
  }, undefined, 60000);
  const ms = await page.evaluate(() => window.skipEndedMs - window.skipPressedMs);
  // A run that ended before the tape's end would hand over early and look fast.
  const atS = await page.evaluate(() => window.trelunax.state.replay.positionS);
  if (!(atS >= tapeS - 1)) throw new Error(`the skip handed over at ${atS} s of the tape's ${tapeS}`);
  await page.close();
  return ms;
}

// Each state of the page and each floor, opened alone in the browser and brought to where
// it is measured.
function subjects(session, site) {
  const openPage = async (browser) => {
    const {page} = await session.openPage({browser, site});
    await session.waitFor(page, () => window.trelunax.state.passes > 0);
    return page;
  };
  const openFloor = (kind) => async (browser) => {
    const page = await session.newPage(browser);
    await page.setViewport({width: 800, height: 640});
    await page.goto(site.url + 'floor.html?' + kind);
    return page;
  };
  return {
    growing: openPage,
    editor: async (browser) => {
      const page = await openPage(browser);
      await page.keyboard.press('Enter');
      await sleep(settleMs);
      const passes = await page.evaluate(() => window.trelunax.state.passes);
      await sleep(settleMs);
      if (await page.evaluate(() => window.trelunax.state.passes) !== passes)
        throw new Error('Enter did not stop the growth');
      return page;
    },
    help: async (browser) => {
      const page = await openPage(browser);
      await page.keyboard.press('Escape');
      await session.waitFor(page, () => document.getElementById('screen').height === 350);
      return page;
    },
    floor_cells: openFloor('cells'),
    floor_bar: openFloor('bar'),
    floor_nothing: openFloor('nothing'),
  };
}

function shuffled(values) {
  const copy = [...values];
  for (let i = copy.length - 1; i > 0; --i) {
    const j = Math.floor(Math.random() * (i + 1));
    [copy[i], copy[j]] = [copy[j], copy[i]];
  }
  return copy;
}

async function measure() {
  const session = await import('../tests/platform/web/browser/page_session.js');
  // What a visit loads: every file but the icons the browser takes only to install the page,
  // which the service worker does not keep.
  const kept = fs.readFileSync(path.join(siteDir, 'service_worker.js'), 'utf8');
  figures.page_bytes = bytesOf(filesBelow(siteDir).filter(
    (file) => kept.includes(`"${path.relative(siteDir, file)}"`)));
  figures.one_file_bytes = bytesOf([oneFile]);
  const site = await session.serveSite({extra: {'/floor.html': floorPage}});
  const browser = await session.launchBrowser();
  try {
    const served = [];
    const fromDisk = [];
    const watchedOneFile = session.oneFileWithHooks();
    for (let load = 0; load < loads; ++load) {
      served.push(await firstPictureMs(session, browser, site.url));
      fromDisk.push(await firstPictureMs(session, browser, pathToFileURL(watchedOneFile).href));
    }
    figures.first_picture_ms = median(served);
    figures.first_picture_ms_all = served;
    figures.one_file_first_picture_ms = median(fromDisk);
    figures.one_file_first_picture_ms_all = fromDisk;

    const lines = typicalTape();
    const skipped = [];
    for (let skip = 0; skip < skips; ++skip) skipped.push(await skipToEndMs(session, browser, site, lines));
    figures.replay_skip_ms = median(skipped);
    figures.replay_skip_ms_all = skipped;

    const browserSession = await browser.target().createCDPSession();
    const states = subjects(session, site);
    const runs = Object.fromEntries(Object.keys(states).map((name) => [name, []]));
    // A state's first visit compiles its page's code, and a browser just started does work of
    // its own: the first round's readings came out well above the later ones (editor mode
    // 3.7 % and 363 wake-ups a second against 2.5 % and 195). Each state is visited once,
    // unmeasured, before the rounds.
    for (const name of Object.keys(states)) {
      const page = await states[name](browser);
      await sleep(settleMs);
      await page.close();
    }
    for (let round = 0; round < rounds; ++round) {
      for (const name of shuffled(Object.keys(states))) {
        const page = await states[name](browser);
        await sleep(settleMs);
        runs[name].push(await usage(browser, browserSession,
                                    quietStates.includes(name) ? quietMeasureMs : measureMs));
        await page.close();
      }
    }
    figures.runs = runs;
    for (const [name, measured] of Object.entries(runs)) {
      figures['browser_cpu_' + name] = median(measured.map((m) => m.browser));
      figures['browser_wake_ups_' + name] = median(measured.map((m) => m.wakeUpsPerS));
    }
    figures.cpu_growing_delay_0 = median(runs.growing.map((m) => m.renderer));
    figures.cpu_help = median(runs.help.map((m) => m.renderer));
  } finally {
    await browser.close();
    await site.close();
  }
}

try {
  if (!siteDir || !fs.existsSync(path.join(siteDir, 'trelunax.wasm')))
    throw new Error(`no page built in ${siteDir} (make web)`);
  if (!oneFile || !fs.existsSync(oneFile)) throw new Error(`no page in one file at ${oneFile} (make web)`);
  await measure();
} catch (failure) {
  figures.reason = String(failure.message || failure);
}
fs.writeFileSync(outFile, JSON.stringify(figures, null, 2) + '\n');
