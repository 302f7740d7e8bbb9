// What the browser tests and the benchmark watch and steer on the page, added to it by their
// server only (page_session.js): the page's state as window.trelunax, and holds at a growth
// step count or a moment of machine time, from the start with ?hold=pass:4 or ?hold=time:0.5.
// It runs after the page's modules and before the program, and wraps the calls the program
// makes into the page (Module.page).
import {queuedEvents, wake} from './program_link.js';

const state = {
  tones: [],              // every tone asked for: {hz, ticks, sounded}
  passes: 0,              // growth steps so far, as of the last look
  startClockCs: null,     // the program's clock at its start, hundredths since midnight
  starts: 0,
  ended: null,            // {status} once the program has ended
  held: null,             // {passes, machineUs} while held
  firstPictureMs: null,   // page time of the first picture painted
  recording: false,
  paused: false,          // Pause holds the program
  replaying: false,       // a tape plays into the run, until its end
  tape: null,             // the text of the last tape the program gave the page
};

const hold = {pass: -1, timeUs: -1};
// Counts the holds asked and let go, so that a hold let go is not reported late.
let holdsAsked = 0;

function holdAt(holdPoint) {
  ++holdsAsked;
  const [kind, value] = holdPoint.split(':');
  hold.pass = kind === 'pass' ? Number(value) : -1;
  hold.timeUs = kind === 'time' ? Number(value) * 1e6 : -1;
  state.held = null;
  // A program waiting for a key with no end looks at the page only when woken.
  wake();
}

const holdAsked = new URLSearchParams(location.search).get('hold');
if (holdAsked) holdAt(holdAsked);

const page = window.Module.page;

// Each call goes to the page as before; `watch` sees its arguments and what it returned,
// and may return something in its place.
function watch(name, look) {
  const original = page[name];
  page[name] = (...args) => {
    const result = original(...args);
    const instead = look(result, ...args);
    return instead === undefined ? result : instead;
  };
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
  // A hold the run before reached is not this run's.
  ++holdsAsked;
  state.held = null;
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
  return {...asked, holdPass: hold.pass, holdTimeUs: hold.timeUs};
});
watch('held', (_, passes, machineUs) => {
  const asked = holdsAsked;
  whenShown(() => {
    if (asked === holdsAsked) state.held = {passes, machineUs};
  });
});
watch('paused', (_, paused) => {
  state.paused = paused;
});
watch('replaying', (_, replaying) => {
  state.replaying = replaying;
});
watch('tape', (_, text) => {
  state.tape = text;
});
watch('gifStart', () => {
  state.recording = true;
});
for (const name of ['gifFinish', 'gifAbandon']) {
  watch(name, () => {
    state.recording = false;
  });
}

window.trelunax = {
  state,
  holdAt,
  resume() {
    ++holdsAsked;
    hold.pass = hold.timeUs = -1;
    state.held = null;
    wake();
  },
  queuedEvents,
};
