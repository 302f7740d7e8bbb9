// The PC speaker's tones, as square waves one after another. The browser's audio is open
// only while tones sound: it is closed 200 ms after the last one ends, as the window closes
// its audio device, since open audio costs the browser CPU all the while, even suspended.
import {forget, tell} from './messages.js';

const toneVolume = 0.1;
const closeAfterMs = 200;
const msPerS = 1000;

let audio = null;
let toneEndS = 0;
let voices = [];
let closeTimer = null;

// Closes the audio once the tones asked for have ended and closeAfterMs more have passed.
function closeWhenQuiet() {
  clearTimeout(closeTimer);
  const untilEndMs = Math.max(0, toneEndS - audio.currentTime) * msPerS;
  closeTimer = setTimeout(() => {
    if (audio.currentTime < toneEndS) {
      closeWhenQuiet();
    } else {
      audio.close();
      audio = null;
    }
  }, untilEndMs + closeAfterMs);
}

// Browsers let a page sound only once its visitor has pressed a key or tapped; where the
// browser does not say, the page takes it that it may.
function mayStartSound() {
  return !navigator.userActivation || navigator.userActivation.hasBeenActive;
}

// A key or a tap: from now on tones may sound.
export function wakeAudio() {
  if (mayStartSound()) forget('soundWaits');
}

// Tones follow one another in the order asked, as the PC's speaker plays them. Returns
// whether the tone sounds (the browser may not have let sound start yet).
export function tone(hz, seconds) {
  if (!window.AudioContext || !mayStartSound()) {
    tell('soundWaits');
    return false;
  }
  if (!audio) {
    audio = new AudioContext();
    toneEndS = 0;
  }
  const oscillator = audio.createOscillator();
  oscillator.type = 'square';
  oscillator.frequency.value = hz;
  const gain = audio.createGain();
  gain.gain.value = toneVolume;
  oscillator.connect(gain).connect(audio.destination);
  const startS = Math.max(audio.currentTime, toneEndS);
  toneEndS = startS + seconds;
  oscillator.start(startS);
  oscillator.stop(toneEndS);
  voices.push(oscillator);
  oscillator.onended = () => { voices = voices.filter((v) => v !== oscillator); };
  closeWhenQuiet();
  return true;
}

export function silence() {
  for (const voice of voices) voice.stop();
  voices = [];
  if (!audio) return;
  toneEndS = audio.currentTime;
  closeWhenQuiet();
}

