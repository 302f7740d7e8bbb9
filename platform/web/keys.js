// The keyboard: each key pressed or let go goes to the program as the browser names it,
// but for the keys the page and the browser keep for themselves.
import {altGraphHeld, altHeld, ctrlHeld, focusLost, keyDown, keyUp, shiftHeld}
  from './shared_constants.js';
import {queueEvent} from './program_link.js';
import {toggleFullscreen} from './controls.js';
import {wakeAudio} from './sound.js';

// What browsers give as the key code of a key an input method takes.
const composingKeyCode = 229;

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

// Keys the browser keeps for itself: reloading and its tools, and its paste (Ctrl+V,
// Shift+Insert), which the page then types into editor mode.
function browserKey(event) {
  return event.code === 'F5' || event.code === 'F12' || event.metaKey ||
         (event.ctrlKey && event.shiftKey && event.code === 'KeyI') || pasteKey(event);
}

function pasteKey(event) {
  return (event.ctrlKey && !event.altKey && event.code === 'KeyV') ||
         (event.shiftKey && !event.ctrlKey && event.code === 'Insert');
}

// A key pressed: on the keyboard, or given by the on-screen keys and the typing field,
// which hand on what the keyboard would (touch.js).
export function keyPressed(event) {
  wakeAudio();
  if (pageKey(event)) {
    if (!event.repeat) toggleFullscreen();
    return;
  }
  queueEvent({kind: keyDown, code: event.code, character: typedCharacter(event),
              modifiers: modifiers(event)});
}

export function keyReleased(event) {
  queueEvent({kind: keyUp, code: event.code, character: 0, modifiers: modifiers(event)});
}

// In the Share link's field, which has the focus once the link is made, Ctrl with a key is
// the browser's (Ctrl+C copies, Ctrl+A selects); other keys go on to the program, so that the
// run goes on as before.
function inLinkField(event) {
  return event.ctrlKey && event.target instanceof Element && event.target.id === 'shared';
}

// A key that composes a character (a phone's keyboard, an input method) is the typing
// field's, which hands on the characters it makes.
function composing(event) {
  return event.isComposing || event.keyCode === composingKeyCode;
}

export function listenToKeys() {
  window.addEventListener('keydown', (event) => {
    if (browserKey(event) || composing(event) || inLinkField(event)) return;
    event.preventDefault();
    keyPressed(event);
  });
  window.addEventListener('keyup', (event) => {
    if (browserKey(event) || composing(event) || inLinkField(event)) return;
    event.preventDefault();
    keyReleased(event);
  });
  window.addEventListener('blur', () => queueEvent({kind: focusLost, code: '', character: 0,
                                                    modifiers: 0}));
}
