// The calls the page host makes into the page. Each hands on to the page's own object
// (Module.page, set up in page.js), so that the page keeps all its state in one place.
mergeInto(LibraryManager.library, {
  page_take_event: function (code, codeSize, info) {
    const event = Module.page.takeEvent();
    if (!event) return 0;
    stringToUTF8(event.code, code, codeSize);
    HEAP32[info >> 2] = event.character;
    HEAP32[(info >> 2) + 1] = event.modifiers;
    return event.kind;
  },
  page_set_mode: function (height) {
    Module.page.setMode(height);
  },
  page_paint: function (rgba, firstLine, lineCount, firstX, width) {
    Module.page.paint(rgba, firstLine, lineCount, firstX, width);
  },
  page_tone: function (frequencyHz, durationTicks, durationS) {
    Module.page.tone(frequencyHz, durationTicks, durationS);
  },
  page_silence: function () {
    Module.page.silence();
  },
  page_started: function (timeOfDayCs) {
    Module.page.started(timeOfDayCs);
  },
  page_ended: function (status) {
    Module.page.ended(status);
  },
  page_requests: function (passes, machineUs, asked) {
    const requests = Module.page.requests(passes, machineUs);
    HEAPF64[asked >> 3] = requests.restart ? 1 : 0;
    HEAPF64[(asked >> 3) + 1] = requests.record ? 1 : 0;
    HEAPF64[(asked >> 3) + 2] = requests.tape ? 1 : 0;
    HEAPF64[(asked >> 3) + 3] = requests.text ? 1 : 0;
    HEAPF64[(asked >> 3) + 4] = requests.paste ? 1 : 0;
    HEAPF64[(asked >> 3) + 5] = requests.keep ? 1 : 0;
  },
  // Gives the browser its thread back for up to ms (negative: with no end), less when a key
  // or a request comes.
  page_wait: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.wait(ms, wakeUp);
    });
  },
  page_paused: function (paused) {
    Module.page.paused(paused !== 0);
  },
  page_font_failed: function (failureNumber, reason) {
    Module.page.fontFailed(failureNumber, UTF8ToString(reason));
  },
  page_font_short: function (gotBytes, askedBytes) {
    Module.page.fontShort(gotBytes, askedBytes);
  },
  page_gif_start: function (width, height, coloursRgb, colourBytes) {
    Module.page.gifStart(width, height, HEAPU8.slice(coloursRgb, coloursRgb + colourBytes));
  },
  page_gif_add: function (left, top, width, height, transparentIndex, ownRgb, colourBytes, pixels,
                          delayCs) {
    Module.page.gifAdd(left, top, width, height, transparentIndex,
                       ownRgb ? HEAPU8.slice(ownRgb, ownRgb + colourBytes) : null,
                       HEAPU8.subarray(pixels, pixels + width * height), delayCs);
  },
  page_gif_finish: function (name, nameSize) {
    stringToUTF8(Module.page.gifFinish(), name, nameSize);
  },
  page_gif_abandon: function () {
    Module.page.gifAbandon();
  },
  page_tape_size: function () {
    const tape = Module.page.pendingTape();
    return tape === null ? -1 : lengthBytesUTF8(tape);
  },
  page_take_tape: function (into, size) {
    stringToUTF8(Module.page.takeTape(), into, size);
  },
  page_tape_refused: function (line, why) {
    Module.page.tapeRefused(line, UTF8ToString(why));
  },
  page_tape: function (text, notReadBack, packed) {
    Module.page.tape(UTF8ToString(text), notReadBack !== 0, UTF8ToString(packed));
  },
  page_keep_tape: function (text) {
    Module.page.keepTape(UTF8ToString(text));
  },
  page_replaying: function (replaying) {
    Module.page.replaying(replaying !== 0);
  },
  page_replay_status: function (positionS, lengthS, speed, paused, jump, jumpToS, longJump) {
    Module.page.replayStatus({positionS, lengthS, speed, paused: paused !== 0, jump, jumpToS,
                              longJump: longJump !== 0});
  },
  page_take_replay_command: function () {
    return Module.page.takeReplayCommand();
  },
  page_take_replay_seek: function () {
    return Module.page.takeReplaySeek();
  },
  page_screen_text: function (text) {
    Module.page.screenText(UTF8ToString(text));
  },
  page_paste_size: function () {
    return lengthBytesUTF8(Module.page.pendingPaste());
  },
  page_take_paste: function (into, size) {
    stringToUTF8(Module.page.takePaste(), into, size);
  },
  page_paste_news: function (start, keys, leftOut, named) {
    Module.page.pasteNews(start, keys, leftOut, UTF8ToString(named));
  },
  page_paste_ended: function (typed, left) {
    Module.page.pasteEnded(typed, left);
  },
});
