// What the browser tests and the benchmark watch on the page, added to it by their server only
// (page_session.js): the page's state as window.trelunax. A tape's holds stop the program at
// exact moments; while the page replays one, each hold lasts until the test lets it go on
// (window.trelunax.goOn()), however short the tape made it, so that the test looks at the
// picture at leisure. It runs after the page's modules and before the program, and wraps the
// calls the program makes into the page (Module.page).
import {queuedEvents} from './program_link.js';

const state = {
  tones: [],              // every tone asked for: {hz, ticks, sounded}
  passes: 0,              // growth steps so far, as of the last look
  startClockCs: null,     // the program's clock at its start, hundredths since midnight
  starts: 0,
  ended: null,            // {status} once the program has ended
  held: null,             // {hold: N} while held at the N-th hold of the tape, from 1
  firstPictureMs: null,   // page time of the first picture painted
  recording: false,
  paused: false,          // Pause holds the program, or a tape's hold
  replaying: false,       // a tape plays into the run, until its end
  tape: null,             // the text of the last tape the program gave the page
  packedTape: null,       // and the same packed, for a link
  replay: null,           // the replay as the program last showed it, and whether a long
                          // jump's progress was shown in this start
  longJumpShown: false,
  errors: [],             // what the page's scripts threw or left rejected
};

window.addEventListener('error', (event) => state.errors.push(String(event.message)));
window.addEventListener('unhandledrejection', (event) => state.errors.push(String(event.reason)));

// The holds of the tape reached in this start, and whether the program is kept at the last.
let holdsReached = 0;
let keptAtHold = false;
// The program's wake-up from its wait, kept back while it is kept at a hold.
let keptWake = null;

const page = window.Module.page;

// Each call goes to the page as before; `watch` sees its arguments and what it returned.
function watch(name, look) {
  const original = page[name];
  page[name] = (...args) => {
    const result = original(...args);
    look(result, ...args);
    return result;
  };
}

// The program gives the browser its thread only in its waits: while it is kept at a hold,
// neither the wait's end nor a key or a request wakes it; they are taken in when it goes on.
const wait = page.wait;
page.wait = (ms, wakeUp) => wait(ms, () => {
  if (keptAtHold) keptWake = wakeUp;
  else wakeUp();
});

function goOn() {
  keptAtHold = false;
  state.held = null;
  const wakeUp = keptWake;
  keptWake = null;
  if (wakeUp) wakeUp();
}

watch('paint', () => {
  if (state.firstPictureMs === null) state.firstPictureMs = performance.now();
});
watch('tone', (sounded, hz, ticks) => {
  state.tones.push({hz, ticks, sounded});
});
watch('started', (_, timeOfDayCs) => {
  state.startClockCs = timeOfDayCs;
  state.starts += 1;
  state.ended = null;
  state.paused = false;
  state.held = null;
  state.replay = null;
  state.longJumpShown = false;
  holdsReached = 0;
  keptAtHold = false;
});
// What is painted on an OffscreenCanvas (where the page has one) reaches the canvas on the
// page with the browser's next frame, not at once: a hold or the end is reported once the
// picture shows there.
const offscreen = Boolean(document.getElementById('screen').transferControlToOffscreen);

function whenShown(report) {
  if (offscreen) requestAnimationFrame(() => requestAnimationFrame(report));
  else report();
}

watch('ended', (_, status) => {
  const start = state.starts;
  whenShown(() => {
    if (start === state.starts) state.ended = {status};
  });
});
watch('requests', (asked, passes) => {
  state.passes = passes;
});
// A tape's hold is shown as a Pause, its picture painted first.
watch('paused', (_, paused) => {
  state.paused = paused;
  if (!paused || !state.replaying) return;
  const hold = ++holdsReached;
  const start = state.starts;
  keptAtHold = true;
  whenShown(() => {
    if (start === state.starts && hold === holdsReached && keptAtHold) state.held = {hold};
  });
});
watch('replaying', (_, replaying) => {
  state.replaying = replaying;
});
watch('replayStatus', (_, status) => {
  state.replay = status;
  if (status.longJump) state.longJumpShown = true;
});
watch('tape', (_, text, notReadBack, packed) => {
  state.tape = text;
  state.packedTape = packed;
});
watch('gifStart', () => {
  state.recording = true;
});
for (const name of ['gifFinish', 'gifAbandon']) {
  watch(name, () => {
    state.recording = false;
  });
}

window.trelunax = {state, goOn, queuedEvents};
