// A real browser on the page: the built page served from 127.0.0.1 by a server that records
// every request and adds the tests' hooks to the page (page_hooks.js), Debian's Chromium
// driven headless (or the engine TRELUNAX_ENGINE names: firefox, Debian's Firefox ESR, or
// webkit, WebKitGTK), and the native headless runner for the reference pictures.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before} from 'node:test';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

import {launchWebKit} from './webkit_browser.js';

export const siteDir = process.env.TRELUNAX_SITE_DIR;
const headlessRunner = process.env.TRELUNAX_HEADLESS;
const browserPath = process.env.TRELUNAX_BROWSER || '/usr/bin/chromium';
export const engine = process.env.TRELUNAX_ENGINE || 'chromium';
const firefoxPath = '/usr/bin/firefox-esr';
// Sound without a gesture first, as Chromium's flag allows it.
const firefoxPrefs = {'media.autoplay.default': 0, 'media.autoplay.blocking_policy': 0};
// Firefox takes its pointer for a touch screen's (coarse, no hover), and lays pages out so.
const firefoxTouchPrefs = {'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1};

// Every file of the built page, as addresses below the site.
function filesBelow(folder, prefix) {
  return fs.readdirSync(folder, {withFileTypes: true}).flatMap((entry) =>
    entry.isDirectory() ? filesBelow(path.join(folder, entry.name), prefix + entry.name + '/')
                        : [prefix + entry.name]);
}
export const siteFiles = siteDir ? ['/', ...filesBelow(siteDir, '/')] : [];
// Served besides the site to the tests alone, and named in the page they are given.
export const hooksFile = '/page_hooks.js';
const testsDir = path.dirname(new URL(import.meta.url).pathname);
const hooksPath = path.join(testsDir, 'page_hooks.js');
const sourceDir = path.join(testsDir, '..', '..', '..', '..');
const pageScript = '<script type="module" src="page.js"></script>';

// The page as served to the tests: its hooks run right after its own modules.
export function withHooks(html) {
  if (!html.includes(pageScript)) throw new Error('the page names no page.js to add the hooks after');
  return html.replace(pageScript, `${pageScript}\n<script type="module" src="${hooksFile.slice(1)}"></script>`);
}
const contentTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                      '.png': 'image/png', '.webmanifest': 'application/manifest+json'};

// The page in one file as the tests need it, with their hooks inside, made from the built
// page as make web makes build/trelunax.html.
export function oneFileWithHooks() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'trelunax-one-file-'));
  fs.cpSync(siteDir, folder, {recursive: true});
  const page = path.join(folder, 'index.html');
  fs.writeFileSync(page, withHooks(fs.readFileSync(page, 'utf8')));
  fs.copyFileSync(hooksPath, path.join(folder, hooksFile));
  const oneFile = path.join(folder, 'trelunax.html');
  execFileSync('node', [path.join(sourceDir, 'platform', 'web', 'one_file.mjs'), folder, oneFile]);
  return oneFile;
}

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// The built page; the files named in missing are answered 404, as by a server without them,
// and extra serves other files at addresses of their own ({'/floor.html': FILE}). Without
// hooks it is the page as shipped.
export async function serveSite({missing = [], extra = {}, hooks = true} = {}) {
  const requests = [];
  const server = http.createServer((request, response) => {
    requests.push(request.url);
    let file = new URL(request.url, 'http://site').pathname;
    if (file.endsWith('/')) file += 'index.html';
    const filePath = file === hooksFile ? hooksPath
                                        : extra[file] || path.join(siteDir, path.normalize(file));
    fs.readFile(filePath, (error, bytes) => {
      if (error || missing.includes(file)) {
        response.writeHead(404);
        response.end();
        return;
      }
      if (file === '/index.html' && hooks) bytes = Buffer.from(withHooks(bytes.toString()));
      response.writeHead(200, {'content-type': contentTypes[path.extname(file)] ||
                                               'application/octet-stream'});
      response.end(bytes);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {url: `http://127.0.0.1:${server.address().port}/`, requests, hooks,
          close: () => new Promise((resolve) => server.close(resolve))};
}

// The browser offline, as a user's would be on a closed network; the sandbox goes only for
// root, which it refuses to run under. With touch, Firefox's pointer is a touch screen's.
export async function launchBrowser({touch = false} = {}) {
  if (engine === 'webkit') return launchWebKit();
  if (engine === 'firefox') {
    return puppeteer.launch({browser: 'firefox', executablePath: firefoxPath, headless: true,
                             extraPrefsFirefox: {...firefoxPrefs, ...(touch ? firefoxTouchPrefs : {})}});
  }
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-quic',
                '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: browserPath, headless: true, args,
                           userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'trelunax-chromium-'))});
}

// One server and one browser for the tests of a file: the object gets both before they run.
export function sharedSession() {
  const session = {site: null, browser: null};
  before(async () => {
    session.site = await serveSite();
    session.browser = await launchBrowser();
  });
  after(async () => {
    await session.browser.close();
    await session.site.close();
  });
  return session;
}

export const desktop = {width: 800, height: 640};
// A phone upright, touch only.
export const phone = {width: 390, height: 844, isMobile: true, hasTouch: true};

// A new page in the browser. Puppeteer (24.9, with Debian's Chromium) fails now and then to
// open a page once pages have registered the page's service worker, so the worker is left
// out but where a test asks for it (a page without one works the same, but offline).
export async function newPage(browser, {serviceWorker = false} = {}) {
  const page = await browser.newPage();
  if (!serviceWorker && engine !== 'webkit') {
    await page.evaluateOnNewDocument(() => Object.defineProperty(
      Navigator.prototype, 'serviceWorker', {get: () => undefined}));
  }
  return page;
}

// The runs the page keeps in the browser's storage forgotten at every load of this page, so
// that each load is a first visit, which starts the program (WebKit's WebDriver has no such
// hook: there nothing is forgotten).
export async function forgetKeptRuns(page) {
  if (engine === 'webkit') return;
  await page.evaluateOnNewDocument(() => {
    try {
      localStorage.removeItem('trelunax.runs');
    } catch {
      // A document with no storage of its own (about:blank) keeps no runs.
    }
  });
}

// prepare, if given, runs in the page before any of its own scripts. The runs the page keeps
// in the browser's storage are forgotten at every load, so that one test's run is no offer
// that holds up the next test's program, but where a test asks for them (keptRuns). A site
// with hooks (site.hooks) is looked at only once they are there: a driver may give the page
// back before its scripts have run.
export async function openPage({browser, site}, query = '', prepare = null, viewport = desktop,
                               {serviceWorker = false, keptRuns = false} = {}) {
  const page = await newPage(browser, {serviceWorker});
  if (!keptRuns) await forgetKeptRuns(page);
  if (prepare) await page.evaluateOnNewDocument(prepare);
  const failures = [];
  const requested = [];  // every address the page asked for, wherever it points
  // WebDriver tells neither: its tests read the errors the hooks saw (pageErrors).
  if (engine !== 'webkit') {
    page.on('request', (request) => requested.push(request.url()));
    page.on('pageerror', (error) => failures.push(String(error)));
    page.on('requestfailed', (request) => failures.push('failed ' + request.url()));
  }
  await page.setViewport(viewport);
  await page.goto(site.url + query);
  if (site.hooks) await waitFor(page, () => window.trelunax !== undefined);
  return {page, failures, requested};
}

// The errors the page's scripts met since its hooks ran, as the hooks saw them.
export async function pageErrors(page) {
  return page.evaluate(() => window.trelunax.state.errors);
}

export async function waitFor(page, condition, argument, timeoutMs = 20000) {
  await page.waitForFunction(condition, {timeout: timeoutMs, polling: 10}, argument);
}

// Keys typed on the page's keyboard, each into the program's queue before the next: names as
// puppeteer's, 'Alt+' before one for Alt held with it, or a CDP key event for another layout.
export async function typeKeys(page, keys) {
  let session = null;
  for (const key of keys) {
    if (typeof key === 'string' && key.startsWith('Alt+')) {
      await page.keyboard.down('Alt');
      await page.keyboard.press(key.slice('Alt+'.length));
      await page.keyboard.up('Alt');
    } else if (typeof key === 'string') {
      await page.keyboard.press(key);
    } else {
      session = session || await page.createCDPSession();
      await session.send('Input.dispatchKeyEvent', {type: 'keyDown', ...key});
      await session.send('Input.dispatchKeyEvent', {type: 'keyUp', key: key.key, code: key.code});
    }
  }
  await waitFor(page, () => window.trelunax.queuedEvents() === 0);
}

// A tape's hold for the tests to look at the picture: while the page replays the tape the hooks
// keep the program at it as long as the test takes, so a hundredth does.
const lookHeldS = 0.01;
// Seconds as a tape writes them, to the microsecond.
const seconds = (at) => String(Number(at.toFixed(6)));

// A tape for the page to replay and the headless runner to run alike: keys ([seconds, the
// runner's name]) and looks (seconds: a hold there, and a shot of the runner's), in order of
// time, then the end.
export function makeTape({keys = [], looks = [], stop, clockCs = 12 * 3600 * 100}) {
  const moments = [...keys.map(([at, name]) => ({at, line: `at ${seconds(at)} key ${name}`})),
                   ...looks.map((at) => ({at, line: `at ${seconds(at)} hold ${lookHeldS}`}))];
  moments.sort((a, b) => a.at - b.at);  // stable: keys first at one moment
  const lines = ['tape 1', clockLine(clockCs), ...moments.map((moment) => moment.line),
                 `stop ${seconds(stop)}`];
  return {lines, looks};
}

// A tape kept by the page, with a hold to look at after its lines at each of these moments.
export function withLooks(text, looks) {
  const lines = text.trim().split('\n');
  const stop = lines.pop();
  const at = (line) => (line.startsWith('at ') ? Number(line.split(' ')[1]) : -1);
  for (const look of looks) {
    const after = lines.findLastIndex((line) => at(line) <= look);
    lines.splice(after + 1, 0, `at ${seconds(look)} hold ${lookHeldS}`);
  }
  return {lines: [...lines, stop], looks};
}

// The address's fragment that hands the page a tape, as its Share link does.
export function tapeLink(lines) {
  return '#tape=' + zlib.deflateRawSync(Buffer.from(lines.join('\n') + '\n')).toString('base64url');
}

// The tape opened with the page's Open tape, which starts the program again replaying it.
export async function openTapeFile(page, lines) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'trelunax-tape-')), 'run.tape');
  fs.writeFileSync(file, lines.join('\n') + '\n');
  await (await page.$('#open-tape')).uploadFile(file);
}

// The same tape run by the headless runner with this font (none: null), a shot named
// look0.png, look1.png, ... at each of its holds.
export function runTape(tape, font) {
  const shots = tape.lines.filter((line) => / hold /.test(line))
    .map((line, i) => `at ${line.split(' ')[1]} shot look${i}.png`);
  return runHeadless([...tape.lines, ...shots], {font});
}

// Waits until the program stands at the tape's n-th hold (from 1) of its start, the
// picture of that moment shown.
export async function heldAt(page, n) {
  await waitFor(page, (hold) => window.trelunax.state.held !== null &&
                                window.trelunax.state.held.hold === hold, n);
}

// The program held at a hold goes on.
export async function goOn(page) {
  await page.evaluate(() => window.trelunax.goOn());
}

// The page comes to show this picture, and goes on showing it (the program waits for a key):
// the picture a run stands at is painted within a display refresh of its drawing, so the
// first look may come before it.
export async function assertComesToShow(page, reference, what) {
  let differing = null;
  for (let look = 0; look < 50 && differing !== 0; ++look) {
    if (look > 0) await sleep(100);
    differing = differingPixels(await canvasRgb(page), reference);
  }
  assert.equal(differing, 0, what);
}

// Share, which on a touch screen waits behind the menu button (and the picture again after):
// the tape of the run so far the page kept.
export async function sharedTape(page) {
  const behindMenu = await page.$eval('#share', (share) => share.getClientRects().length === 0);
  if (behindMenu) await page.click('#menu-open');
  await page.click('#share');
  await waitFor(page, () => window.trelunax.state.tape !== null);
  if (behindMenu) await page.click('#menu-close');
  return page.evaluate(() => window.trelunax.state.tape);
}

// The pictures at the tape's holds, one after another, each checked against the headless
// run's shot at the same moment (runTape's).
export async function assertHoldsAsNative(page, tape, native) {
  const holds = tape.lines.filter((line) => / hold /.test(line));
  for (let i = 0; i < holds.length; ++i) {
    await heldAt(page, i + 1);
    const seen = await canvasRgb(page);
    assert.equal(differingPixels(seen, native.shot(`look${i}.png`)), 0, `the hold ${holds[i]}`);
    await goOn(page);
  }
}

// The picture the page shows as 8-bit RGB, the mode's own size.
export async function canvasRgb(page) {
  const {width, height, rgba} = await page.evaluate(() => {
    // What the element shows, however the page draws it: a plain canvas, or one whose
    // pictures come from an OffscreenCanvas, which has no context of its own to read.
    const canvas = document.getElementById('screen');
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const drawing = copy.getContext('2d');
    drawing.drawImage(canvas, 0, 0);
    const data = drawing.getImageData(0, 0, canvas.width, canvas.height).data;
    // As base64, which every driver carries as one string: an array of numbers takes
    // WebDriver BiDi (Firefox) a second a picture.
    let binary = '';
    const chunk = 0x8000;
    for (let i = 0; i < data.length; i += chunk)
      binary += String.fromCharCode.apply(null, data.subarray(i, i + chunk));
    return {width: canvas.width, height: canvas.height, rgba: btoa(binary)};
  });
  const bytes = Buffer.from(rgba, 'base64');
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0, o = 0; i < bytes.length; i += 4) {
    rgb[o++] = bytes[i];
    rgb[o++] = bytes[i + 1];
    rgb[o++] = bytes[i + 2];
  }
  return {width, height, rgb};
}

// A PNG file as 8-bit RGB.
export function pngRgb(file) {
  const size = execFileSync('identify', ['-format', '%w %h', file]).toString().split(' ');
  const rgb = execFileSync('convert', [file, '-depth', '8', 'rgb:-'], {maxBuffer: 1 << 24});
  return {width: Number(size[0]), height: Number(size[1]), rgb};
}

// The page's downloads go to a fresh folder; the folder.
export async function downloadsFolder(page) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'trelunax-saved-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
  return folder;
}

// The name of the first file of this extension downloaded into the folder, once it is whole.
export async function downloaded(folder, extension) {
  for (let waited = 0; waited < 200; ++waited) {
    const names = fs.readdirSync(folder).filter((name) => name.endsWith(extension));
    if (names.length > 0) return names[0];
    await sleep(50);
  }
  throw new Error('nothing downloaded');
}

// The page's "Save PNG" into a fresh folder; the file it saved.
export async function savedPicture(page) {
  const folder = await downloadsFolder(page);
  await page.click('#save');
  const name = await downloaded(folder, '.png');
  return {name, picture: pngRgb(path.join(folder, name))};
}

// Each pixel repeated twice across and down.
export function doubled({width, height, rgb}) {
  const out = Buffer.alloc(width * height * 12);
  for (let y = 0; y < height * 2; ++y) {
    for (let x = 0; x < width * 2; ++x) {
      const from = ((y >> 1) * width + (x >> 1)) * 3;
      rgb.copy(out, (y * width * 2 + x) * 3, from, from + 3);
    }
  }
  return {width: width * 2, height: height * 2, rgb: out};
}

function clockLine(timeOfDayCs) {
  const two = (n) => String(n).padStart(2, '0');
  const seconds = Math.floor(timeOfDayCs / 100);
  return `clock ${two(Math.floor(seconds / 3600))}:${two(Math.floor(seconds / 60) % 60)}:` +
         `${two(seconds % 60)}.${two(timeOfDayCs % 100)}`;
}

// Runs the native headless runner on a script in a fresh working folder with this font,
// started at the page's clock where given (no font file when font is null). Returns its
// standard output's events and readers of the shots and other files it wrote.
export function runHeadless(lines, {startClockCs = null, font}) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'trelunax-headless-'));
  fs.mkdirSync(path.join(folder, 'fonty'));
  if (font !== null) fs.writeFileSync(path.join(folder, 'fonty', 'kamenic8.fon'), font);
  const clock = startClockCs === null ? [] : [clockLine(startClockCs)];
  const script = [...clock, ...lines].join('\n') + '\n';
  let output;
  try {
    output = execFileSync(headlessRunner, ['-'], {cwd: folder, input: script});
  } catch (failure) {
    output = failure.stdout;  // a run the stop time ends exits 124
  }
  const events = output.toString().trim().split('\n').map((line) => JSON.parse(line));
  const shot = (name) => pngRgb(path.join(folder, name));
  const json = (name) => JSON.parse(fs.readFileSync(path.join(folder, name)));
  const bytes = (name) => fs.readFileSync(path.join(folder, name));
  return {events, shot, json, bytes};
}

export function shippedFont() {
  return fs.readFileSync(path.join(siteDir, 'fonty', 'kamenic8.fon'));
}

// How many pixels differ, for a message that says more than "not equal".
export function differingPixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) return `size ${a.width}x${a.height} vs ${b.width}x${b.height}`;
  let count = 0;
  for (let i = 0; i < a.rgb.length; i += 3) {
    if (a.rgb[i] !== b.rgb[i] || a.rgb[i + 1] !== b.rgb[i + 1] || a.rgb[i + 2] !== b.rgb[i + 2]) ++count;
  }
  return count;
}
