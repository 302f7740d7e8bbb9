// The page's side of the browser host. The program calls in through Module.page
// (page_library.js), which hands each call to the module of its concern; window.trelunax is
// the page's state for whoever watches it, tests included.
import {abandonRecording, addFrame, finishRecording, startRecording} from './recording.js';
import {askRecord, askRestart, queuedEvents, takeEvent, takeRequests, waitFor}
  from './program_link.js';
import {download, listenForFonts, prepareFolder, savedName} from './files.js';
import {listenToControls, showEnded, showPaused, showRecording} from './controls.js';
import {paint, setMode, whenShown} from './picture.js';
import {silence, tone} from './sound.js';
import {listenToKeys} from './keys.js';

const state = {
  tones: [],              // every tone asked for: {hz, ticks, sounded}
  passes: 0,              // growth steps so far, as of the last look
  machineUs: 0,
  startClockCs: null,     // the program's clock at its start, hundredths since midnight
  starts: 0,
  ended: null,            // {status} once the program has ended
  held: null,             // {passes, machineUs} while held for a test
  firstPictureMs: null,   // page time of the first picture painted
  recording: false,
  paused: false,          // Pause holds the program
  recorded: null,         // {name, bytes} of the last recording downloaded
};

const hold = {pass: -1, timeUs: -1};
// Counts the holds asked and let go, so that a hold let go is not reported late.
let holdsAsked = 0;

function setHold(holdPoint) {
  ++holdsAsked;
  const [kind, value] = holdPoint.split(':');
  hold.pass = kind === 'pass' ? Number(value) : -1;
  hold.timeUs = kind === 'time' ? Number(value) * 1e6 : -1;
  state.held = null;
}

// A test may ask to hold at a growth step count or a machine time from the very start:
// ?hold=pass:4 or ?hold=time:0.5
const holdAsked = new URLSearchParams(location.search).get('hold');
if (holdAsked) setHold(holdAsked);

function recordingShown(recording) {
  state.recording = recording;
  showRecording(recording);
}

const module = {
  preRun: [() => prepareFolder(module)],
  page: {
    takeEvent,
    setMode,
    // The program paints when it gives the page its thread, once a display refresh at
    // most; the browser shows the canvas at its next refresh. Painting then and there,
    // rather than from an animation frame of its own, costs the browser no task more.
    paint(pixels, firstLine, lineCount, firstX, width) {
      paint(module.HEAPU8, pixels, firstLine, lineCount, firstX, width);
      if (state.firstPictureMs === null) state.firstPictureMs = performance.now();
    },
    tone(hz, ticks, seconds) {
      state.tones.push({hz, ticks, sounded: tone(hz, seconds)});
    },
    silence,
    started(timeOfDayCs) {
      state.startClockCs = timeOfDayCs;
      state.starts += 1;
      state.ended = null;
      // A hold the run before reached is not this run's.
      ++holdsAsked;
      state.held = null;
      showEnded(false);
      state.paused = false;
      showPaused(false);
    },
    ended(status) {
      showEnded(true);
      const start = state.starts;
      whenShown(() => {
        if (start === state.starts) state.ended = {status};
      });
    },
    requests(passes, machineUs) {
      state.passes = passes;
      state.machineUs = machineUs;
      const {restart, record} = takeRequests();
      return {restart, record, holdPass: hold.pass, holdTimeUs: hold.timeUs};
    },
    wait: waitFor,
    paused(paused) {
      state.paused = paused;
      showPaused(paused);
    },
    held(passes, machineUs) {
      const asked = holdsAsked;
      whenShown(() => {
        if (asked === holdsAsked) state.held = {passes, machineUs};
      });
    },
    gifStart(width, height, coloursRgb) {
      startRecording(width, height, coloursRgb);
      recordingShown(true);
    },
    gifAdd: addFrame,
    gifFinish() {
      const bytes = finishRecording();
      const name = savedName('.gif');
      recordingShown(false);
      state.recorded = {name, bytes: bytes.length};
      download(new Blob([bytes], {type: 'image/gif'}), name);
      return name;
    },
    gifAbandon() {
      abandonRecording();
      recordingShown(false);
    },
  },
};
window.Module = module;

listenToKeys();
listenForFonts(module);
listenToControls();

window.trelunax = {
  state,
  holdAt: setHold,
  resume() {
    ++holdsAsked;
    hold.pass = hold.timeUs = -1;
    state.held = null;
  },
  restart: askRestart,
  record: askRecord,
  queuedEvents,
};
