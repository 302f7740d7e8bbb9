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

// The picture lives in the program's memory; the canvas takes the changed areas from one
// image over all of it. When the memory grows (a long run kept, a long tape read) it is a new
// buffer, the old one detached: the image is then made afresh over the new one.
let frame = null;

function frameImage(heap, pixels) {
  if (!frame || frame.pixels !== pixels || frame.buffer !== heap.buffer) {
    const bytes = new Uint8ClampedArray(heap.buffer, pixels, screenWidth * maxLines * rgbaBytes);
    frame = {pixels, buffer: heap.buffer, image: new ImageData(bytes, screenWidth, maxLines)};
  }
  return frame.image;
}

export function paint(heap, pixels, firstLine, lineCount, firstX, width) {
  context.putImageData(frameImage(heap, pixels), 0, 0, firstX, firstLine, width, lineCount);
}

// The picture at a whole scale (2: as the window saves it), each pixel a square, the help
// screen's lines repeated to fill the same 4:3 picture; at the screen's size ('screen'), the
// largest whole scale that fits the screen's own pixels, centred on black, as a wallpaper.
export function savedPicture(size, done) {
  const fourByThree = (scale) => ({width: savedWidth / 2 * scale, height: savedHeight / 2 * scale});
  let area = fourByThree(Number(size));
  let width = area.width;
  let height = area.height;
  if (size === 'screen') {
    const ratio = window.devicePixelRatio || 1;
    width = Math.round(screen.width * ratio);
    height = Math.round(screen.height * ratio);
    const one = fourByThree(1);
    area = fourByThree(Math.max(1, Math.min(Math.floor(width / one.width),
                                            Math.floor(height / one.height))));
    width = Math.max(width, area.width);
    height = Math.max(height, area.height);
  }
  const saved = document.createElement('canvas');
  saved.width = width;
  saved.height = height;
  const drawing = saved.getContext('2d');
  drawing.fillStyle = '#000';
  drawing.fillRect(0, 0, width, height);
  drawing.imageSmoothingEnabled = false;
  drawing.drawImage(picture, Math.floor((width - area.width) / 2),
                    Math.floor((height - area.height) / 2), area.width, area.height);
  saved.toBlob(done, 'image/png');
}
