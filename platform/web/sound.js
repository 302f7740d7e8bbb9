// The PC speaker's tones, as square waves one after another.
const toneVolume = 0.1;

let audio = null;
let toneEndS = 0;
let voices = [];

// Browsers start sound only after a gesture: the first key is one.
export function wakeAudio() {
  if (!audio && window.AudioContext) audio = new AudioContext();
  if (audio && audio.state === 'suspended') audio.resume();
}

// Tones follow one another in the order asked, as the PC's speaker plays them. Returns
// whether the tone sounds (the browser may not have let sound start yet).
export function tone(hz, seconds) {
  if (!audio || audio.state !== 'running') return false;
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
  return true;
}

export function silence() {
  for (const voice of voices) voice.stop();
  voices = [];
  toneEndS = 0;
}
