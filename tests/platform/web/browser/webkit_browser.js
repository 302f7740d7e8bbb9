// WebKitGTK, the engine of Safari, driven through its WebDriver (Debian's webkit2gtk-driver
// and its MiniBrowser) on an Xvfb display of its own. A page here answers the few calls of
// puppeteer's that the tests make of one (goto, evaluate, waitForFunction, $eval, click,
// keyboard.press, setViewport, close), so that the tests' helpers serve both.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';

const driverPath = '/usr/bin/WebKitWebDriver';
const libraryRoot = '/usr/lib';
const miniBrowserPath = path.join('webkit2gtk-4.1', 'MiniBrowser');
const startLimitMs = 20000;

// WebDriver's values of the keys the tests press by puppeteer's names; a character is its own.
const keyValues = {
  Enter: '\uE007', Escape: '\uE00C', Space: ' ', Backspace: '\uE003', Alt: '\uE00A',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
  Home: '\uE011', End: '\uE010', PageUp: '\uE00E', PageDown: '\uE00F', Insert: '\uE016',
  Delete: '\uE017', F1: '\uE031',
};

function miniBrowser() {
  for (const folder of fs.readdirSync(libraryRoot)) {
    const candidate = path.join(libraryRoot, folder, miniBrowserPath);
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error(`no ${miniBrowserPath} below ${libraryRoot}: the package libwebkit2gtk-4.1-0`);
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// An Xvfb on a display number it picks itself, so that test files run side by side.
function startDisplay() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                       {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  return new Promise((resolve, reject) => {
    let said = '';
    server.stdio[3].on('data', (bytes) => {
      said += bytes;
      if (said.includes('\n')) resolve({server, display: ':' + said.trim()});
    });
    server.on('exit', (status) => reject(new Error(`Xvfb ended (${status}) before its display`)));
  });
}

function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// One WebDriver command; its value, or its error thrown.
async function command(base, method, address, body) {
  const response = await fetch(base + address, {
    method, headers: {'content-type': 'application/json'},
    body: body === undefined ? undefined : JSON.stringify(body)});
  const answer = await response.json();
  if (!response.ok) {
    throw new Error(`WebDriver ${method} ${address}: ${answer.value.error}: ${answer.value.message}`);
  }
  return answer.value;
}

class WebDriverKeyboard {
  constructor(page) {
    this.page = page;
  }

  async press(name) {
    const value = keyValues[name] || name;
    await this.page.actions([{type: 'key', id: 'keyboard',
                              actions: [{type: 'keyDown', value}, {type: 'keyUp', value}]}]);
  }

  async type(text) {
    for (const character of text) await this.press(character);
  }
}

class WebDriverPage {
  constructor(base, sessionId, closed) {
    this.session = `${base}/session/${sessionId}`;
    this.keyboard = new WebDriverKeyboard(this);
    this.closed = closed;
  }

  call(method, address, body) {
    return command(this.session, method, address, body);
  }

  // Done once the page has loaded, as puppeteer's is: the driver may answer sooner.
  async goto(url) {
    await this.call('POST', '/url', {url});
    await this.waitForFunction(() => document.readyState === 'complete');
  }

  // The function runs in the page with the arguments given; a promise it returns is awaited.
  evaluate(fn, ...args) {
    return this.call('POST', '/execute/sync', {script: `return (${fn}).apply(null, arguments);`, args});
  }

  async waitForFunction(fn, {timeout = 30000, polling = 10} = {}, ...args) {
    const end = Date.now() + timeout;
    for (;;) {
      if (await this.evaluate(fn, ...args)) return;
      if (Date.now() > end) throw new Error(`waited ${timeout} ms in vain for ${fn}`);
      await sleep(polling);
    }
  }

  $eval(selector, fn, ...args) {
    return this.evaluate(`(selector, ...rest) => (${fn})(document.querySelector(selector), ...rest)`,
                         selector, ...args);
  }

  async actions(actions) {
    await this.call('POST', '/actions', {actions});
    await this.call('DELETE', '/actions');
  }

  // A press and release of the pointer at the element's middle, as a mouse or a finger.
  async click(selector, {pointerType = 'mouse'} = {}) {
    const {x, y} = await this.$eval(selector, (element) => {
      const box = element.getBoundingClientRect();
      return {x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2)};
    });
    await this.actions([{type: 'pointer', id: pointerType, parameters: {pointerType},
                         actions: [{type: 'pointerMove', x, y, origin: 'viewport'},
                                   {type: 'pointerDown', button: 0},
                                   {type: 'pointerUp', button: 0}]}]);
  }

  tap(selector) {
    return this.click(selector, {pointerType: 'touch'});
  }

  // The window sized so that the page's own area is the viewport's size.
  async setViewport({width, height}) {
    let size = {width, height};
    for (let tries = 0; tries < 3; ++tries) {
      await this.call('POST', '/window/rect', size);
      const inner = await this.evaluate(() => ({width: innerWidth, height: innerHeight}));
      if (inner.width === width && inner.height === height) return;
      size = {width: size.width + width - inner.width, height: size.height + height - inner.height};
    }
    throw new Error(`the window cannot show a page of ${width} x ${height}`);
  }

  async close() {
    this.closed();
    await this.call('DELETE', '');
  }
}

// The browser: each new page a session of its own, in a MiniBrowser of its own. The driver
// keeps one session at a time, so a new page closes the one before if it is still open.
export async function launchWebKit() {
  const {server, display} = await startDisplay();
  const port = await freePort();
  const driver = spawn(driverPath, [`--port=${port}`], {stdio: 'ignore',
                                                         env: {...process.env, DISPLAY: display}});
  // Neither outlives the tests, however they end.
  process.on('exit', () => {
    driver.kill();
    server.kill();
  });
  const base = `http://127.0.0.1:${port}`;
  const end = Date.now() + startLimitMs;
  for (;;) {
    try {
      if ((await command(base, 'GET', '/status')).ready !== undefined) break;
    } catch {  // not listening yet
      if (Date.now() > end) throw new Error(`${driverPath} did not answer in ${startLimitMs} ms`);
      await sleep(50);
    }
  }
  const binary = miniBrowser();
  let open = null;
  const closeOpen = async () => {
    if (open) await open.close();
  };
  return {
    async newPage() {
      await closeOpen();
      const {sessionId} = await command(base, 'POST', '/session', {capabilities: {alwaysMatch: {
        'webkitgtk:browserOptions': {binary, args: ['--automation', '--autoplay-policy=allow']}}}});
      open = new WebDriverPage(base, sessionId, () => {
        open = null;
      });
      return open;
    },
    async close() {
      await closeOpen().catch(() => {});
      driver.kill();
      server.kill();
    },
  };
}
