// A real browser on the page: the built page served from 127.0.0.1 by a server that records
// every request and adds the tests' hooks to the page (page_hooks.js), Debian's Chromium
// driven headless, and the native headless runner for the reference pictures.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before} from 'node:test';
import puppeteer from 'puppeteer-core';

export const siteDir = process.env.TRELUNAX_SITE_DIR;
const headlessRunner = process.env.TRELUNAX_HEADLESS;
const browserPath = process.env.TRELUNAX_BROWSER || '/usr/bin/chromium';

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
  return {url: `http://127.0.0.1:${server.address().port}/`, requests,
          close: () => new Promise((resolve) => server.close(resolve))};
}

// The browser offline, as a user's would be on a closed network; the sandbox goes only for
// root, which it refuses to run under.
export async function launchBrowser() {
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
  if (!serviceWorker) {
    await page.evaluateOnNewDocument(() => Object.defineProperty(
      Navigator.prototype, 'serviceWorker', {get: () => undefined}));
  }
  return page;
}

// prepare, if given, runs in the page before any of its own scripts.
export async function openPage({browser, site}, query = '', prepare = null, viewport = desktop,
                               {serviceWorker = false} = {}) {
  const page = await newPage(browser, {serviceWorker});
  if (prepare) await page.evaluateOnNewDocument(prepare);
  const failures = [];
  const requested = [];  // every address the page asked for, wherever it points
  page.on('request', (request) => requested.push(request.url()));
  page.on('pageerror', (error) => failures.push(String(error)));
  page.on('requestfailed', (request) => failures.push('failed ' + request.url()));
  await page.setViewport(viewport);
  await page.goto(site.url + query);
  return {page, failures, requested};
}

export async function waitFor(page, condition, argument, timeoutMs = 20000) {
  await page.waitForFunction(condition, {timeout: timeoutMs, polling: 10}, argument);
}

// Holds the program at a growth step count ('pass:N') or machine time ('time:S') and waits
// until it stands there.
export async function holdAt(page, holdPoint) {
  await page.evaluate((point) => window.trelunax.holdAt(point), holdPoint);
  await waitFor(page, () => window.trelunax.state.held !== null);
}

// Keys typed while the program is held reach its keyboard buffer before it goes on: names as
// puppeteer's, 'Alt+' before one for Alt held with it, or a CDP key event for another layout.
export async function typeWhileHeld(page, keys) {
  const session = await page.createCDPSession();
  for (const key of keys) {
    if (typeof key === 'string' && key.startsWith('Alt+')) {
      await page.keyboard.down('Alt');
      await page.keyboard.press(key.slice('Alt+'.length));
      await page.keyboard.up('Alt');
    } else if (typeof key === 'string') {
      await page.keyboard.press(key);
    } else {
      await session.send('Input.dispatchKeyEvent', {type: 'keyDown', ...key});
      await session.send('Input.dispatchKeyEvent', {type: 'keyUp', key: key.key, code: key.code});
    }
  }
  await waitFor(page, () => window.trelunax.queuedEvents() === 0);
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
    return {width: canvas.width, height: canvas.height, rgba: Array.from(data)};
  });
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0, o = 0; i < rgba.length; i += 4) {
    rgb[o++] = rgba[i];
    rgb[o++] = rgba[i + 1];
    rgb[o++] = rgba[i + 2];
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
// started at the page's clock (no font file when font is null). Returns its standard
// output's events and readers of the shots and other files it wrote.
export function runHeadless(lines, {startClockCs, font}) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'trelunax-headless-'));
  fs.mkdirSync(path.join(folder, 'fonty'));
  if (font !== null) fs.writeFileSync(path.join(folder, 'fonty', 'kamenic8.fon'), font);
  const script = [clockLine(startClockCs), ...lines].join('\n') + '\n';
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
