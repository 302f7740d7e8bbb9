// Served, the page can be kept: after one visit it opens and runs with the server gone, and
// it names a manifest of its own with its icons, as installing it on a phone needs.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {desktop, launchBrowser, openPage, serveSite, waitFor} from './page_session.js';

test('after one visit the page opens and runs with the server stopped', async () => {
  const site = await serveSite();
  const browser = await launchBrowser();
  try {
    const first = await openPage({browser, site}, '', null, desktop, {serviceWorker: true});
    await waitFor(first.page, () => window.trelunax.state.passes > 0);
    await first.page.evaluate(() => navigator.serviceWorker.ready);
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
    await waitFor(again.page, () => window.trelunax.state.passes > 100);
    assert.deepEqual(again.failures, []);
  } finally {
    await browser.close();
  }
});
