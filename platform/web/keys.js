// The keyboard: each key pressed or let go goes to the program as the browser names it,
// but for the keys the page and the browser keep for themselves.
import {altGraphHeld, altHeld, ctrlHeld, focusLost, keyDown, keyUp, shiftHeld}
  from './shared_constants.js';
import {queueEvent} from './program_link.js';
import {toggleFullscreen} from './controls.js';
import {wakeAudio} from './sound.js';

function typedCharacter(event) {
  const characters = Array.from(event.key);
  return characters.length === 1 ? characters[0].codePointAt(0) : 0;
}

function modifiers(event) {
  const altGraph = event.getModifierState && event.getModifierState('AltGraph');
  return (event.shiftKey ? shiftHeld : 0) | (event.ctrlKey && !altGraph ? ctrlHeld : 0) |
         (event.altKey && !altGraph ? altHeld : 0) | (altGraph ? altGraphHeld : 0);
}

function pageKey(event) {
  return event.code === 'F11' ||
         (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter'));
}

// Keys the browser keeps for itself: reloading and its tools.
function browserKey(event) {
  return event.code === 'F5' || event.code === 'F12' || event.metaKey ||
         (event.ctrlKey && event.shiftKey && event.code === 'KeyI');
}

export function listenToKeys() {
  window.addEventListener('keydown', (event) => {
    if (browserKey(event)) return;
    event.preventDefault();
    wakeAudio();
    if (pageKey(event)) {
      if (!event.repeat) toggleFullscreen();
      return;
    }
    queueEvent({kind: keyDown, code: event.code, character: typedCharacter(event),
                modifiers: modifiers(event)});
  });
  window.addEventListener('keyup', (event) => {
    if (browserKey(event)) return;
    event.preventDefault();
    queueEvent({kind: keyUp, code: event.code, character: 0, modifiers: modifiers(event)});
  });
  window.addEventListener('blur', () => queueEvent({kind: focusLost, code: '', character: 0,
                                                    modifiers: 0}));
}
