// The screen as text (Copy text, Save text) and text pasted into editor mode: the browser's
// paste (its keys, its menu on the picture, a phone's long press in the typing field) goes to
// the program, which types it key by key.
import {askPaste, askText} from './program_link.js';
import {download, savedName} from './files.js';
import {forget, tell} from './messages.js';

// What each text the program gives is for, oldest first.
const textWanted = [];

// The screen's text, once the program gives it.
function textToCome() {
  const text = new Promise((resolve) => textWanted.push(resolve));
  askText();
  return text;
}

// The text goes to the clipboard from within the click, as a promise of what the program will
// give: Safari takes a copy only then, and the others take it so too. Where the clipboard
// cannot be written at all (a page not served securely has none), the page says so.
function copiedToClipboard(text) {
  const clipboard = navigator.clipboard;
  if (!clipboard) return Promise.reject(new Error('no clipboard'));
  if (window.ClipboardItem && clipboard.write) {
    const plain = text.then((got) => new Blob([got], {type: 'text/plain'}));
    return clipboard.write([new ClipboardItem({'text/plain': plain})]);
  }
  return text.then((got) => clipboard.writeText(got));
}

export function copyText() {
  copiedToClipboard(textToCome()).then(() => tell('textCopied'), () => tell('notCopied'));
}

export function saveText() {
  textToCome().then((text) => download(new Blob([text], {type: 'text/plain;charset=utf-8'}),
                                       savedName('.txt')));
}

export function screenText(text) {
  const given = textWanted.shift();
  if (given) given(text);
}

// live::PasteStart's numbers.
const pasteStarts = ['pasting', 'pasteOutsideEditor', 'pasteWhileReplaying', 'pasteEmpty'];

export function pasteNews(start, keys, leftOut, named) {
  forget('pasting', 'pasteOutsideEditor', 'pasteWhileReplaying', 'pasteEmpty', 'pasted',
         'pasteStopped', 'pasteLeftOut');
  tell(pasteStarts[start], keys);
  if (leftOut > 0) tell('pasteLeftOut', leftOut, named);
}

export function pasteEnded(typed, left) {
  forget('pasting');
  if (left > 0) tell('pasteStopped', left);
  else tell('pasted', typed);
}

const rightButton = 2;

// A right press on the picture puts the paste target, a field no one sees, under the pointer
// and gives it the focus, so that the menu the browser opens there is a text field's, with
// Paste in it (a canvas's menu has none). It goes once it has taken a paste, or at the next
// press of another button or a key.
function offerPasteTarget(stage, target) {
  const withdraw = () => {
    if (target.hidden) return;
    target.hidden = true;
    target.value = '';
    if (document.activeElement === target) target.blur();
  };
  stage.addEventListener('mousedown', (event) => {
    if (event.button !== rightButton) return;
    // Else the press would take the focus back to the page.
    event.preventDefault();
    const box = stage.getBoundingClientRect();
    target.style.left = `${event.clientX - box.left}px`;
    target.style.top = `${event.clientY - box.top}px`;
    target.hidden = false;
    target.focus({preventScroll: true});
  });
  document.addEventListener('mousedown', (event) => {
    if (event.button !== rightButton) withdraw();
  }, true);
  window.addEventListener('keydown', withdraw, true);
  target.addEventListener('paste', () => setTimeout(withdraw));
}

// A paste anywhere on the page is typed into editor mode, but one into the code field, which
// takes digits of its own.
export function listenForPastes() {
  const codeField = document.getElementById('code');
  document.addEventListener('paste', (event) => {
    if (event.target === codeField) return;
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    event.preventDefault();
    askPaste(text);
  });
  offerPasteTarget(document.getElementById('stage'), document.getElementById('paste-target'));
}
