// What a visitor sees first, at the sizes people open the page at: on a touch screen the
// picture first and the on-screen keys in view, the rest behind one menu button; in a small
// desktop window the common actions first, the rest in a group, and the whole picture above
// the fold.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {openPage, phone, sharedSession, waitFor} from './page_session.js';

const session = sharedSession();

// Where each part of the page is on the screen: null for one not shown.
function placesOf(page, ids) {
  return page.evaluate((names) => Object.fromEntries(names.map((id) => {
    const box = document.getElementById(id).getBoundingClientRect();
    return [id, box.width > 0 && box.height > 0
      ? {left: box.left, top: box.top, right: box.right, bottom: box.bottom} : null];
  })), ids);
}

function assertWithin(place, viewport, what) {
  assert.ok(place, `${what} is shown`);
  assert.ok(place.left >= 0 && place.top >= 0 && place.right <= viewport.width + 0.5 &&
            place.bottom <= viewport.height + 0.5, `${what} in view: ${JSON.stringify(place)}`);
}

const parts = ['screen', 'touch', 'about', 'bar', 'keys', 'share', 'menu-open', 'menu-close'];
// The controls in the toolbar's group, beside the common ones (Save PNG's size among them).
const grouped = ['fullscreen', 'copy-text', 'save-text', 'save-tape', 'open-tape', 'font'];
const sideways = {...phone, width: phone.height, height: phone.width};
const tabletSideways = {width: 1024, height: 768, isMobile: true, hasTouch: true};

test('a touch screen shows the picture first with the on-screen keys in view, and the rest behind the menu button',
     async () => {
  // How each screen's picture is fitted: to the width, to the height, or to the height the
  // keys below it leave.
  for (const [viewport, fitted] of [[phone, 'width'], [sideways, 'height'],
                                    [tabletSideways, 'height above the keys']]) {
    const what = `${viewport.width} x ${viewport.height}`;
    const {page, failures} = await openPage(session, '', null, viewport);
    await waitFor(page, () => window.trelunax.state.passes > 0);
    const shown = await placesOf(page, parts);
    assertWithin(shown.screen, viewport, `${what}: the picture`);
    assertWithin(shown.touch, viewport, `${what}: the on-screen keys`);
    assert.ok(shown.screen.top <= 1, `${what}: the picture comes first`);
    const room = {width: viewport.width, height: viewport.height,
                  'height above the keys': shown.touch.top}[fitted];
    const size = fitted === 'width' ? shown.screen.right - shown.screen.left
                                    : shown.screen.bottom - shown.screen.top;
    assert.ok(size >= room - 2, `${what}: the picture fitted to the ${fitted}: ${JSON.stringify(shown.screen)}`);
    for (const hidden of ['about', 'bar', 'keys', 'menu-close'])
      assert.equal(shown[hidden], null, `${what}: ${hidden} waits behind the menu`);
    assertWithin(shown['menu-open'], viewport, `${what}: the menu button`);

    await page.tap('#menu-open');
    const menu = await placesOf(page, parts);
    for (const part of ['about', 'bar', 'share', 'menu-close'])
      assert.ok(menu[part], `${what}: the menu shows ${part}`);
    const controls = await placesOf(page, grouped);
    for (const part of grouped) assert.ok(controls[part], `${what}: the menu shows ${part}`);
    assert.ok(menu.keys, `${what}: the menu lists the keys`);
    assert.equal(menu.screen, null, `${what}: the menu takes the picture's place`);
    assert.equal(await page.$eval('#font-control', (control) => control.innerText.includes('drop')),
                 false, `${what}: nothing to drop a file with`);
    await page.tap('#menu-close');
    assert.deepEqual(await placesOf(page, parts), shown, `${what}: back to the picture`);
    assert.deepEqual(failures, []);
    await page.close();
  }
});

test('a small desktop window shows the whole picture, and the common actions first with the rest in a group',
     async () => {
  for (const viewport of [{width: 800, height: 600}, {width: 1280, height: 720},
                          {width: 640, height: 900}]) {
    const what = `${viewport.width} x ${viewport.height}`;
    const {page, failures} = await openPage(session, '', null, viewport);
    await waitFor(page, () => window.trelunax.state.passes > 0);
    const shown = await placesOf(page, [...parts, ...grouped, 'save-size']);
    assertWithin(shown.screen, viewport, `${what}: the picture`);
    const width = shown.screen.right - shown.screen.left;
    const height = shown.screen.bottom - shown.screen.top;
    assert.ok(Math.abs(width * 3 - height * 4) <= 4, `${what}: 4:3, ${width} x ${height}`);
    // Fitted to the width, or to the height the words and the toolbar leave.
    assert.ok(width >= viewport.width - 40 || shown.screen.bottom >= viewport.height - 2,
              `${what}: the picture is the most it can be: ${JSON.stringify(shown.screen)}`);
    for (const part of ['touch', 'menu-open', 'menu-close'])
      assert.equal(shown[part], null, `${what}: no ${part} without a touch screen`);
    const first = await page.$$eval('#bar > button, #bar > span > button', (buttons) =>
      buttons.filter((button) => button.offsetParent !== null).map((button) => button.id));
    assert.deepEqual(first, ['share', 'record', 'save', 'more-toggle'], what);
    assertWithin(shown['save-size'], viewport, `${what}: Save PNG's size beside it`);
    for (const part of grouped) assert.equal(shown[part], null, `${what}: ${part} waits in the group`);

    await page.click('#more-toggle');
    const opened = await placesOf(page, grouped);
    for (const [part, place] of Object.entries(opened)) assertWithin(place, viewport, `${what}: ${part}`);
    await page.click('#about');
    assert.equal((await placesOf(page, ['fullscreen'])).fullscreen, null,
                 `${what}: a click elsewhere puts the group away`);
    assert.deepEqual(failures, []);
    await page.close();
  }
});
