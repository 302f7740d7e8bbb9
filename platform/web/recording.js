// A recording being encoded as a GIF, with omggif's GifWriter (loaded before the page).
/* global GifWriter */
// Sixteen colours and one for transparency, as the native recordings have.
const gifTableSize = 32;
const gifFirstRoom = 1 << 20;
// A frame takes at most this much: LZW codes of up to 12 bits a pixel, in blocks of 255.
const gifRoomPerPixel = 2;
const gifRoomSlack = 1024;
const gifKeepFrames = 1;  // each frame stays under the next

let gif = null;  // the recording's writer while one is open

// The program's 16 colours as r, g, b bytes into a GIF colour table of 0xRRGGBB.
function gifTable(rgb) {
  const table = new Array(gifTableSize).fill(0);
  for (let c = 0; c * 3 < rgb.length; ++c)
    table[c] = (rgb[3 * c] << 16) | (rgb[3 * c + 1] << 8) | rgb[3 * c + 2];
  return table;
}

// The writer fills a buffer it is given: a larger one before it could run out.
function makeRoom(bytes) {
  const buffer = gif.getOutputBuffer();
  const used = gif.getOutputBufferPosition();
  if (used + bytes <= buffer.length) return;
  const larger = new Uint8Array(Math.max(buffer.length * 2, used + bytes));
  larger.set(buffer.subarray(0, used));
  gif.setOutputBuffer(larger);
}

export function startRecording(width, height, coloursRgb) {
  gif = new GifWriter(new Uint8Array(gifFirstRoom), width, height,
                      {palette: gifTable(coloursRgb), loop: 0});
}

export function addFrame(left, top, width, height, transparentIndex, ownRgb, pixels, delayCs) {
  makeRoom(width * height * gifRoomPerPixel + gifRoomSlack);
  gif.addFrame(left, top, width, height, pixels, {
    palette: ownRgb ? gifTable(ownRgb) : null,
    delay: delayCs,
    disposal: gifKeepFrames,
    transparent: transparentIndex >= 0 ? transparentIndex : null,
  });
}

// The GIF file's bytes; the recording is closed.
export function finishRecording() {
  makeRoom(1);
  const bytes = gif.getOutputBuffer().slice(0, gif.end());
  gif = null;
  return bytes;
}

export function abandonRecording() {
  gif = null;
}
