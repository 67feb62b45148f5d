// The page around the console: it draws the frames the module hands it,
// lays the picture out at 4:3, passes keys, taps and clicks to the module,
// plays the speaker through Web Audio once a key or a click allows sound, and
// runs the buttons, the first screen and the on-screen keys. What a key does,
// when a frame is due and what is drawn is the module's to decide; this only
// shows, sounds and reads.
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
  var paused = false;        // the page was hidden: time stands until a key says go on
  var INPUT_KEY_DOWN = 0, INPUT_KEY_UP = 1, INPUT_CLICK = 2, INPUT_HIDDEN = 3, INPUT_GO_ON = 4, INPUT_HOLD = 5;
  var INPUT_PAD_DOWN = 6, INPUT_PAD_UP = 7;
  var KEPT = 1, FULLSCREEN = 2, MUTE = 3, WAKE = 16;

  // What tests and measurements read.
  var counters = { frames: 0, firstFrameAt: -1, keysKept: 0, keyToBufferMs: [], keyInBufferAt: [],
                   // The program looks for a key and finds none (it waits for one).
                   lookingForKey: false, looks: 0, waits: 0,
                   audioBuffers: 0, audibleBuffers: 0, ended: false, recordingsSaved: 0,
                   program: "", capsLock: false, paused: false, watching: false, speakerBusy: false,
                   errors: [] };

  function element(id) { return document.getElementById(id); }

  // ---- The picture --------------------------------------------------------

  function draw() {
    drawPending = false;
    if (!image) return;
    context.putImageData(image, 0, 0);
    counters.frames++;
    if (counters.firstFrameAt < 0) {
      counters.firstFrameAt = performance.now();
      element("loading").hidden = true;
    }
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
    if (element("stage").style.backgroundColor !== colour) element("stage").style.backgroundColor = colour;
    if (!drawPending) {
      drawPending = true;
      requestAnimationFrame(draw);
    }
  }

  // The 4:3 shape of a PC monitor: whole-number scaling (sharp, each source
  // pixel a block) where it fills nearly all the 4:3 space, else the whole
  // space, still sharp.
  var SHAPE_TOLERANCE = 0.015, WHOLE_NUMBER_SHARE = 0.9;
  var zoom = 1;  // the picture enlarged past its space (a phone upright), panned by scrolling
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
    canvas.style.width = (shownW * zoom / ratio) + "px";
    canvas.style.height = (shownH * zoom / ratio) + "px";
    area.classList.toggle("zoomed", zoom > 1);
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
      // Whole milliseconds, rounded up: a timer the browser rounds down
      // would end the wait a little early, and a second wait would follow.
      if (isFinite(ms)) timer = setTimeout(done, Math.ceil(ms));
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

  var CTRL = 1, ALT = 2, META = 4, CAPS = 8, NUM = 16, LOCKS_KNOWN = 32, REPEAT = 64, HELD = 128, TOUCH = 256;
  function flagsOf(event) {
    var flags = 0;
    if (event.ctrlKey) flags |= CTRL;
    if (event.altKey) flags |= ALT;
    if (event.metaKey) flags |= META;
    if (event.repeat) flags |= REPEAT;
    // An event the page made itself knows no locks.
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

  // The first key, click or tap: the first screen goes, console time starts
  // (it stands while the first screen is up, whatever the address asks
  // for), and sound may start.
  var held = false;
  function begin() {
    element("welcome").hidden = true;
    if (held) {
      held = false;
      input(INPUT_GO_ON, "", 0);
    }
    startSound();
  }

  // After the page was hidden, the first key, click or tap lets time go on
  // (and is not a key of the program's).
  function goOn() {
    if (!paused || document.hidden) return false;
    paused = false;
    counters.paused = false;
    element("paused").hidden = true;
    input(INPUT_GO_ON, "", 0);
    wakeSound();
    return true;
  }

  function onKeyDown(event) {
    if (document.hidden) return;
    begin();
    if (goOn()) {
      event.preventDefault();
      return;
    }
    // Tab is the fast-forward key, but for a control that has the focus
    // (moving between the page's controls).
    if (event.key === "Tab" && document.activeElement && document.activeElement.closest &&
        document.activeElement.closest("button, select, input")) return;
    // A key of the keyboard: its release follows, and until then it repeats
    // at the PC's pace (the page keeps the browser's own repeats from it).
    // The screen reader's keys go by the key's place (Option types other letters on a Mac).
    var readerKey = window.KavalunaReader ? KavalunaReader.keyOf(event) : null;
    var answer = input(INPUT_KEY_DOWN, readerKey || event.key, flagsOf(event) | HELD);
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

  function onPointerDown(event) {
    if (event.pointerType === "touch") showTouchKeys(true);
    // An on-screen key is its own (it may be the key that goes on after a pause).
    if (event.target.closest && event.target.closest("#touch-keys button")) return;
    // The first screen's language control leaves it up (the page starts again in the other language).
    if (event.target.closest && event.target.closest("#welcome-language")) return;
    var onControl = event.target.closest && event.target.closest("button, input");
    begin();
    if (goOn()) return;
    if (!onControl) input(INPUT_CLICK, "", flagsOf(event));
  }

  // ---- The on-screen keys --------------------------------------------------

  // What each program reads, besides Esc and Caps Lock, which are always there.
  var DIGITS = "1234567890".split("");
  // A Swedish keyboard's rows of letters.
  var LETTERS = ["qwertyuiopå".split(""), "asdfghjklöä".split(""), "zxcvbnm".split("")];
  var ARROWS = [["ArrowLeft", "←"], ["ArrowUp", "↑"], ["ArrowDown", "↓"], ["ArrowRight", "→"]];
  var FKEYS = ["F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"];
  // Each program's rows, from the catalogue (programs.js): "/" between rows,
  // a row's keys between spaces, and the names of the rows above.
  var ROWS = { DIGITS: [DIGITS], LETTERS: LETTERS, ARROWS: [ARROWS], FKEYS: [FKEYS] };
  var KEY_NAMED = { Space: " " };
  var KEYS_OF = {};
  KAVALUNA_PROGRAMS.forEach(function (program) {
    KEYS_OF[program.name] = [];
    program.keys.split("/").forEach(function (row) {
      var keys = row.trim().split(/\s+/);
      if (keys.length === 1 && ROWS[keys[0]]) KEYS_OF[program.name] = KEYS_OF[program.name].concat(ROWS[keys[0]]);
      else KEYS_OF[program.name].push(keys.map(function (key) { return KEY_NAMED[key] || key; }));
    });
  });
  var LABELS = { " ": "Mellanslag", Backspace: "⌫", Enter: "Enter", Escape: "Esc", CapsLock: "Caps Lock",
                 FastForward: "▶▶" };
  var touchShown = false, touchProgram = null;

  function showTouchKeys(shown) {
    if (touchShown === shown) return;
    touchShown = shown;
    element("touch-keys").hidden = !shown;
    element("keys-toggle").setAttribute("aria-pressed", shown ? "true" : "false");
    buildTouchKeys();
    layout();
  }

  function touchButton(row, key, label) {
    var button = document.createElement("button");
    button.type = "button";
    button.dataset.key = key;
    button.textContent = label || LABELS[key] || (counters.capsLock ? key.toUpperCase() : key);
    if (key.length > 1 || key === " ") button.className = "wide";
    if (key === "CapsLock") button.setAttribute("aria-pressed", counters.capsLock ? "true" : "false");
    row.appendChild(button);
  }

  function buildTouchKeys() {
    var box = element("touch-keys");
    if (!touchShown) return;
    touchProgram = counters.program;
    box.textContent = "";
    var groups = KEYS_OF[counters.program] || [DIGITS, ["Enter"]];
    groups.forEach(function (group) {
      var row = document.createElement("div");
      row.className = "row";
      group.forEach(function (key) {
        if (Array.isArray(key)) touchButton(row, key[0], key[1]);
        else touchButton(row, key);
      });
      box.appendChild(row);
    });
    var last = document.createElement("div");
    last.className = "row";
    touchButton(last, "Escape");
    touchButton(last, "CapsLock");
    touchButton(last, "FastForward");
    last.lastChild.title = KavalunaLanguage.text("fast_forward_key");
    box.appendChild(last);
    if (window.KavalunaPad) KavalunaPad.decorate();
  }

  // A key acts as it goes down, repeats while held, and is let go when the
  // finger lifts or leaves it.
  var touchHeld = null;
  function touchDown(event) {
    var button = event.target.closest && event.target.closest("#touch-keys button");
    if (!button) return;
    event.preventDefault();
    touchUp();
    begin();
    if (goOn()) return;
    touchHeld = button;
    button.classList.add("down");
    if (input(INPUT_KEY_DOWN, button.dataset.key, TOUCH) & 15) counters.keysKept++;
  }
  function touchUp() {
    if (!touchHeld) return;
    touchHeld.classList.remove("down");
    input(INPUT_KEY_UP, touchHeld.dataset.key, TOUCH);
    touchHeld = null;
  }

  // ---- What the module tells -------------------------------------------------

  function program(name) {
    counters.program = name;
    document.dispatchEvent(new CustomEvent("kavaluna-program", { detail: name }));
    if (touchShown && name !== touchProgram) buildTouchKeys();
  }

  function locks(caps) {
    if (counters.capsLock === caps) return;
    counters.capsLock = caps;
    buildTouchKeys();
  }

  // ---- Sound --------------------------------------------------------------

  // Browsers let a page sound only after a key or a click; until then the
  // programs run on in silence with the same timing. The speaker's sound is
  // made as its timeline is told and played by Web Audio (speaker-timeline.js). The
  // audio path is suspended while muted, while the page is hidden, and once
  // nothing has sounded for a while with nothing to come; the module says
  // when a sound comes again.
  var QUIET_MS = 2000;
  var quietTimer = 0, speakerBusy = false, soundAllowed = false;

  function startSound() {
    soundAllowed = true;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    if (!audio) {
      try {
        audio = new Context();
      } catch (e) {
        return;
      }
      KavalunaSpeakerTimeline.mute(muted);
      KavalunaSpeakerTimeline.connect(audio, audio.destination, counters);
    }
    wakeSound();
  }

  function sleepSound() {
    if (audio && audio.state === "running") audio.suspend();
  }

  function wakeSound() {
    clearTimeout(quietTimer);
    if (audio && audio.state === "suspended" && soundAllowed && !muted && !paused) audio.resume();
    if (!speakerBusy) restWhenQuiet();
  }

  function restWhenQuiet() {
    clearTimeout(quietTimer);
    quietTimer = setTimeout(function () { if (!speakerBusy) sleepSound(); }, QUIET_MS);
  }

  // The module: a sound plays or is to come (true), or the speaker is idle.
  function sounding(busy) {
    speakerBusy = busy;
    counters.speakerBusy = busy;
    if (busy) wakeSound();
    else restWhenQuiet();
  }

  function toggleMute() {
    muted = !muted;
    element("mute").textContent = KavalunaLanguage.text(muted ? "sound_on_button" : "sound_off_button");
    element("mute").setAttribute("aria-pressed", muted ? "true" : "false");
    KavalunaSpeakerTimeline.mute(muted);
    if (muted) sleepSound();
    else wakeSound();
  }

  // ---- A hidden page ---------------------------------------------------------

  // Hidden, the page stops console time and the sound; back, it says so and
  // waits for a key.
  function onVisibility() {
    if (document.hidden) {
      touchUp();
      input(INPUT_KEY_UP, "", 0);
      if (!paused && module && !counters.ended) {
        paused = true;
        counters.paused = true;
        input(INPUT_HIDDEN, "", 0);
        sleepSound();
      }
    } else if (paused) {
      element("paused").hidden = false;
    }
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

  function download(blob, name) {
    var link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  // The screenshot: the picture a --png of the screen holds, as a PNG download.
  function savePicture(rgba, width, height) {
    var picture = document.createElement("canvas");
    picture.width = width;
    picture.height = height;
    var data = new ImageData(width, height);
    data.data.set(rgba);
    picture.getContext("2d").putImageData(data, 0, 0);
    picture.toBlob(function (blob) { download(blob, "kavaluna-" + stamp() + ".png"); }, "image/png");
  }

  // The recording of the run so far (the keys and when they came, as
  // --record writes them), as the download kavaluna.session; --replay plays it.
  function saveRecording(bytes) {
    download(new Blob([bytes], { type: "text/plain" }), "kavaluna.session");
    counters.recordingsSaved++;
  }

  // ---- Watching a recording ------------------------------------------------

  // A .session file (the button, dropped on the page, or session=URL) is
  // handed to the module, which replays it; a key stops it.
  var waitingRecording = null;  // given before the module was there
  function watch(text) {
    if (!module) {
      waitingRecording = text;
      error(KavalunaLanguage.text("watch_not_ready"));
      return;
    }
    begin();
    goOn();
    if (module.watch(text, +element("watch-speed").value || 1) & WAKE) wake();
  }

  var watched = false;  // the run that ended was a recording
  function watching(isWatching) {
    counters.watching = isWatching;
    if (isWatching) watched = true;
    // When a recording began and ended to play, on the page's clock.
    counters[isWatching ? "watchFrom" : "watchTo"] = performance.now();
    element("watching").hidden = !isWatching;
    element("stop-watching").hidden = !isWatching;
  }
  function watchFile(file) {
    if (!file) return;
    file.text().then(watch, function (e) { error(KavalunaLanguage.everyText("cannot_read") + ": " + e); });
  }

  // ---- Messages -------------------------------------------------------------

  function ended(isEnded) {
    counters.ended = isEnded;
    element("ended").textContent = KavalunaLanguage.text(isEnded && watched ? "note_watch_ended" : "note_ended");
    if (!isEnded) watched = false;
    element("ended").hidden = !isEnded;
  }

  function error(text) {
    counters.errors.push(text);
    var line = document.createElement("div");
    line.textContent = text;
    element("messages").appendChild(line);
    element("loading").hidden = true;
    if (window.console) console.error(text);
  }

  function clearMessages() { element("messages").textContent = ""; }

  // ---- Setting up ----------------------------------------------------------

  // The page's own faults are shown on it, not only in the console.
  window.addEventListener("error", function (event) {
    error(KavalunaLanguage.everyText("page_error") + ": " + (event.message || event.type));
  });
  window.addEventListener("unhandledrejection", function (event) {
    error(KavalunaLanguage.everyText("page_error") + ": " + event.reason);
  });
  window.addEventListener("keydown", onKeyDown, true);
  window.addEventListener("keyup", onKeyUp, true);
  // A page that loses the keyboard hears no releases: every held key is let go.
  window.addEventListener("blur", function () { touchUp(); input(INPUT_KEY_UP, "", 0); });
  window.addEventListener("pointerdown", onPointerDown, true);
  window.addEventListener("resize", layout);
  // The picture's space changes with the rows beside it (a message, the keys).
  if (window.ResizeObserver) new ResizeObserver(layout).observe(element("stage"));
  document.addEventListener("visibilitychange", onVisibility);
  document.addEventListener("fullscreenchange", layout);
  element("fullscreen").addEventListener("click", toggleFullscreen);
  element("mute").addEventListener("click", toggleMute);
  element("keys-toggle").addEventListener("click", function () { showTouchKeys(!touchShown); });
  // An address with mute starts silent, as --mute does; the button turns the sound on.
  if (new URLSearchParams(location.search).has("mute")) toggleMute();
  element("screenshot").addEventListener("click", function () { if (module) module.screenshot(); });
  element("save-session").addEventListener("click", function () { if (module) module.saveRecording(); });
  element("watch").addEventListener("click", function () { element("session-file").click(); });
  // Any key stops a recording that plays; the button is that key.
  element("stop-watching").addEventListener("click", function () { input(INPUT_KEY_DOWN, "Escape", 0); });
  element("session-file").addEventListener("change", function () {
    watchFile(element("session-file").files[0]);
    element("session-file").value = "";
  });
  document.addEventListener("dragover", function (event) { event.preventDefault(); });
  document.addEventListener("drop", function (event) {
    event.preventDefault();
    if (event.dataTransfer && event.dataTransfer.files.length) watchFile(event.dataTransfer.files[0]);
  });
  var keys = element("touch-keys");
  keys.addEventListener("pointerdown", touchDown);
  keys.addEventListener("pointerup", touchUp);
  keys.addEventListener("pointercancel", touchUp);
  keys.addEventListener("pointerleave", touchUp, true);
  keys.addEventListener("contextmenu", function (event) { event.preventDefault(); });
  var address = new URLSearchParams(location.search);
  // A parameter given twice is read as the module reads it: the last one counts.
  address.get = function (name) {
    var all = address.getAll(name);
    return all.length ? all[all.length - 1] : null;
  };
  // An address with record=0 records nothing: nothing to save.
  if (/^(0|false|off|no)$/.test(address.get("record") || "")) element("save-session").hidden = true;
  // A device without a keyboard gets the keys the programs take on the screen.
  if (window.matchMedia && window.matchMedia("(pointer: coarse)").matches) showTouchKeys(true);
  layout();

  if (servedFromFile) {
    element("loading").hidden = true;
    var every = KavalunaLanguage.everyText;
    error(every("must_be_served") + ": python3 -m http.server 8000 (" + every("in_its_folder", " / ") + "), " +
          every("then", " / ") + " http://127.0.0.1:8000/");
  } else {
    var script = document.createElement("script");
    script.src = "kavaluna.js";
    script.async = true;
    script.onerror = function () { error("kavaluna.js " + KavalunaLanguage.everyText("cannot_fetch")); };
    document.body.appendChild(script);
    // Kept for use with no network after the first visit.
    if ("serviceWorker" in navigator && address.get("offline") !== "0") {
      navigator.serviceWorker.register("service-worker.js").catch(function () {});
    }
  }

  return {
    attach: function (calls) {
      module = calls;
      // Time stands while the first screen is up.
      if (!element("welcome").hidden) {
        held = true;
        input(INPUT_HOLD, "", 0);
      }
      if (waitingRecording !== null) {
        var given = waitingRecording;
        waitingRecording = null;
        clearMessages();
        setTimeout(function () { watch(given); }, 0);
      }
      var url = address.get("session");
      if (url) {
        fetch(url).then(function (r) {
          if (!r.ok) throw new Error(r.status);
          return r.text();
        }).then(watch, function (e) {
          error(KavalunaLanguage.everyText("cannot_fetch_recording") + ": " + url + " (" + e + ")");
        });
      }
    },
    sleep: sleep,
    // For continue_share.js: a recording to play, the program to wake, the first screen to go.
    watch: watch,
    wake: wake,
    begin: begin,
    present: present,
    savePicture: savePicture,
    saveRecording: saveRecording,
    ended: ended,
    error: error,
    clearMessages: clearMessages,
    watching: watching,
    program: program,
    locks: locks,
    sounding: sounding,
    audioState: function () { return audio ? audio.state : "none"; },
    // A pad's button (pad.js), as a key: the first one begins, and goes on after a pause.
    padButton: function (name, down) {
      if (down) {
        begin();
        if (goOn()) return;
      }
      input(down ? INPUT_PAD_DOWN : INPUT_PAD_UP, name, 0);
    },
    showTouchKeys: showTouchKeys,
    counters: counters,
    canvas: canvas,
    layout: layout,
    watch: watch,
    setZoom: function (z) {
      zoom = z;
      layout();
    },
    // The on-screen keys of a program, in rows, and a key's label.
    keysOf: function (name) { return KEYS_OF[name] || [DIGITS, ["Enter"]]; },
    keyLabel: function (key) { return Array.isArray(key) ? key[1] : LABELS[key] || key; },
    // Starts a program in place of the run going on (the page's own controls).
    start: function (name) {
      if (!module || !module.start) return;
      begin();
      goOn();
      if (module.start(name) & WAKE) wake();
    },
  };
})();
