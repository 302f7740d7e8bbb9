// The on-screen keys and the typing field, for a touch screen. Each on-screen key hands on
// what the same key of a PC keyboard gives; the typing field hands on each character typed
// into it (a phone's keyboard, Czech letters included) as a key that types it.
import {keyPressed, keyReleased} from './keys.js';
import {wakeAudio} from './sound.js';

// The keyboard's code of an on-screen key, where it is not the key's own name.
const codes = {'-': 'Minus', '+': 'NumpadAdd'};
// Keys a phone's keyboard may give without a code of their own.
const namedKeys = ['Enter', 'Backspace'];

function press(code, key) {
  const event = {code, key, shiftKey: false, ctrlKey: false, altKey: false, repeat: false};
  keyPressed(event);
  keyReleased(event);
}

function handOnTyped(field) {
  for (const character of field.value) press('', character);
  field.value = '';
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
}
