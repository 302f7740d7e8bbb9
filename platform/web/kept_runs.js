// The runs kept in the browser's storage as they go, so that a tab closed or dropped can come
// back: the page opened again with a run not ended offers to go on with it (replayed to its
// end at once, then the keyboard is the visitor's) or to start afresh. The runs never leave
// the browser; a few are kept, the newest first, and the visitor can forget them all. Where
// the browser keeps nothing (a private window, storage full or refused) there is no offer.
import {askKeep, onRestartAsked} from './program_link.js';
import {deflated, fromBase64url, inflated, base64url} from './packed_text.js';
import {tell, word} from './messages.js';
import {timeText} from './replay.js';

const storageKey = 'trelunax.runs';
const mostRuns = 5;
// How often the run so far is kept while the page is in view.
const keepEveryMs = 3000;

const offerBox = document.getElementById('resume-offer');
const offerWords = document.getElementById('resume-words');

// The run of this start: its entry's id, and whether a new run starts at the next start.
let currentId = null;
let newRunNext = true;
let running = false;

function readRuns() {
  try {
    const runs = JSON.parse(localStorage.getItem(storageKey) || '[]');
    return Array.isArray(runs) ? runs : [];
  } catch {
    return [];
  }
}

// False where the browser would not keep them.
function writeRuns(runs) {
  try {
    localStorage.setItem(storageKey, JSON.stringify(runs.slice(0, mostRuns)));
    return true;
  } catch {
    return false;
  }
}

function update(id, change) {
  const runs = readRuns();
  const at = runs.findIndex((run) => run.id === id);
  if (at < 0) return;
  runs[at] = {...runs[at], ...change};
  writeRuns(runs);
}

// The length of a tape: its stop's seconds.
function lengthOf(text) {
  const stop = text.trimEnd().split('\n').at(-1);
  return stop.startsWith('stop ') ? Number(stop.slice('stop '.length)) : 0;
}

// The run so far, as the program gave it: kept packed, in place of what was kept of it before.
export async function keepTape(text) {
  const id = currentId;
  if (id === null || !text) return;
  const packed = base64url(await deflated(text));
  const runs = readRuns().filter((run) => run.id !== id);
  const before = readRuns().find((run) => run.id === id);
  runs.unshift({id, playedAt: before ? before.playedAt : Date.now(), keptAt: Date.now(),
                lengthS: lengthOf(text), ended: false, tape: packed});
  // Full: the oldest go first, then all but this one.
  if (!writeRuns(runs)) writeRuns(runs.slice(0, 1));
}

export function runStarted() {
  if (newRunNext) {
    currentId = `${Date.now()}-${Math.random().toString(36).slice(2, 8)}`;
    newRunNext = false;
  }
  running = true;
}

// The program ended: its run is no longer one to go on with.
export function runEnded() {
  running = false;
  newRunNext = true;
  if (currentId !== null) update(currentId, {ended: true});
}

// The newest run not ended: offered before the program starts. Resolves to its tape to
// replay to its end, or null to start afresh.
export async function offerKeptRun() {
  const run = readRuns().find((kept) => !kept.ended);
  if (!run) return null;
  let text;
  try {
    text = await inflated(fromBase64url(run.tape));
  } catch {
    return null;
  }
  offerWords.textContent = word('resumeOffer', timeText(run.lengthS),
                                new Date(run.playedAt).toLocaleString(document.documentElement.lang));
  offerBox.hidden = false;
  return new Promise((resolve) => {
    const choose = (goOn) => {
      offerBox.hidden = true;
      if (goOn) {
        currentId = run.id;
        newRunNext = false;
        resolve(text);
      } else {
        update(run.id, {ended: true});
        resolve(null);
      }
    };
    document.getElementById('resume-continue').onclick = () => choose(true);
    document.getElementById('resume-afresh').onclick = () => choose(false);
  });
}

export function listenForKeeping() {
  onRestartAsked(() => {
    newRunNext = true;
  });
  setInterval(() => {
    if (running && document.visibilityState === 'visible') askKeep();
  }, keepEveryMs);
  // A phone drops a tab it has hidden: the run is kept as it goes out of view.
  document.addEventListener('visibilitychange', () => {
    if (running && document.visibilityState === 'hidden') askKeep();
  });
  document.getElementById('forget-runs').addEventListener('click', (event) => {
    try {
      localStorage.removeItem(storageKey);
    } catch {
      // Nothing was kept.
    }
    tell('runsForgotten');
    event.currentTarget.blur();
  });
}
