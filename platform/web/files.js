// The program's working folder with its font, and the files the page hands the user.
import {fileNotFound, fontBytesRead, fontFolder, fontName} from './shared_constants.js';
import {forget, tell, word} from './messages.js';
import {askRestart} from './program_link.js';

const workingFolder = '/trelunax';
// The name of a font file picked or dropped that the browser could not read.
let unreadableFont = null;

// The font the page ships is fetched while the program itself loads: beside the page, or
// inside it as a data: address in the page in one file.
const shippedFont = fetch(document.getElementById('screen').dataset.font)
  .then((response) => (response.ok ? response.arrayBuffer() : null))
  .catch(() => null);

function fontPath() {
  return workingFolder + '/' + fontFolder + '/' + fontName;
}

// The working folder is made, with the shipped font in it, before the program starts.
export function prepareFolder(module) {
  module.FS.mkdirTree(workingFolder + '/' + fontFolder);
  module.FS.chdir(workingFolder);
  module.addRunDependency('font');
  shippedFont.then((bytes) => {
    if (bytes) module.FS.writeFile(fontPath(), new Uint8Array(bytes));
    module.removeRunDependency('font');
  });
}

// The program starts again with the file as its font, of which it reads no more than the
// program does, as the window reads it, however large the file. One the browser cannot
// read (a folder, or a file gone since) leaves no font, as an unreadable file does in the
// window, and the page says why.
function loadFontFile(module, file) {
  file.slice(0, fontBytesRead).arrayBuffer()
    .then((bytes) => {
      unreadableFont = null;
      module.FS.writeFile(fontPath(), new Uint8Array(bytes));
    }, () => {
      unreadableFont = file.name;
      if (module.FS.analyzePath(fontPath()).exists) module.FS.unlink(fontPath());
    })
    .then(askRestart);
}

// What the program met opening or reading its font, said on the page.
export function fontFailed(failureNumber, reason) {
  if (unreadableFont !== null) tell('fontUnreadable', unreadableFont);
  else tell('fontMissing', failureNumber === fileNotFound ? word('noFontFile') : reason);
}

export function fontShort(gotBytes, askedBytes) {
  tell('fontShort', gotBytes, askedBytes);
}

// A new start says afresh what is wrong with the font.
export function forgetFontMessages() {
  forget('fontUnreadable', 'fontMissing', 'fontShort');
}

// A font file chosen or dropped on the picture.
export function listenForFonts(module) {
  const stage = document.getElementById('stage');
  document.getElementById('font').addEventListener('change', (event) => {
    if (event.target.files.length > 0) loadFontFile(module, event.target.files[0]);
    event.target.blur();
  });
  stage.addEventListener('dragover', (event) => {
    event.preventDefault();
    stage.classList.add('dropping');
  });
  stage.addEventListener('dragleave', () => stage.classList.remove('dropping'));
  stage.addEventListener('drop', (event) => {
    event.preventDefault();
    stage.classList.remove('dropping');
    const files = event.dataTransfer ? event.dataTransfer.files : [];
    if (files.length > 0) loadFontFile(module, files[0]);
  });
}

export function savedName(extension) {
  const now = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return 'trelunax-' + now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) +
         '-' + two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds()) + extension;
}

export function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}
