// Keeping what the page shows and pasting into it: Save PNG at 2×, 4× and the screen's size
// and Save text, each as the headless runner's picture and text of the same moment; Copy text
// onto the clipboard; and text pasted into editor mode by the browser's paste (its keys, the
// menu on the picture, the typing field on a touch screen), every cell then as typing the text
// key by key in the headless runner leaves it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {desktop, differingPixels, downloaded, downloadsFolder, goOn, heldAt, makeTape, openPage,
        phone, pngRgb, runHeadless, sharedSession, sharedTape, shippedFont, tapeLink, waitFor}
  from './page_session.js';

const session = sharedSession();

// Reading the clipboard back, as the visitor's other programs would. Writing plain text is
// the sanitized write: a list of permissions that leaves it out takes it away.
function allowClipboard() {
  return session.browser.defaultBrowserContext().overridePermissions(
    new URL(session.site.url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
}

// The file a control of the page downloads; one in the toolbar's group (behind the menu button
// on a touch screen) is opened to first.
async function saved(page, control, extension, {inGroup = false, then = null} = {}) {
  const folder = await downloadsFolder(page);
  if (inGroup) {
    const touch = await page.$eval('#menu-open', (button) => button.getClientRects().length > 0);
    await page.click(touch ? '#menu-open' : '#more-toggle');
  }
  await page.click(control);
  if (then) await then();
  return path.join(folder, await downloaded(folder, extension));
}

// The part of a picture from (left, top), width x height, and how many pixels outside it are
// not black.
function cut({width, height, rgb}, left, top, cutWidth, cutHeight) {
  const inside = Buffer.alloc(cutWidth * cutHeight * 3);
  let litOutside = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const at = (y * width + x) * 3;
      if (x >= left && x < left + cutWidth && y >= top && y < top + cutHeight) {
        rgb.copy(inside, ((y - top) * cutWidth + x - left) * 3, at, at + 3);
      } else if (rgb[at] || rgb[at + 1] || rgb[at + 2]) {
        ++litOutside;
      }
    }
  }
  return {picture: {width: cutWidth, height: cutHeight, rgb: inside}, litOutside};
}

test('Save PNG at 2×, 4× and the screen\'s size, and Save text, as the headless runner\'s picture and text of the moment',
     async () => {
  const look = 0.2;
  const tape = makeTape({looks: [look], stop: 0.3});
  const {page, failures} = await openPage(session, tapeLink(tape.lines));
  // A laptop's screen: 1536 x 864 at 1.25 device pixels each, 1920 x 1080 of its own.
  const devtools = await page.createCDPSession();
  await devtools.send('Emulation.setDeviceMetricsOverride', {
    ...desktop, deviceScaleFactor: 1.25, mobile: false, screenWidth: 1536, screenHeight: 864});
  await heldAt(page, 1);
  const pictures = {};
  for (const size of ['2', '4', 'screen']) {
    await page.select('#save-size', size);
    pictures[size] = pngRgb(await saved(page, '#save', '.png'));
  }
  // The program gives the text once it goes on from the hold, of the moment it was held at.
  const textFile = await saved(page, '#save-text', '.txt', {inGroup: true, then: () => goOn(page)});
  assert.match(path.basename(textFile), /^trelunax-\d{8}-\d{6}\.txt$/);

  const native = runHeadless([...tape.lines, `at ${look} picture 2 two.png`,
                              `at ${look} picture 4 four.png`, `at ${look} text screen.txt`],
                             {font: shippedFont()});
  assert.equal(differingPixels(pictures['2'], native.shot('two.png')), 0, 'at 2×');
  assert.equal(differingPixels(pictures['4'], native.shot('four.png')), 0, 'at 4×');
  // The largest whole scale that fits, 2, centred on black.
  const wallpaper = pictures.screen;
  assert.deepEqual([wallpaper.width, wallpaper.height], [1920, 1080]);
  const {picture, litOutside} = cut(wallpaper, 320, 60, 1280, 960);
  assert.equal(differingPixels(picture, native.shot('two.png')), 0, 'the screen-size picture, centred');
  assert.equal(litOutside, 0, 'black around it');
  const text = fs.readFileSync(textFile, 'utf8');
  assert.equal(text, native.bytes('screen.txt').toString('utf8'), 'Save text');
  assert.match(text, /[^ \n]/, 'the grown pattern in it');
  assert.deepEqual(failures, []);
  await page.close();
});

test('Copy text puts the screen\'s text on the clipboard; where the page has no clipboard to write, it says so and points to Save text',
     async () => {
  const tape = makeTape({keys: [[0.0012, 'Enter'], [0.2, 'code:253']], stop: 0.3});
  const {page, failures} = await openPage(session, tapeLink(tape.lines));
  await allowClipboard();
  // The page the visitor clicks is the one in front, with the focus: the clipboard refuses a
  // page without it ("Document is not focused"), as it would a tab in the background.
  await page.bringToFront();
  await waitFor(page, () => !window.trelunax.state.replaying);
  await page.click('#more-toggle');
  await page.click('#copy-text');
  await waitFor(page, () => /on the clipboard/.test(document.getElementById('message').textContent));
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  const native = runHeadless([...tape.lines, 'at 0.3 text screen.txt'], {font: shippedFont()});
  assert.equal(copied, native.bytes('screen.txt').toString('utf8'));
  assert.match(copied, /ř/);
  assert.deepEqual(failures, []);
  await page.close();

  // A page served over plain HTTP from another computer has no navigator.clipboard.
  const plain = await openPage(session, tapeLink(tape.lines), () => Object.defineProperty(
    Navigator.prototype, 'clipboard', {get: () => undefined}));
  await waitFor(plain.page, () => !window.trelunax.state.replaying);
  await plain.page.click('#more-toggle');
  await plain.page.click('#copy-text');
  await waitFor(plain.page, () => /Save text saves it/.test(document.getElementById('message').textContent));
  assert.deepEqual(plain.failures, []);
  await plain.page.close();
});

// Code page 852's codes of the letters the texts hold beyond ASCII, as the keyboard types them.
const czechCodes = {á: 160, č: 159, ď: 212, é: 130, ě: 216, í: 161, ň: 229, ó: 162, ř: 253,
                    š: 231, ť: 156, ú: 163, ů: 133, ý: 236, ž: 167, Á: 181, É: 144, Í: 214,
                    Ř: 252};
const columns = 80;
const tabStop = 8;

// The keys a visitor types to write the text from this column on, as the headless runner
// names them: a line end moves to the start of the next row (Down, Home), a tab writes spaces
// to the next tab stop; what has no key (€, an emoji) is left out.
function typingKeys(text, startColumn) {
  const keys = [];
  let column = startColumn;
  const write = (name) => {
    keys.push(name);
    column = column === columns ? 1 : column + 1;
  };
  for (const [number, line] of text.split(/\r\n|\r|\n/).entries()) {
    if (number > 0) {
      keys.push('Down', 'Home');
      column = 1;
    }
    for (const character of line) {
      if (character === '\t') {
        do write('Space'); while ((column - 1) % tabStop !== 0);
      } else if (character === ' ') {
        write('Space');
      } else if (/^[!-~]$/.test(character)) {
        write(character);
      } else if (czechCodes[character]) {
        write(`code:${czechCodes[character]}`);
      }
    }
  }
  return keys;
}

// The page's tape into editor mode, then the keys typed one by one in the headless runner:
// the screen's text once they are all typed.
function typedNatively(tape, stop, text) {
  const lines = tape.lines.slice(0, -1);
  const start = runHeadless([...lines, `at ${stop} dump start.json`, `stop ${stop}`],
                            {font: shippedFont()}).json('start.json');
  assert.equal(start.activity, 'editor');
  const keys = typingKeys(text, start.cursor[1]);
  const apart = 0.005;
  const end = stop + (keys.length + 1) * apart;
  const typed = runHeadless([...lines, ...keys.map((key, i) => `at ${(stop + (i + 1) * apart).toFixed(6)} key ${key}`),
                             `at ${end} text typed.txt`, `stop ${end + 0.1}`], {font: shippedFont()});
  return {keys, text: typed.bytes('typed.txt').toString('utf8')};
}

const message = (page) => page.evaluate(() => document.getElementById('message').textContent);

async function pastedText(page, paste) {
  await paste();
  await waitFor(page, () => /Pasted \d+ keys\./.test(document.getElementById('message').textContent),
                undefined, 120000);
  const said = await message(page);
  const textFile = await saved(page, '#save-text', '.txt', {inGroup: true});
  return {said, text: fs.readFileSync(textFile, 'utf8')};
}

// The clipboard's text, and a paste of it by the browser's own paste command: what Ctrl+V,
// the menu's Paste and a phone's Paste do where the focus is.
async function browserPaste(page, text) {
  await page.evaluate((written) => navigator.clipboard.writeText(written), text);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyV', {commands: ['Paste']});
  await page.keyboard.up('Control');
}

async function clipboardPage(viewport = desktop) {
  const stop = 0.1;
  const tape = makeTape({keys: [[0.0012, 'Enter']], stop});
  const opened = await openPage(session, tapeLink(tape.lines), null, viewport);
  await allowClipboard();
  await opened.page.bringToFront();
  await waitFor(opened.page, () => !window.trelunax.state.replaying);
  return {...opened, tape, stop};
}

test('5,000 characters pasted with Ctrl+V into editor mode: every cell as typing them gives, the characters code page 852 lacks named once',
     async () => {
  let text = '';
  for (let line = 0; text.length < 5000; ++line) {
    text += `${line} Příliš žluťoučký kůň úpěl ďábelské ódy`;
    if (line % 3 === 0) text += '\t€ ÁÉÍ\tx';
    if (line % 7 === 0) text += ' 😀';
    if (line % 10 === 0) text += ' ' + '='.repeat(70);
    text += ['\n', '\r\n', '\r'][line % 3];
  }
  const {page, failures, tape, stop} = await clipboardPage();
  const native = typedNatively(tape, stop, text);
  const pasted = await pastedText(page, () => browserPaste(page, text));
  assert.ok(pasted.said.includes(`Pasted ${native.keys.length} keys.`), pasted.said);
  assert.ok(pasted.said.includes('€ U+20AC, 😀 U+1F600.'), pasted.said);
  assert.equal(pasted.text, native.text);
  assert.match(pasted.text, /Příliš žluťoučký kůň/);
  assert.deepEqual(failures, []);
  await page.close();
});

test('the browser\'s menu on the picture is a text field\'s, whose Paste types into editor mode, as does the typing field\'s on a touch screen, the code field keeping a paste of its own; outside editor mode the page says where pastes go',
     async () => {
  const text = 'Dobrý den, €!\r\nŘádek\tdva\nkůň';
  for (const [what, viewport] of [['the menu on the picture', desktop], ['the typing field', phone]]) {
    const {page, failures, tape, stop} = await clipboardPage(viewport);
    let pasteInto = null;
    if (what === 'the menu on the picture') {
      // The browser builds its menu for the element its contextmenu event goes to, what lies
      // under the pointer: there the paste target waits, with the focus the menu's Paste goes to.
      const box = await page.$eval('#screen', (screen) => screen.getBoundingClientRect().toJSON());
      const [x, y] = [box.left + box.width * 0.3, box.top + box.height * 0.6];
      await page.evaluate(() => document.addEventListener('contextmenu', (event) => {
        window.menuFor = event.target.id;
      }, {once: true}));
      await page.mouse.move(x, y);
      await page.mouse.down({button: 'right'});
      await page.mouse.up({button: 'right'});
      const under = await page.evaluate(([atX, atY]) => {
        const target = document.elementFromPoint(atX, atY);
        return {menuFor: window.menuFor, id: target.id, editable: target.matches('textarea, input'),
                focused: document.activeElement === target};
      }, [x, y]);
      assert.deepEqual(under, {menuFor: 'paste-target', id: 'paste-target', editable: true,
                               focused: true}, what);
      pasteInto = 'paste-target';
    } else {
      await page.tap('#typing');
      pasteInto = 'typing';
    }
    const pasted = await pastedText(page, () => browserPaste(page, text));
    const native = typedNatively(tape, stop, text);
    assert.equal(pasted.text, native.text, what);
    assert.ok(pasted.said.includes('€ U+20AC.'), pasted.said);
    const left = await page.evaluate((id) => {
      const field = document.getElementById(id);
      return {value: field.value, shown: field.getClientRects().length > 0};
    }, pasteInto);
    assert.equal(left.value, '', `${what}: the text went to the program, not into the field`);
    if (pasteInto === 'paste-target') assert.equal(left.shown, false, 'the paste target goes');

    if (what === 'the typing field') {
      // The code field takes a code pasted into it as its own digits.
      await page.tap('#code-key');
      await browserPaste(page, '219');
      assert.equal(await page.$eval('#code', (field) => field.value), '219');
      await page.keyboard.press('Enter');
      await waitFor(page, () => window.trelunax.queuedEvents() === 0);
      const keys = (await sharedTape(page)).split('\n').filter((line) => / key /.test(line));
      assert.equal(keys.at(-1).split(' key ')[1], 'code:219');
    } else {
      // Esc leaves editor mode; a paste while the pattern grows types nothing.
      await page.keyboard.press('Escape');
      await browserPaste(page, text);
      await waitFor(page, () => /Editor mode takes pastes/.test(document.getElementById('message').textContent));
      const keys = (await sharedTape(page)).split('\n').filter((line) => / key /.test(line));
      assert.equal(keys.at(-1).split(' key ')[1], 'Esc', 'no key typed after Esc');
    }
    assert.deepEqual(failures, []);
    await page.close();
  }
});
