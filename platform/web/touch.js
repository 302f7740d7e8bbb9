// The on-screen keys and the typing field, for a touch screen. Each on-screen key hands on
// what the same key of a PC keyboard gives; the typing field hands on each character typed
// into it (a phone's keyboard, Czech letters included) as a key that types it; the code
// field hands on a code as Alt held while its digits are typed on the numeric keypad. On a
// screen where any key ends the program, a tap on the picture is a key.
import {keyPressed, keyReleased} from './keys.js';
import {wakeAudio} from './sound.js';

// The keyboard's code of an on-screen key, where it is not the key's own name.
const codes = {'-': 'Minus', '+': 'NumpadAdd'};
// Keys a phone's keyboard may give without a code of their own.
const namedKeys = ['Enter', 'Backspace'];
const altCode = 'AltLeft';
const keypadDigitCode = 'Numpad';
// The key a tap on the picture stands for.
const tapCode = 'Space';

let tapIsKey = false;

function press(code, key, altKey = false) {
  const event = {code, key, shiftKey: false, ctrlKey: false, altKey, repeat: false};
  keyPressed(event);
  keyReleased(event);
}

function handOnTyped(field) {
  for (const character of field.value) press('', character);
  field.value = '';
}

function typeCode(digits) {
  const alt = {code: altCode, key: 'Alt', shiftKey: false, ctrlKey: false, altKey: true,
               repeat: false};
  keyPressed(alt);
  for (const digit of digits) press(keypadDigitCode + digit, digit, true);
  keyReleased({...alt, altKey: false});
}

// The code field's digits are its own until it is done with (Enter, or the focus gone):
// then the code goes to the program, if it is one.
function listenToCodeField() {
  const field = document.getElementById('code');
  document.getElementById('code-key').addEventListener('click', () => {
    field.hidden = false;
    field.focus();
  });
  for (const kind of ['keydown', 'keyup']) {
    field.addEventListener(kind, (event) => {
      event.stopPropagation();
      if (kind === 'keydown' && event.key === 'Enter') {
        event.preventDefault();
        field.blur();
      }
    });
  }
  field.addEventListener('blur', () => {
    const digits = field.value;
    field.value = '';
    field.hidden = true;
    if (/^[0-9]+$/.test(digits)) typeCode(digits);
  });
}

// Whether the program shows a screen where any key ends it (the help screen, the failure
// report) and still runs.
export function showAnyKeyScreen(shown) {
  tapIsKey = shown;
}

export function listenToTouch() {
  for (const button of document.querySelectorAll('#touch button[data-key]')) {
    const key = button.dataset.key;
    // On the press, not the click, and without taking the focus, so the phone's keyboard
    // stays up while the keys beside it are tapped.
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      press(codes[key] || key, key);
    });
    // A touch lets the page start sound only once the finger is lifted.
    button.addEventListener('pointerup', wakeAudio);
  }
  const field = document.getElementById('typing');
  field.addEventListener('input', (event) => {
    if (!event.isComposing) handOnTyped(field);
  });
  field.addEventListener('compositionend', () => handOnTyped(field));
  field.addEventListener('keydown', (event) => {
    if (event.code === '' && namedKeys.includes(event.key)) {
      event.preventDefault();
      press(event.key, event.key);
    }
  });
  listenToCodeField();
  // A tap, not a click of the mouse: clicking the page to give it the keyboard ends nothing.
  document.getElementById('screen').addEventListener('pointerup', (event) => {
    if (tapIsKey && event.pointerType !== 'mouse') press(tapCode, ' ');
  });
}
