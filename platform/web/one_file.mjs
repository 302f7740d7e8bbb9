// Writes the whole page as one HTML file that works opened from disk: its scripts inline
// (the program with its wasm inside), the font and the icon as data: addresses, and what
// only a served page has (its manifest, its service worker, the message for a page opened
// from disk without its files) left out.
//   node one_file.mjs SITE_DIR ONE_FILE_PROGRAM OUT.html
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const [siteDir, program, outFile] = process.argv.slice(2);
const programName = 'trelunax.js';
const typesByExtension = {'.png': 'image/png', '.fon': 'application/octet-stream'};

function dataAddress(file) {
  const type = typesByExtension[path.extname(file)];
  if (!type) throw new Error(`no type for ${file}`);
  return `data:${type};base64,` + fs.readFileSync(path.join(siteDir, file)).toString('base64');
}

function scriptText(file) {
  return fs.readFileSync(file === programName ? program : path.join(siteDir, file), 'utf8');
}

// The page's modules become one plain script (Debian's esbuild), each module once however
// many of the page's module scripts import it; inline, it runs where the modules did, before
// the program.
function modulesText(files) {
  const entry = files.map((file) => `import './${file}';`).join('\n');
  return execFileSync('esbuild', ['--bundle', '--format=iife', '--log-level=warning'],
                      {input: entry, cwd: siteDir, maxBuffer: 1 << 26}).toString();
}

// Inside a script element, "</script" would end it and "<!--" could change how it is read.
function inlineScript(text) {
  return '<script>' + text.replace(/<\/script/gi, '<\\/script').replace(/<!--/g, '<\\!--') +
         '</script>';
}

function replaceOnce(text, pattern, replacement) {
  let count = 0;
  const replaced = text.replace(pattern, (...match) => {
    ++count;
    return replacement(...match);
  });
  if (count === 0) throw new Error(`${pattern} is not in the page`);
  return replaced;
}

let page = fs.readFileSync(path.join(siteDir, 'index.html'), 'utf8');
page = replaceOnce(page, /\n<link [^>]*data-multi-file[^>]*>/g, () => '');
page = replaceOnce(page, /\n<script data-multi-file>[\s\S]*?<\/script>/g, () => '');
page = page.replace(/\n<link rel="apple-touch-icon"[^>]*>/, '');
page = replaceOnce(page, /(<link rel="icon" href=")([^"]+)(")/g,
                   (_, before, file, after) => before + dataAddress(file) + after);
page = replaceOnce(page, /(data-font=")([^"]+)(")/g,
                   (_, before, file, after) => before + dataAddress(file) + after);
const modules = [...page.matchAll(/<script type="module" src="([^"]+)"><\/script>/g)]
  .map((match) => match[1]);
let modulesInlined = false;
page = replaceOnce(page, /\n?<script type="module" src="[^"]+"><\/script>/g, (tag) => {
  if (modulesInlined) return '';
  modulesInlined = true;
  return (tag.startsWith('\n') ? '\n' : '') + inlineScript(modulesText(modules));
});
page = replaceOnce(page, /<script src="([^"]+)"( async| defer)?><\/script>/g,
                   (_, file) => inlineScript(scriptText(file)));
fs.writeFileSync(outFile, page);
