// Writes the whole page as one HTML file that works opened from disk: its scripts inline
// (the program's wasm inside, gzipped), the font and the icon as data: addresses, and what
// only a served page has (its manifest, its service worker, the message for a page opened
// from disk without its files) left out.
//   node one_file.mjs SITE_DIR OUT.html
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [siteDir, outFile] = process.argv.slice(2);
const programName = 'trelunax.js';
const wasmName = 'trelunax.wasm';
const typesByExtension = {'.png': 'image/png', '.fon': 'application/octet-stream'};

function dataAddress(file) {
  const type = typesByExtension[path.extname(file)];
  if (!type) throw new Error(`no type for ${file}`);
  return `data:${type};base64,` + fs.readFileSync(path.join(siteDir, file)).toString('base64');
}

function scriptText(file) {
  return fs.readFileSync(path.join(siteDir, file), 'utf8');
}

// The program's wasm goes in gzipped, as base64: half the bytes of the wasm itself in base64,
// which counts for a page sent by mail or kept where nothing compresses it, and less than
// that compressed again. The browser unpacks it before the program starts; a browser that
// cannot says so on the page.
function wasmLoader() {
  const packed = zlib.gzipSync(fs.readFileSync(path.join(siteDir, wasmName)), {level: 9});
  return `Module.instantiateWasm = (imports, receive) => {
  Promise.resolve()
    .then(() => {
      const packed = Uint8Array.from(atob('${packed.toString('base64')}'), (c) => c.charCodeAt(0));
      const unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
      return new Response(unpacked).arrayBuffer();
    })
    .then((bytes) => WebAssembly.instantiate(bytes, imports))
    .then((made) => receive(made.instance, made.module), (failure) => {
      const message = document.getElementById('message');
      message.textContent = (document.documentElement.lang === 'cs'
        ? 'Tento prohlížeč nedokáže program rozbalit; otevřete stránku v novějším. '
        : 'This browser cannot unpack the program; open the page in a newer one. ') + failure;
      message.hidden = false;
    });
  return {};
};`;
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
                   (_, file) => inlineScript(file === programName ? wasmLoader() + '\n' + scriptText(file)
                                                                   : scriptText(file)));
fs.writeFileSync(outFile, page);
