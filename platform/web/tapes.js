// Tapes on the page: the run so far as a Share link or a saved file, and a tape to replay,
// from a link opened or a file chosen, handed to the program when it next starts. A link
// holds its tape in its fragment, deflated and in base64url, the comment lines left out.
import {askRestart, askTape} from './program_link.js';
import {download, savedName} from './files.js';
import {forget, tell} from './messages.js';

const linkKey = '#tape=';
// No tape of the longest run kept comes near this: a larger one is refused, not unpacked.
const largestTapeBytes = 32 << 20;

const sharedLink = document.getElementById('shared');
const tapeMessages = ['replaying', 'replayEnded', 'tapeRefused', 'linkUnreadable', 'tapeTooLong',
                      'tapeShared', 'tapeFileUnreadable'];

let pending = null;  // the text of a tape for the next start
const wanted = [];   // what each tape asked of the program is for, in order
let replaying = false;

// One message about tapes at a time.
function say(kind, ...details) {
  forget(...tapeMessages);
  tell(kind, ...details);
}

async function deflated(text) {
  const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// Inflated, up to the largest tape.
async function inflated(bytes) {
  const reader = new Blob([bytes]).stream()
    .pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const parts = [];
  let size = 0;
  for (;;) {
    const {done, value} = await reader.read();
    if (done) break;
    size += value.length;
    if (size > largestTapeBytes) {
      reader.cancel();
      throw new Error('it unpacks to more than any tape');
    }
    parts.push(value);
  }
  return new TextDecoder().decode(await new Blob(parts).arrayBuffer());
}

function base64url(bytes) {
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

export async function linkOf(tape) {
  const lines = tape.split('\n').filter((line) => !line.startsWith('#'));
  const url = new URL(location.href);
  url.hash = '';
  return url.href + linkKey + base64url(await deflated(lines.join('\n')));
}

// The tape of the link the page was opened with, read before the program starts.
const linkTape = location.hash.startsWith(linkKey)
  ? Promise.resolve(location.hash.slice(linkKey.length)).then(fromBase64url).then(inflated)
  : Promise.resolve(null);

export function prepareTape(module) {
  module.addRunDependency('tape');
  linkTape.then((text) => {
    pending = text;
  }, (error) => {
    say('linkUnreadable', error.message);
  }).finally(() => module.removeRunDependency('tape'));
}

export function pendingTape() {
  return pending;
}

// The program takes the tape for its start; a start after it is a fresh one.
export function takeTape() {
  const text = pending;
  pending = null;
  return text;
}

export function tapeRefused(line, why) {
  say('tapeRefused', line, why);
}

export function showReplaying(now) {
  if (now) {
    say('replaying');
  } else if (replaying) {
    say('replayEnded');
  }
  replaying = now;
}

// The run so far, as the program gave it for Share or Save tape.
export async function tapeGiven(text) {
  const purpose = wanted.shift();
  if (!text) {
    say('tapeTooLong');
    return;
  }
  if (purpose === 'share') {
    const link = await linkOf(text);
    sharedLink.value = link;
    sharedLink.hidden = false;
    sharedLink.select();
    say('tapeShared');
    if (navigator.clipboard) navigator.clipboard.writeText(link).catch(() => {});
  } else {
    download(new Blob([text], {type: 'text/plain'}), savedName('.tape'));
  }
}

function want(purpose) {
  wanted.push(purpose);
  askTape();
}

// A tape file chosen: the program starts again and replays it.
function openTape(file) {
  file.text().then((text) => {
    pending = text;
    askRestart();
  }, () => say('tapeFileUnreadable'));
}

export function listenForTapes() {
  for (const [id, purpose] of [['share', 'share'], ['save-tape', 'save']]) {
    document.getElementById(id).addEventListener('click', (event) => {
      want(purpose);
      event.target.blur();
    });
  }
  document.getElementById('open-tape').addEventListener('change', (event) => {
    if (event.target.files.length > 0) openTape(event.target.files[0]);
    event.target.blur();
  });
}
