// The page around the console: it draws the frames the module hands it,
// lays the picture out at 4:3, passes keys and clicks to the module, plays
// the speaker through Web Audio once a key or a click allows sound, and runs
// the buttons. What a key does, when a frame is due and what is drawn is the
// module's to decide; this only shows, sounds and reads.
"use strict";

var KavalunaPage = (function () {
  var canvas = document.getElementById("screen");
  var context = canvas.getContext("2d", { alpha: false });
  var image = null;          // the last frame the module handed over
  var drawPending = false;
  var module = null;         // the module's calls: input, audio, screenshot
  var waker = null;          // ends a wait of the program that input may end
  var audio = null;
  var muted = false;
  var INPUT_KEY_DOWN = 0, INPUT_KEY_UP = 1, INPUT_CLICK = 2;
  var KEPT = 1, FULLSCREEN = 2, MUTE = 3, WAKE = 16;

  // What tests and measurements read.
  var counters = { frames: 0, firstFrameAt: -1, keysKept: 0, keyToBufferMs: [], keyInBufferAt: [],
                   // The program looks for a key and finds none (it waits for one).
                   lookingForKey: false, looks: 0, waits: 0,
                   audioBuffers: 0, audibleBuffers: 0, ended: false, recordingsSaved: 0,
                   errors: [] };

  function element(id) { return document.getElementById(id); }

  // ---- The picture --------------------------------------------------------

  function draw() {
    drawPending = false;
    if (!image) return;
    context.putImageData(image, 0, 0);
    counters.frames++;
    if (counters.firstFrameAt < 0) counters.firstFrameAt = performance.now();
  }

  function present(rgba, width, height, border) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      layout();
    }
    if (!image || image.width !== width || image.height !== height) image = new ImageData(width, height);
    image.data.set(rgba);
    var colour = "#" + (border | 0x1000000).toString(16).slice(1);
    if (document.body.style.backgroundColor !== colour) document.body.style.backgroundColor = colour;
    if (!drawPending) {
      drawPending = true;
      requestAnimationFrame(draw);
    }
  }

  // The 4:3 shape of a PC monitor: whole-number scaling (sharp, each source
  // pixel a block) where it fills nearly all the 4:3 space, else the whole
  // space, still sharp.
  var SHAPE_TOLERANCE = 0.015, WHOLE_NUMBER_SHARE = 0.9;
  function layout() {
    var ratio = window.devicePixelRatio || 1;
    var area = element("stage");
    var width = Math.floor(area.clientWidth * ratio), height = Math.floor(area.clientHeight * ratio);
    var pw = canvas.width, ph = canvas.height;
    if (width <= 0 || height <= 0 || pw <= 0 || ph <= 0) return;
    var spaceW = width, spaceH = Math.floor(width * 3 / 4);
    if (spaceH > height) { spaceW = Math.floor(height * 4 / 3); spaceH = height; }
    var shownW = spaceW, shownH = spaceH;
    for (var fx = Math.floor(width / pw); fx >= 1; fx--) {
      var fy = Math.max(1, Math.round(fx * pw * 3 / (ph * 4)));
      var shape = (pw * fx) / (ph * fy);
      if (ph * fy > height || Math.abs(shape / (4 / 3) - 1) > SHAPE_TOLERANCE) continue;
      if (ph * fy >= WHOLE_NUMBER_SHARE * spaceH) { shownW = pw * fx; shownH = ph * fy; }
      break;
    }
    canvas.style.width = (shownW / ratio) + "px";
    canvas.style.height = (shownH / ratio) + "px";
  }

  // ---- Waiting ------------------------------------------------------------

  // A wait of the program: the browser runs until `ms` have passed or, when
  // input may end it, until a key or a click comes.
  function sleep(ms, wakeOnInput, lookingForKey) {
    counters.waits++;
    if (lookingForKey) counters.looks++;
    counters.lookingForKey = lookingForKey;
    return new Promise(function (resolve) {
      var timer = null;
      function done() {
        if (timer !== null) clearTimeout(timer);
        if (waker === done) waker = null;
        counters.lookingForKey = false;
        resolve();
      }
      if (isFinite(ms)) timer = setTimeout(done, ms);
      waker = wakeOnInput ? done : null;
    });
  }

  function wake() { if (waker) waker(); }

  // ---- Input --------------------------------------------------------------

  // A lock's state as the browser reports it with each event. Where a press
  // of the lock key changes nothing the browser reports (some platforms and
  // the DevTools protocol's key events), the page counts the presses itself.
  function LockTracker(name) {
    var own = false, on = false, before = null;
    this.read = function (event) {
      var reported = event.getModifierState(name);
      if (event.key === name && !event.repeat) {
        if (event.type === "keydown") {
          if (own) on = !on;
          else before = reported === on ? on : null;
        } else if (event.type === "keyup" && !own && before !== null) {
          if (reported === before) {
            own = true;
            on = !before;
          }
          before = null;
        }
      } else if (event.type === "keydown") {
        before = null;
      }
      if (!own) on = reported;
      return on;
    };
  }
  var capsLock = new LockTracker("CapsLock"), numLock = new LockTracker("NumLock");

  var CTRL = 1, ALT = 2, META = 4, CAPS = 8, NUM = 16, LOCKS_KNOWN = 32, REPEAT = 64, HELD = 128;
  function flagsOf(event) {
    var flags = 0;
    if (event.ctrlKey) flags |= CTRL;
    if (event.altKey) flags |= ALT;
    if (event.metaKey) flags |= META;
    if (event.repeat) flags |= REPEAT;
    // An event the page made itself (an on-screen key) knows no locks.
    if (event.isTrusted && event.getModifierState) {
      flags |= LOCKS_KNOWN;
      if (capsLock.read(event)) flags |= CAPS;
      if (numLock.read(event)) flags |= NUM;
    }
    return flags;
  }

  function input(kind, key, flags) {
    if (!module) return 0;
    var answer = module.input(kind, key, flags);
    if (answer & WAKE) wake();
    return answer;
  }

  function onKeyDown(event) {
    // A key of the keyboard: its release follows, and until then it repeats
    // at the PC's pace (the page keeps the browser's own repeats from it).
    var answer = input(INPUT_KEY_DOWN, event.key, flagsOf(event) | HELD);
    startSound();
    var what = answer & 15;
    if (what === 0) return;
    event.preventDefault();
    if (what === KEPT) {
      counters.keysKept++;
      // From the key's event to the key in the console's buffer, and when
      // it got there on the wall clock (for a sender that knows when it sent).
      counters.keyToBufferMs.push(performance.now() - event.timeStamp);
      counters.keyInBufferAt.push(performance.timeOrigin + performance.now());
    } else if (what === FULLSCREEN) {
      toggleFullscreen();
    } else if (what === MUTE) {
      toggleMute();
    }
  }

  function onKeyUp(event) { input(INPUT_KEY_UP, event.key, flagsOf(event)); }

  function onClick(event) {
    if (!(event.target.closest && event.target.closest("button"))) input(INPUT_CLICK, "", flagsOf(event));
    startSound();
  }

  // An on-screen key: what a key of the keyboard with that value does.
  function onScreenKey(key) {
    startSound();
    if (input(INPUT_KEY_DOWN, key, 0) & 15) counters.keysKept++;
  }

  // ---- Sound --------------------------------------------------------------

  // Browsers let a page sound only after a key or a click; until then the
  // programs run on in silence with the same timing.
  function startSound() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    if (!audio) {
      try {
        audio = new Context();
      } catch (e) {
        return;
      }
      var node = audio.createScriptProcessor(2048, 0, 1);
      node.onaudioprocess = function (event) {
        var out = event.outputBuffer.getChannelData(0);
        if (module) module.audio(out, audio.sampleRate, muted);
        else out.fill(0);
        counters.audioBuffers++;
        for (var i = 0; i < out.length; i++) {
          if (out[i] !== 0) {
            counters.audibleBuffers++;
            break;
          }
        }
      };
      node.connect(audio.destination);
    }
    if (audio.state === "suspended") audio.resume();
    element("sound-hint").hidden = true;
  }

  function toggleMute() {
    muted = !muted;
    element("mute").textContent = muted ? "Ljud på" : "Ljud av";
    element("mute").setAttribute("aria-pressed", muted ? "true" : "false");
  }

  // ---- Full screen and screenshots -----------------------------------------

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      var request = document.documentElement.requestFullscreen;
      if (request) request.call(document.documentElement).catch(function () {});
    }
  }

  function stamp() {
    var d = new Date();
    function two(n) { return (n < 10 ? "0" : "") + n; }
    return d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + "-" + two(d.getHours()) +
           two(d.getMinutes()) + two(d.getSeconds());
  }

  // The screenshot: the picture a --png of the screen holds, as a PNG download.
  function savePicture(rgba, width, height) {
    var picture = document.createElement("canvas");
    picture.width = width;
    picture.height = height;
    var data = new ImageData(width, height);
    data.data.set(rgba);
    picture.getContext("2d").putImageData(data, 0, 0);
    picture.toBlob(function (blob) {
      var link = document.createElement("a");
      link.href = URL.createObjectURL(blob);
      link.download = "kavaluna-" + stamp() + ".png";
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    }, "image/png");
  }

  // The recording of the run so far (the keys and when they came, as
  // --record writes them), as the download kavaluna.session; --replay plays it.
  function saveRecording(bytes) {
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "text/plain" }));
    link.download = "kavaluna.session";
    document.body.appendChild(link);
    link.click();
    link.remove();
    counters.recordingsSaved++;
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  // ---- Messages -------------------------------------------------------------

  function ended(isEnded) {
    counters.ended = isEnded;
    element("ended").hidden = !isEnded;
  }

  function error(text) {
    counters.errors.push(text);
    var line = document.createElement("div");
    line.textContent = text;
    element("messages").appendChild(line);
    if (window.console) console.error(text);
  }

  // ---- Setting up ----------------------------------------------------------

  window.addEventListener("keydown", onKeyDown, true);
  window.addEventListener("keyup", onKeyUp, true);
  // A page that loses the keyboard hears no releases: every held key is let go.
  window.addEventListener("blur", function () { input(INPUT_KEY_UP, "", 0); });
  window.addEventListener("mousedown", onClick, true);
  window.addEventListener("touchstart", startSound, { capture: true, passive: true });
  window.addEventListener("resize", layout);
  document.addEventListener("fullscreenchange", layout);
  element("fullscreen").addEventListener("click", toggleFullscreen);
  element("mute").addEventListener("click", toggleMute);
  // An address with mute starts silent, as --mute does; the button turns the sound on.
  if (new URLSearchParams(location.search).has("mute")) toggleMute();
  element("screenshot").addEventListener("click", function () { if (module) module.screenshot(); });
  element("save-session").addEventListener("click", function () { if (module) module.saveRecording(); });
  // An address with record=0 records nothing: nothing to save.
  if (/^(0|false|off|no)$/.test(new URLSearchParams(location.search).get("record") || "")) {
    element("save-session").hidden = true;
  }
  // A device without a keyboard gets the keys the programs take on the screen.
  if (window.matchMedia && window.matchMedia("(pointer: coarse)").matches) element("touch-keys").hidden = false;
  Array.prototype.forEach.call(document.querySelectorAll("#touch-keys button"), function (button) {
    button.addEventListener("click", function () { onScreenKey(button.dataset.key || button.textContent); });
  });
  layout();

  return {
    attach: function (calls) { module = calls; },
    sleep: sleep,
    present: present,
    savePicture: savePicture,
    saveRecording: saveRecording,
    ended: ended,
    error: error,
    counters: counters,
    canvas: canvas,
    layout: layout,
  };
})();
