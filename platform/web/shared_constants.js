// The values the page's JavaScript shares with the program's side of the page host, each
// defined there too (tests/platform/web/shared_constants_test.cpp holds them to agree).
// The picture: the modes' width and most lines, as RGBA bytes.
export const screenWidth = 640;
export const maxLines = 480;
// The lines of the text mode, the one of the screens where any key ends the program.
export const textModeLines = 350;
export const rgbaBytes = 4;
// The size the window saves its pictures at.
export const savedWidth = 1280;
export const savedHeight = 960;
// The program's font below its working folder.
export const fontFolder = 'fonty';
export const fontName = 'kamenic8.fon';
// How much of its font the program reads, and the failure's number for a file not there.
export const fontBytesRead = 4096;
export const fileNotFound = 53;
// The kinds of event queued for the program, and the modifier bits of a key event.
export const keyDown = 1;
export const keyUp = 2;
export const focusLost = 3;
export const shiftHeld = 1;
export const ctrlHeld = 2;
export const altHeld = 4;
export const altGraphHeld = 8;
// The largest tape any host reads: a larger one is refused before it is read whole.
export const largestScriptBytes = 67108864;
// The replay's commands, as the program numbers them, and the speed that stands for as fast
// as it goes.
export const replayPauseOrGoOn = 0;
export const replayFaster = 1;
export const replaySlower = 2;
export const replayToEnd = 3;
export const replayHandOver = 4;
export const fastestSpeed = 0;
export const replaySpeedSteps = 8;
