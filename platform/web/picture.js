// The canvas the program paints, and saving what it shows.
const screenWidth = 640;
const maxLines = 480;
const rgbaBytes = 4;
const savedWidth = 1280;  // the size the window saves its pictures at
const savedHeight = 960;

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

// What is painted on an OffscreenCanvas reaches the canvas on the page with the browser's
// next frame, not at once: a hold or the end is reported once the picture shows there.
export function whenShown(report) {
  if (picture === canvas) report();
  else requestAnimationFrame(() => requestAnimationFrame(report));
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
