// The speaker's timeline handed to the audio thread: the module tells each
// tone scheduled and each stop with the console time it was told at; this
// passes them on to the AudioWorklet (speaker-worklet.js), which makes the
// sound itself, and with them where console time stands against the audio
// clock. Nothing is done for each block of samples on the page's thread.
"use strict";

var KavalunaSpeakerTimeline = (function () {
  // The sound runs this far behind console time, so that a tone scheduled
  // now reaches the audio thread before its first sample is made.
  var LEAD = 0.05;
  // Changes told before the worklet is there (the first key has not allowed
  // sound yet), kept for it: the tones of the last few seconds and those to come.
  var KEPT_SECONDS = 5;
  var node = null, audio = null, waiting = [], consoleNow = 0;

  function offset(now) { return now - audio.currentTime - LEAD; }

  function post(message) {
    message.offset = offset(consoleNow);
    node.port.postMessage(message);
  }

  // From the module: kind 0 a tone (or rest) scheduled, 1 every sound stops at `start`.
  function change(kind, start, seconds, sounding, hz, now) {
    consoleNow = now;
    var item = kind === 0 ? { start: start, seconds: seconds, sounding: sounding, hz: hz } : { stop: start };
    if (node) {
      post({ changes: [item] });
      return;
    }
    waiting.push(item);
    while (waiting.length && waiting[0].start !== undefined && waiting[0].start + waiting[0].seconds < now - KEPT_SECONDS)
      waiting.shift();
  }

  // Console time stood still (the page was hidden) or jumped: where it stands now.
  function sync(now) {
    consoleNow = now;
    if (node) post({ changes: [] });
  }

  // The worklet is running in `context`; `counters` hear what it played.
  function connect(worklet, context, counters) {
    node = worklet;
    audio = context;
    node.port.onmessage = function (event) {
      counters.audioBuffers = event.data.blocks;
      counters.audibleBuffers = event.data.audible;
    };
    post({ changes: waiting });
    waiting = [];
  }

  function mute(muted) {
    if (node) node.port.postMessage({ muted: muted });
  }

  return { change: change, sync: sync, connect: connect, mute: mute };
})();
