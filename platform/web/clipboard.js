// The screen as text (Copy text, Save text) and text pasted into editor mode: the browser's
// paste (its keys, its menu, a phone's long press in the typing field) goes to the program,
// which types it key by key.
import {askPaste, askText} from './program_link.js';
import {download, savedName} from './files.js';
import {forget, tell} from './messages.js';

// What each text the program gives is for, oldest first.
const textWanted = [];

export function copyText() {
  textWanted.push((text) => {
    const copied = navigator.clipboard && navigator.clipboard.writeText(text);
    if (!copied) {
      tell('notCopied');
      return;
    }
    copied.then(() => tell('textCopied'), () => tell('notCopied'));
  });
  askText();
}

export function saveText() {
  textWanted.push((text) => download(new Blob([text], {type: 'text/plain;charset=utf-8'}),
                                     savedName('.txt')));
  askText();
}

export function screenText(text) {
  const use = textWanted.shift();
  if (use) use(text);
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

export function listenForPastes() {
  document.addEventListener('paste', (event) => {
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    event.preventDefault();
    askPaste(text);
  });
}
