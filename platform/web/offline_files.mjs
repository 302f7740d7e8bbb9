// Writes the page's service worker beside it: the template with the files of the site a
// visit needs listed, and a version made from their bytes.
//   node offline_files.mjs TEMPLATE SITE_DIR
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const workerName = 'service_worker.js';
const versionLength = 16;
const [template, siteDir] = process.argv.slice(2);

function filesBelow(folder, prefix = '') {
  const files = [];
  for (const entry of fs.readdirSync(folder, {withFileTypes: true}).sort((a, b) =>
    a.name.localeCompare(b.name))) {
    const relative = prefix + entry.name;
    if (entry.isDirectory()) files.push(...filesBelow(path.join(folder, entry.name), relative + '/'));
    else if (relative !== workerName) files.push(relative);
  }
  return files;
}

// The icons only the manifest names are left to the browser, which fetches them when the
// page is installed: a visit does not need them.
function installIcons(folder) {
  const manifest = JSON.parse(fs.readFileSync(path.join(folder, 'manifest.webmanifest'), 'utf8'));
  const page = fs.readFileSync(path.join(folder, 'index.html'), 'utf8');
  return manifest.icons.map((icon) => icon.src).filter((icon) => !page.includes(`"${icon}"`));
}

const icons = installIcons(siteDir);
const files = filesBelow(siteDir).filter((file) => !icons.includes(file));
const hash = crypto.createHash('sha256');
for (const file of files) {
  hash.update(file + '\0');
  hash.update(fs.readFileSync(path.join(siteDir, file)));
}
const worker = fs.readFileSync(template, 'utf8')
  .replace('SITE_VERSION', hash.digest('hex').slice(0, versionLength))
  .replace("['SITE_FILES']", JSON.stringify(['./', ...files]));
fs.writeFileSync(path.join(siteDir, workerName), worker);
