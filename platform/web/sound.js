// The PC speaker's tones, as square waves one after another. The browser's audio runs only
// while a tone sounds: it is suspended 200 ms after the last one ends, as the window closes
// its audio device, since a running audio graph costs the browser its CPU all the while.
import {forget, tell} from './messages.js';

const toneVolume = 0.1;
const restAfterMs = 200;
const msPerS = 1000;

let audio = null;
let toneEndS = 0;
let voices = [];
let restTimer = null;

// Suspends the audio once the tones asked for have ended and restAfterMs more have passed.
function restWhenQuiet() {
  clearTimeout(restTimer);
  const untilEndMs = Math.max(0, toneEndS - audio.currentTime) * msPerS;
  restTimer = setTimeout(() => {
    if (audio.currentTime < toneEndS) restWhenQuiet();
    else audio.suspend();
  }, untilEndMs + restAfterMs);
}

// Whether the visitor has pressed a key or tapped yet, where the browser says.
function mayStartSound() {
  return !navigator.userActivation || navigator.userActivation.hasBeenActive;
}

// Browsers start sound only after a gesture: the first key or tap is one. The audio made
// then rests until a tone comes.
export function wakeAudio() {
  if (!window.AudioContext) return;
  if (mayStartSound()) forget('soundWaits');
  if (audio) return;
  audio = new AudioContext();
  restWhenQuiet();
}

// Tones follow one another in the order asked, as the PC's speaker plays them. Returns
// whether the tone sounds (the browser may not have let sound start yet).
export function tone(hz, seconds) {
  if (!audio || !mayStartSound()) {
    tell('soundWaits');
    return false;
  }
  if (audio.state === 'suspended') audio.resume();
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
  restWhenQuiet();
  return true;
}

export function silence() {
  for (const voice of voices) voice.stop();
  voices = [];
  if (!audio) return;
  toneEndS = audio.currentTime;
  restWhenQuiet();
}

