// Served, the page can be kept: after one visit it opens and runs with the server gone, and
// it names a manifest of its own with its icons, as installing it on a phone needs.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {canvasRgb, desktop, differingPixels, launchBrowser, openPage, serveSite, sleep}
  from './page_session.js';

// The pictures the page shows a moment apart differ: the pattern grows.
async function assertGrowing(page) {
  const before = await canvasRgb(page);
  await sleep(500);
  assert.notEqual(differingPixels(before, await canvasRgb(page)), 0, 'the pattern grows');
}

// The page as shipped: the service worker keeps it, the tests' hooks aside.
test('after one visit the page opens and runs with the server stopped', async () => {
  const site = await serveSite({hooks: false});
  const browser = await launchBrowser();
  try {
    const first = await openPage({browser, site}, '', null, desktop, {serviceWorker: true});
    await first.page.evaluate(() => navigator.serviceWorker.ready);
    await assertGrowing(first.page);
    const manifest = await first.page.evaluate(async () => {
      const address = document.querySelector('link[rel="manifest"]').href;
      const named = await (await fetch(address)).json();
      const icons = await Promise.all(named.icons.map(async (icon) => {
        const response = await fetch(new URL(icon.src, address));
        const picture = await createImageBitmap(await response.blob());
        return {sizes: icon.sizes, shown: `${picture.width}x${picture.height}`};
      }));
      return {name: named.name, display: named.display, icons};
    });
    assert.equal(manifest.name, 'TRELUNAX');
    assert.equal(manifest.display, 'standalone');
    assert.ok(manifest.icons.length >= 2);
    for (const icon of manifest.icons) assert.equal(icon.shown, icon.sizes);
    await first.page.close();
    await site.close();

    const again = await openPage({browser, site}, '?offline', null, desktop, {serviceWorker: true});
    await assertGrowing(again.page);
    assert.deepEqual(again.failures, []);
  } finally {
    await browser.close();
  }
});
