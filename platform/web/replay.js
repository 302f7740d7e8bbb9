// The replay's controls on the page, shown while a tape plays: pause and go on, slower and
// faster, as fast as it goes, to the end, take over here, and a slider to go to a moment.
// They steer the replay as the keys do (Space, the arrows, End, Esc): the program's own
// player takes each command at its next look at the page.
import {fastestSpeed, replayFaster, replayHandOver, replayPauseOrGoOn, replaySlower,
        replaySpeedSteps, replayToEnd} from './shared_constants.js';
import {wake} from './program_link.js';
import {word} from './messages.js';

const bar = document.getElementById('replay');
const pauseButton = document.getElementById('replay-pause');
const slider = document.getElementById('replay-position');
const timeLabel = document.getElementById('replay-time');
const progress = document.getElementById('replay-progress');

const commands = [];
let seekS = -1;
// The slider is the visitor's while they drag it.
let dragging = false;

export function askReplayCommand(...asked) {
  commands.push(...asked);
  wake();
}

export function takeReplayCommand() {
  return commands.length > 0 ? commands.shift() : -1;
}

export function takeReplaySeek() {
  const at = seekS;
  seekS = -1;
  return at;
}

// A moment as a player shows it: 0:07, 12:34, 1:02:03.
export function timeText(seconds) {
  const whole = Math.max(0, Math.floor(seconds));
  const two = (n) => String(n).padStart(2, '0');
  const hours = Math.floor(whole / 3600);
  const minutes = Math.floor(whole / 60) % 60;
  return hours > 0 ? `${hours}:${two(minutes)}:${two(whole % 60)}`
                   : `${minutes}:${two(whole % 60)}`;
}

function speedText(speed) {
  return speed === fastestSpeed ? word('fastest') : `×${speed}`;
}

export function showReplayControls(shown) {
  bar.hidden = !shown;
  if (!shown) {
    commands.length = 0;
    seekS = -1;
    progress.hidden = true;
  }
}

export function replayStatus({positionS, lengthS, speed, paused, jump, jumpToS, longJump}) {
  if (bar.hidden) return;
  pauseButton.textContent = paused ? '▶' : '⏸';
  pauseButton.title = word(paused ? 'replayGoOn' : 'replayPause');
  slider.max = String(lengthS);
  if (!dragging) slider.value = String(positionS);
  timeLabel.textContent = `${timeText(positionS)} / ${timeText(lengthS)} ${speedText(speed)}`;
  // A long jump shows how far it has come.
  progress.hidden = !(jump !== 0 && longJump);
  if (!progress.hidden) {
    progress.max = Math.max(jumpToS, 1e-6);
    progress.value = positionS;
  }
}

export function listenToReplay() {
  const buttons = {
    'replay-pause': [replayPauseOrGoOn],
    'replay-slower': [replaySlower],
    'replay-faster': [replayFaster],
    // Up through every speed: the last is as fast as it goes, and no further.
    'replay-fastest': Array(replaySpeedSteps).fill(replayFaster),
    'replay-end': [replayToEnd],
    'replay-stop': [replayHandOver],
  };
  for (const [id, asked] of Object.entries(buttons)) {
    document.getElementById(id).addEventListener('click', (event) => {
      askReplayCommand(...asked);
      event.currentTarget.blur();
    });
  }
  slider.addEventListener('input', () => {
    dragging = true;
  });
  slider.addEventListener('change', () => {
    dragging = false;
    seekS = Number(slider.value);
    wake();
    slider.blur();
  });
}
