// The page's side of the browser host: the canvas, the keyboard, the tone, the font in the
// program's working folder, full screen, saving the picture and encoding a recording (with
// omggif's GifWriter, loaded before this). The program calls in
// through Module.page (page_library.js); window.trelunax is the page's state for whoever
// watches it, tests included.
'use strict';
(function () {
  const screenWidth = 640;
  const maxLines = 480;
  const rgbaBytes = 4;
  const savedWidth = 1280;  // the size the window saves its pictures at
  const savedHeight = 960;
  const workingFolder = '/trelunax';
  const fontFolder = 'fonty';
  const fontName = 'kamenic8.fon';
  const maxQueuedEvents = 256;
  const toneVolume = 0.1;
  const keyDown = 1, keyUp = 2, focusLost = 3;
  const shiftHeld = 1, ctrlHeld = 2, altHeld = 4;
  // Sixteen colours and one for transparency, as the native recordings have.
  const gifTableSize = 32;
  const gifFirstRoom = 1 << 20;
  // A frame takes at most this much: LZW codes of up to 12 bits a pixel, in blocks of 255.
  const gifRoomPerPixel = 2;
  const gifRoomSlack = 1024;
  const gifKeepFrames = 1;  // each frame stays under the next

  const canvas = document.getElementById('screen');
  // The picture is drawn through an OffscreenCanvas where the browser has one: its frames go
  // to the display compositor directly, where a plain canvas's each take a frame of the whole
  // page (its style, layout and compositing), which more than doubles the page's CPU while
  // the pattern grows.
  const picture = canvas.transferControlToOffscreen ? canvas.transferControlToOffscreen() : canvas;
  const context = picture.getContext('2d');
  const stage = document.getElementById('stage');
  const endedBox = document.getElementById('ended');
  const recordButton = document.getElementById('record');

  const state = {
    tones: [],              // every tone asked for: {hz, ticks, sounded}
    passes: 0,              // growth steps so far, as of the last look
    machineUs: 0,
    startClockCs: null,     // the program's clock at its start, hundredths since midnight
    starts: 0,
    ended: null,            // {status} once the program has ended
    held: null,             // {passes, machineUs} while held for a test
    firstPictureMs: null,   // page time of the first picture painted
    recording: false,
    recorded: null,         // {name, bytes} of the last recording downloaded
  };

  const events = [];
  let restartAsked = false;
  let recordAsked = false;
  let gif = null;  // the recording's omggif writer while one is open
  const hold = {pass: -1, timeUs: -1};
  // Counts the holds asked and let go, so that a hold let go is not reported late.
  let holdsAsked = 0;
  let audio = null;
  let toneEndS = 0;
  let voices = [];

  // A test may ask to hold at a growth step count or a machine time from the very start:
  // ?hold=pass:4 or ?hold=time:0.5
  const holdAsked = new URLSearchParams(location.search).get('hold');
  if (holdAsked) setHold(holdAsked);

  function setHold(holdPoint) {
    ++holdsAsked;
    const [kind, value] = holdPoint.split(':');
    hold.pass = kind === 'pass' ? Number(value) : -1;
    hold.timeUs = kind === 'time' ? Number(value) * 1e6 : -1;
    state.held = null;
  }

  // The font the page ships is fetched while the program itself loads.
  const shippedFont = fetch(fontFolder + '/' + fontName)
    .then((response) => (response.ok ? response.arrayBuffer() : null))
    .catch(() => null);

  function fontPath() {
    return workingFolder + '/' + fontFolder + '/' + fontName;
  }

  function putFont(bytes) {
    Module.FS.writeFile(fontPath(), new Uint8Array(bytes));
  }

  function typedCharacter(event) {
    const characters = Array.from(event.key);
    return characters.length === 1 ? characters[0].codePointAt(0) : 0;
  }

  function modifiers(event) {
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    return (event.shiftKey ? shiftHeld : 0) | (event.ctrlKey && !altGraph ? ctrlHeld : 0) |
           (event.altKey && !altGraph ? altHeld : 0);
  }

  // The program waiting for a key or a request, to be woken when one comes.
  let wakeProgram = null;

  function wake() {
    if (wakeProgram) wakeProgram();
  }

  function queue(event) {
    if (events.length < maxQueuedEvents) events.push(event);
    wake();
  }

  function askRestart() {
    restartAsked = true;
    wake();
  }

  function askRecord() {
    recordAsked = true;
    wake();
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
  }

  // Browsers start sound only after a gesture: the first key is one.
  function wakeAudio() {
    if (!audio && window.AudioContext) audio = new AudioContext();
    if (audio && audio.state === 'suspended') audio.resume();
  }

  function pageKey(event) {
    return event.code === 'F11' ||
           (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter'));
  }

  // Keys the browser keeps for itself: reloading and its tools.
  function browserKey(event) {
    return event.code === 'F5' || event.code === 'F12' || event.metaKey ||
           (event.ctrlKey && event.shiftKey && event.code === 'KeyI');
  }

  window.addEventListener('keydown', (event) => {
    if (browserKey(event)) return;
    event.preventDefault();
    wakeAudio();
    if (pageKey(event)) {
      if (!event.repeat) toggleFullscreen();
      return;
    }
    queue({kind: keyDown, code: event.code, character: typedCharacter(event),
           modifiers: modifiers(event)});
  });
  window.addEventListener('keyup', (event) => {
    if (browserKey(event)) return;
    event.preventDefault();
    queue({kind: keyUp, code: event.code, character: 0, modifiers: modifiers(event)});
  });
  window.addEventListener('blur', () => queue({kind: focusLost, code: '', character: 0,
                                                modifiers: 0}));

  // The program starts again with the file as its font. One the browser cannot read (a
  // folder, or a file gone since) leaves no font, as an unreadable file does in the window.
  function loadFontFile(file) {
    file.arrayBuffer()
      .then((bytes) => putFont(bytes), () => {
        if (Module.FS.analyzePath(fontPath()).exists) Module.FS.unlink(fontPath());
      })
      .then(askRestart);
  }

  document.getElementById('font').addEventListener('change', (event) => {
    if (event.target.files.length > 0) loadFontFile(event.target.files[0]);
    event.target.blur();
  });
  stage.addEventListener('dragover', (event) => {
    event.preventDefault();
    stage.classList.add('dropping');
  });
  stage.addEventListener('dragleave', () => stage.classList.remove('dropping'));
  stage.addEventListener('drop', (event) => {
    event.preventDefault();
    stage.classList.remove('dropping');
    const files = event.dataTransfer ? event.dataTransfer.files : [];
    if (files.length > 0) loadFontFile(files[0]);
  });

  function savedName(extension) {
    const now = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return 'trelunax-' + now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) +
           '-' + two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds()) + extension;
  }

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  // The program's 16 colours as r, g, b bytes into a GIF colour table of 0xRRGGBB.
  function gifTable(rgb) {
    const table = new Array(gifTableSize).fill(0);
    for (let c = 0; c * 3 < rgb.length; ++c)
      table[c] = (rgb[3 * c] << 16) | (rgb[3 * c + 1] << 8) | rgb[3 * c + 2];
    return table;
  }

  // The writer fills a buffer it is given: a larger one before it could run out.
  function gifMakeRoom(bytes) {
    const buffer = gif.getOutputBuffer();
    const used = gif.getOutputBufferPosition();
    if (used + bytes <= buffer.length) return;
    const larger = new Uint8Array(Math.max(buffer.length * 2, used + bytes));
    larger.set(buffer.subarray(0, used));
    gif.setOutputBuffer(larger);
  }

  function showRecording(recording) {
    state.recording = recording;
    recordButton.textContent = recording ? 'Stop recording' : 'Record GIF';
    recordButton.classList.toggle('recording', recording);
  }

  function savePicture() {
    const saved = document.createElement('canvas');
    saved.width = savedWidth;
    saved.height = savedHeight;
    const drawing = saved.getContext('2d');
    drawing.imageSmoothingEnabled = false;
    drawing.drawImage(picture, 0, 0, savedWidth, savedHeight);
    saved.toBlob((blob) => download(blob, savedName('.png')), 'image/png');
  }

  for (const [id, action] of [['fullscreen', toggleFullscreen], ['save', savePicture],
                              ['restart', askRestart], ['record', askRecord]]) {
    document.getElementById(id).addEventListener('click', (event) => {
      action();
      event.target.blur();
    });
  }

  // The picture lives in the program's memory, which never moves (it does not grow); the
  // canvas takes the changed areas from one image over all of it.
  let frame = null;

  function frameImage(pixels) {
    if (!frame || frame.pixels !== pixels) {
      const bytes = new Uint8ClampedArray(Module.HEAPU8.buffer, pixels,
                                          screenWidth * maxLines * rgbaBytes);
      frame = {pixels, image: new ImageData(bytes, screenWidth, maxLines)};
    }
    return frame.image;
  }

  // What is painted on an OffscreenCanvas reaches the canvas on the page with the browser's
  // next frame, not at once: a hold or the end is reported once the picture shows there.
  function whenShown(report) {
    if (picture === canvas) report();
    else requestAnimationFrame(() => requestAnimationFrame(report));
  }

  function silence() {
    for (const voice of voices) voice.stop();
    voices = [];
    toneEndS = 0;
  }

  window.Module = {
    preRun: [() => {
      Module.FS.mkdirTree(workingFolder + '/' + fontFolder);
      Module.FS.chdir(workingFolder);
      Module.addRunDependency('font');
      shippedFont.then((bytes) => {
        if (bytes) putFont(bytes);
        Module.removeRunDependency('font');
      });
    }],
    page: {
      takeEvent: () => events.shift(),
      setMode(height) {
        if (height > 0 && picture.height !== height) picture.height = height;
      },
      // The program paints when it gives the page its thread, once a display refresh at
      // most; the browser shows the canvas at its next refresh. Painting then and there,
      // rather than from an animation frame of its own, costs the browser no task more.
      paint(pixels, firstLine, lineCount, firstX, width) {
        context.putImageData(frameImage(pixels), 0, 0, firstX, firstLine, width, lineCount);
        if (state.firstPictureMs === null) state.firstPictureMs = performance.now();
      },
      // Tones follow one another in the order asked, as the PC's speaker plays them.
      tone(hz, ticks, seconds) {
        const sounded = Boolean(audio && audio.state === 'running');
        state.tones.push({hz, ticks, sounded});
        if (!sounded) return;
        const oscillator = audio.createOscillator();
        oscillator.type = 'square';
        oscillator.frequency.value = hz;
        const gain = audio.createGain();
        gain.gain.value = toneVolume;
        oscillator.connect(gain).connect(audio.destination);
        const startS = Math.max(audio.currentTime, toneEndS);
        toneEndS = startS + seconds;
        oscillator.start(startS);
        oscillator.stop(toneEndS);
        voices.push(oscillator);
        oscillator.onended = () => { voices = voices.filter((v) => v !== oscillator); };
      },
      silence,
      started(timeOfDayCs) {
        state.startClockCs = timeOfDayCs;
        state.starts += 1;
        state.ended = null;
        // A hold the run before reached is not this run's.
        ++holdsAsked;
        state.held = null;
        endedBox.hidden = true;
      },
      ended(status) {
        endedBox.hidden = false;
        const start = state.starts;
        whenShown(() => {
          if (start === state.starts) state.ended = {status};
        });
      },
      requests(passes, machineUs) {
        state.passes = passes;
        state.machineUs = machineUs;
        const restart = restartAsked;
        const record = recordAsked;
        restartAsked = recordAsked = false;
        return {restart, record, holdPass: hold.pass, holdTimeUs: hold.timeUs};
      },
      wait(ms, wakeUp) {
        const timer = setTimeout(() => wakeProgram(), ms);
        wakeProgram = () => {
          wakeProgram = null;
          clearTimeout(timer);
          wakeUp();
        };
      },
      held(passes, machineUs) {
        const asked = holdsAsked;
        whenShown(() => {
          if (asked === holdsAsked) state.held = {passes, machineUs};
        });
      },
      gifStart(width, height, coloursRgb) {
        gif = new GifWriter(new Uint8Array(gifFirstRoom), width, height,
                            {palette: gifTable(coloursRgb), loop: 0});
        showRecording(true);
      },
      gifAdd(left, top, width, height, transparentIndex, ownRgb, pixels, delayCs) {
        gifMakeRoom(width * height * gifRoomPerPixel + gifRoomSlack);
        gif.addFrame(left, top, width, height, pixels, {
          palette: ownRgb ? gifTable(ownRgb) : null,
          delay: delayCs,
          disposal: gifKeepFrames,
          transparent: transparentIndex >= 0 ? transparentIndex : null,
        });
      },
      gifFinish() {
        gifMakeRoom(1);
        const bytes = gif.getOutputBuffer().slice(0, gif.end());
        const name = savedName('.gif');
        gif = null;
        showRecording(false);
        state.recorded = {name, bytes: bytes.length};
        download(new Blob([bytes], {type: 'image/gif'}), name);
        return name;
      },
      gifAbandon() {
        gif = null;
        showRecording(false);
      },
    },
  };

  window.trelunax = {
    state,
    holdAt: setHold,
    resume() {
      ++holdsAsked;
      hold.pass = hold.timeUs = -1;
      state.held = null;
    },
    restart: askRestart,
    record: askRecord,
    queuedEvents: () => events.length,
  };
})();
