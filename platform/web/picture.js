// The canvas the program paints, and saving what it shows.
import {maxLines, rgbaBytes, savedHeight, savedWidth, screenWidth} from './shared_constants.js';

const canvas = document.getElementById('screen');
// The picture is drawn through an OffscreenCanvas where the browser has one: its frames go
// to the display compositor directly, where a plain canvas's each take a frame of the whole
// page (its style, layout and compositing), which more than doubles the page's CPU while
// the pattern grows.
const picture = canvas.transferControlToOffscreen ? canvas.transferControlToOffscreen() : canvas;
const context = picture.getContext('2d');

export function setMode(height) {
  if (height > 0 && picture.height !== height) picture.height = height;
}

// The picture lives in the program's memory, which never moves (it does not grow); the
// canvas takes the changed areas from one image over all of it.
let frame = null;

function frameImage(heap, pixels) {
  if (!frame || frame.pixels !== pixels) {
    const bytes = new Uint8ClampedArray(heap.buffer, pixels, screenWidth * maxLines * rgbaBytes);
    frame = {pixels, image: new ImageData(bytes, screenWidth, maxLines)};
  }
  return frame.image;
}

export function paint(heap, pixels, firstLine, lineCount, firstX, width) {
  context.putImageData(frameImage(heap, pixels), 0, 0, firstX, firstLine, width, lineCount);
}

// The picture as the window saves it: twice the size, each pixel a square.
export function savedPicture(done) {
  const saved = document.createElement('canvas');
  saved.width = savedWidth;
  saved.height = savedHeight;
  const drawing = saved.getContext('2d');
  drawing.imageSmoothingEnabled = false;
  drawing.drawImage(picture, 0, 0, savedWidth, savedHeight);
  saved.toBlob(done, 'image/png');
}
