// Tapes on the page: the run so far as a Share link or a saved file, and a tape to replay,
// from a link opened or a file chosen, handed to the program when it next starts. A link
// holds its tape in its fragment, packed (packed_tape.h), deflated and in base64url; a link
// made before tapes were packed holds the plain tape, which reads as ever.
import {askRestart, askTape} from './program_link.js';
import {download, savedName} from './files.js';
import {forget, tell} from './messages.js';
import {base64url, deflated, fromBase64url, inflated} from './packed_text.js';
import {largestScriptBytes, replayToEnd} from './shared_constants.js';
import {askReplayCommand} from './replay.js';
import {offerKeptRun} from './kept_runs.js';

const linkKey = '#tape=';
// Chromium opens addresses of up to 2 MiB: a longer link is never made, as it could not be
// opened, nor a longer fragment read.
const longestLink = 2 * 1024 * 1024;

// Some chat programs cut a link at about 4 KB: a longer one is not offered.
const longestSentLink = 4000;

const sharedLink = document.getElementById('shared');
const tapeFileButton = document.getElementById('shared-file');
const tapeMessages = ['replaying', 'replayEnded', 'tapeRefused', 'linkUnreadable', 'tapeTooLong',
                      'linkTooLong', 'linkTooLongToSend', 'linkCopied', 'linkOnlyHere',
                      'linkOnlyHereCopied', 'tapeNotReadBack', 'tapeShared', 'tapeFileUnreadable',
                      'tapeFileTooLarge'];

let pending = null;  // the text of a tape for the next start
const wanted = [];   // what each tape asked of the program is for, in order
let replaying = false;

// One message about tapes at a time.
function say(kind, ...details) {
  forget(...tapeMessages);
  tell(kind, ...details);
}

// The link to a packed tape (every host's reader takes one as the tape it stands for).
export async function linkOf(packedTape) {
  const url = new URL(location.href);
  url.hash = '';
  return url.href + linkKey + base64url(await deflated(packedTape));
}

async function tapeOfFragment(fragment) {
  if (fragment.length > longestLink) throw new Error('it is longer than any link to a tape');
  return inflated(fromBase64url(fragment));
}

// The tape of the link the page was opened with, read before the program starts: its text,
// or why it cannot be read, kept until the program is there to take it.
const linkTape = location.hash.startsWith(linkKey)
  ? tapeOfFragment(location.hash.slice(linkKey.length)).then((text) => ({text}),
                                                             (error) => ({error}))
  : Promise.resolve({text: null});

export function prepareTape(module) {
  module.addRunDependency('tape');
  linkTape.then(async ({text, error}) => {
    if (error) {
      say('linkUnreadable', error.message);
    } else if (text !== null) {
      pending = text;
    } else {
      // Opened with no tape: a run kept and not ended may go on, replayed to its end at once.
      pending = await offerKeptRun();
      if (pending !== null) askReplayCommand(replayToEnd);
    }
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

// The program ended during a replay, or after it: neither the replay nor its end is news.
export function replayOver() {
  forget('replaying', 'replayEnded');
  replaying = false;
}

export function forgetSharedLink() {
  sharedLink.hidden = true;
  sharedLink.value = '';
  tapeFileButton.hidden = true;
  forget('tapeShared', 'linkTooLong', 'linkTooLongToSend', 'linkCopied', 'linkOnlyHere',
         'linkOnlyHereCopied', 'tapeTooLong', 'tapeNotReadBack');
}

// The run so far, as the program gave it for Share or Save tape, plain and packed; none when
// the run is too long to keep or its tape did not read back as the run.
export async function tapeGiven(text, notReadBack, packed) {
  const purpose = wanted.shift();
  if (!text) {
    say(notReadBack ? 'tapeNotReadBack' : 'tapeTooLong');
    return;
  }
  if (purpose === 'share') {
    await share(text, await linkOf(packed));
  } else {
    saveTape(text);
  }
}

function saveTape(text) {
  download(new Blob([text], {type: 'text/plain'}), savedName('.tape'));
}

// The tape file offered in a link's place, for the run of this link.
function offerTapeFile(text) {
  tapeFileButton.onclick = () => saveTape(text);
  tapeFileButton.hidden = false;
}

// A link a chat program keeps whole is shown and copied (and on a phone given to the system's
// share sheet, where the browser has one); a longer one is not offered, the tape file is. A
// page opened from disk makes links that open only on this computer: the tape file goes
// beside.
async function share(text, link) {
  if (link.length > longestLink) {
    say('linkTooLong');
    offerTapeFile(text);
    return;
  }
  if (link.length > longestSentLink) {
    say('linkTooLongToSend', link.length, longestSentLink);
    offerTapeFile(text);
    return;
  }
  sharedLink.value = link;
  sharedLink.hidden = false;
  sharedLink.select();
  const fromDisk = location.protocol === 'file:';
  if (fromDisk) offerTapeFile(text);
  say(fromDisk ? 'linkOnlyHere' : 'tapeShared');
  if (navigator.clipboard) {
    navigator.clipboard.writeText(link).then(() => {
      if (sharedLink.value === link) say(fromDisk ? 'linkOnlyHereCopied' : 'linkCopied');
    }, () => {});
  }
  if (!fromDisk && navigator.share && matchMedia('(pointer: coarse)').matches) {
    navigator.share({title: document.title, url: link}).catch(() => {});
  }
}

function want(purpose) {
  wanted.push(purpose);
  askTape();
}

// A tape file chosen: the program starts again and replays it. One larger than any tape is
// not read at all.
function openTape(file) {
  if (file.size > largestScriptBytes) {
    say('tapeFileTooLarge', largestScriptBytes >> 20);
    return;
  }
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
