// What the page asks of the program between its service calls: the key events queued, a
// new start, a recording; and the program's wait, woken when one comes.
const maxQueuedEvents = 256;

const events = [];
const asked = {restart: false, record: false, tape: false, text: false, paste: false, keep: false};
// The text pasted last, until the program takes it.
let pasted = '';
// The program waiting for a key or a request, to be woken when one comes.
let wakeProgram = null;

// A key or a request came: the program takes it now. Nothing else wakes a program waiting
// with no end, so that it costs the browser nothing meanwhile.
export function wake() {
  if (wakeProgram) wakeProgram();
}

export function queueEvent(event) {
  if (events.length < maxQueuedEvents) events.push(event);
  wake();
}

export function takeEvent() {
  return events.shift();
}

export function queuedEvents() {
  return events.length;
}

// Listeners told of every new start the page asks for (a new run, not a seek's replay).
const restartListeners = [];
export function onRestartAsked(listener) {
  restartListeners.push(listener);
}

export function askRestart() {
  for (const listener of restartListeners) listener();
  asked.restart = true;
  wake();
}

export function askRecord() {
  asked.record = true;
  wake();
}

// The run so far as a tape, which the program gives back to Module.page.tape.
export function askTape() {
  asked.tape = true;
  wake();
}

// The run so far to keep in the browser's storage, which the program gives back to
// Module.page.keepTape.
export function askKeep() {
  asked.keep = true;
  wake();
}

// The screen as text, which the program gives back to Module.page.screenText.
export function askText() {
  asked.text = true;
  wake();
}

// Text to type into editor mode; a later paste replaces one not yet taken.
export function askPaste(text) {
  pasted = text;
  asked.paste = true;
  wake();
}

export function pendingPaste() {
  return pasted;
}

export function takePaste() {
  const text = pasted;
  pasted = '';
  return text;
}

// The requests made since the last look, each taken once.
export function takeRequests() {
  const taken = {...asked};
  asked.restart = asked.record = asked.tape = asked.text = asked.paste = asked.keep = false;
  return taken;
}

// Gives the browser the thread for up to ms (negative: with no end), less when a key or a
// request comes.
export function waitFor(ms, wakeUp) {
  const timer = ms < 0 ? null : setTimeout(() => wakeProgram(), ms);
  wakeProgram = () => {
    wakeProgram = null;
    clearTimeout(timer);
    wakeUp();
  };
}
