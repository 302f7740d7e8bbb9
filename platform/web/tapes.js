// Tapes on the page: the run so far as a Share link or a saved file, and a tape to replay,
// from a link opened or a file chosen, handed to the program when it next starts. A link
// holds its tape in its fragment, deflated and in base64url, the comment lines left out.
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

const sharedLink = document.getElementById('shared');
const tapeMessages = ['replaying', 'replayEnded', 'tapeRefused', 'linkUnreadable', 'tapeTooLong',
                      'linkTooLong', 'tapeNotReadBack', 'tapeShared', 'tapeFileUnreadable',
                      'tapeFileTooLarge'];

let pending = null;  // the text of a tape for the next start
const wanted = [];   // what each tape asked of the program is for, in order
let replaying = false;

// One message about tapes at a time.
function say(kind, ...details) {
  forget(...tapeMessages);
  tell(kind, ...details);
}

// The link, or null when it would be too long to open.
export async function linkOf(tape) {
  const lines = tape.split('\n').filter((line) => !line.startsWith('#'));
  const url = new URL(location.href);
  url.hash = '';
  const link = url.href + linkKey + base64url(await deflated(lines.join('\n')));
  return link.length <= longestLink ? link : null;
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
  forget('tapeShared', 'linkTooLong', 'tapeTooLong', 'tapeNotReadBack');
}

// The run so far, as the program gave it for Share or Save tape; none when the run is too
// long to keep or its tape did not read back as the run.
export async function tapeGiven(text, notReadBack) {
  const purpose = wanted.shift();
  if (!text) {
    say(notReadBack ? 'tapeNotReadBack' : 'tapeTooLong');
    return;
  }
  if (purpose === 'share') {
    const link = await linkOf(text);
    if (link === null) {
      say('linkTooLong');
      return;
    }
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
