// The page's side of the browser host. The program calls in through Module.page
// (page_library.js), which hands each call to the module of its concern.
import {abandonRecording, addFrame, finishRecording, startRecording} from './recording.js';
import {download, fontFailed, fontShort, forgetFontMessages, listenForFonts, prepareFolder,
        savedName} from './files.js';
import {listenToControls, showEnded, showPaused, showRecording} from './controls.js';
import {paint, setMode} from './picture.js';
import {listenToMenu} from './menu.js';
import {silence, tone} from './sound.js';
import {listenForPastes, pasteEnded, pasteNews, screenText} from './clipboard.js';
import {pendingPaste, takeEvent, takePaste, takeRequests, waitFor} from './program_link.js';
import {listenToKeys} from './keys.js';
import {listenToTouch, showAnyKeyScreen} from './touch.js';
import {textModeLines} from './shared_constants.js';
import {forgetSharedLink, listenForTapes, pendingTape, prepareTape, replayOver, showReplaying,
        takeTape, tapeGiven, tapeRefused} from './tapes.js';
import {keepTape, listenForKeeping, runEnded, runStarted} from './kept_runs.js';
import {listenToReplay, replayStatus, showReplayControls, takeReplayCommand, takeReplaySeek}
  from './replay.js';

const module = {
  preRun: [() => prepareFolder(module), () => prepareTape(module)],
  page: {
    takeEvent,
    // The text mode holds only the screens where any key ends the program.
    setMode(height) {
      setMode(height);
      if (height > 0) showAnyKeyScreen(height === textModeLines);
    },
    // The program paints when it gives the page its thread, once a display refresh at
    // most; the browser shows the canvas at its next refresh. Painting then and there,
    // rather than from an animation frame of its own, costs the browser no task more.
    paint(pixels, firstLine, lineCount, firstX, width) {
      paint(module.HEAPU8, pixels, firstLine, lineCount, firstX, width);
    },
    // Whether the tone sounds.
    tone: (hz, ticks, seconds) => tone(hz, seconds),
    silence,
    started() {
      showEnded(false);
      showPaused(false);
      forgetFontMessages();
      // A link to the run before says nothing of this one.
      forgetSharedLink();
      runStarted();
    },
    fontFailed,
    fontShort,
    ended() {
      showAnyKeyScreen(false);
      showReplayControls(false);
      replayOver();
      runEnded();
      showEnded(true);
    },
    // Told how far the program has come (growth steps, machine time), for whoever watches
    // the page: the page itself needs only what it asks.
    requests: takeRequests,
    wait: waitFor,
    paused: showPaused,
    gifStart(width, height, coloursRgb) {
      startRecording(width, height, coloursRgb);
      showRecording(true);
    },
    gifAdd: addFrame,
    gifFinish() {
      const bytes = finishRecording();
      const name = savedName('.gif');
      showRecording(false);
      download(new Blob([bytes], {type: 'image/gif'}), name);
      return name;
    },
    gifAbandon() {
      abandonRecording();
      showRecording(false);
    },
    pendingTape,
    takeTape,
    tapeRefused,
    tape: tapeGiven,
    replaying(now) {
      showReplaying(now);
      showReplayControls(now);
    },
    replayStatus,
    keepTape,
    takeReplayCommand,
    takeReplaySeek,
    screenText,
    pendingPaste,
    takePaste,
    pasteNews,
    pasteEnded,
  },
};
window.Module = module;

listenToKeys();
listenToTouch();
listenForFonts(module);
listenToMenu();
listenToControls();
listenForTapes();
listenToReplay();
listenForKeeping();
listenForPastes();
