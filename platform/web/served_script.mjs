// Writes one of the page's scripts as the site serves it: minified by Debian's esbuild, which
// keeps what the code does and leaves out its comments, spaces and long local names, so that a
// visit loads half the bytes. With --keep-notice the file's opening comment, a copyright and
// licence that must go with every copy, comes first as it is.
//   node served_script.mjs SOURCE OUT [--keep-notice]
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';

const [source, outFile, option] = process.argv.slice(2);
const text = fs.readFileSync(source, 'utf8');
let notice = '';
if (option === '--keep-notice') {
  const opening = /^(\/\/.*\n)+/.exec(text);
  if (!opening) throw new Error(`${source} opens with no comment to keep`);
  notice = opening[0];
}
const minified = execFileSync('esbuild', ['--minify', '--loader=js', '--log-level=warning'],
                              {input: text, maxBuffer: 1 << 26}).toString();
fs.writeFileSync(outFile, notice + minified);
