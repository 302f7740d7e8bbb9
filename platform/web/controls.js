// The page's own controls around the picture: full screen, saving, recording, a new start
// and the box that says the program has ended.
import {askRecord, askRestart} from './program_link.js';
import {copyText, saveText} from './clipboard.js';
import {download, savedName} from './files.js';
import {word} from './messages.js';
import {savedPicture} from './picture.js';

const stage = document.getElementById('stage');
const endedBox = document.getElementById('ended');
const recordButton = document.getElementById('record');
const pausedLabel = document.getElementById('paused');

export function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else if (stage.requestFullscreen) {
    stage.requestFullscreen().catch(() => {});
  }
}

const saveSize = document.getElementById('save-size');
saveSize.querySelector('[value="screen"]').textContent = word('screenSize');

function savePicture() {
  savedPicture(saveSize.value, (blob) => download(blob, savedName('.png')));
}

export function listenToControls() {
  for (const [id, action] of [['fullscreen', toggleFullscreen], ['save', savePicture],
                              ['restart', askRestart], ['record', askRecord],
                              ['copy-text', copyText], ['save-text', saveText]]) {
    document.getElementById(id).addEventListener('click', (event) => {
      action();
      event.target.blur();
    });
  }
}

// The button's own words, in both languages, while it does not record.
const recordWords = recordButton.innerHTML;

export function showRecording(recording) {
  if (recording) recordButton.textContent = word('stopRecording');
  else recordButton.innerHTML = recordWords;
  recordButton.classList.toggle('recording', recording);
}

// While Pause holds the program.
export function showPaused(paused) {
  pausedLabel.hidden = !paused;
}

export function showEnded(ended) {
  endedBox.hidden = !ended;
}
