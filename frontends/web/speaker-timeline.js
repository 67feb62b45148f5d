// The speaker through Web Audio: the module tells each tone scheduled and
// each stop with the console time it was told at. The sound of what is known
// is made here at once (speaker-synth.js, sample for sample as the window's)
// and handed to Web Audio as buffers started at their frames, which the
// browser plays by itself: nothing is done on the page's thread for each
// block of samples, only for each change of the timeline.
//
// Audio frame f sounds console time f / rate + offset, in blocks of 128
// frames as an audio thread makes them. The sound runs LEAD behind console
// time, so that what is told now is made before its first frame is due.
// What is made past the end of the known sound (a tone dying away) is made
// again from where a later change takes effect: each buffer keeps the
// synthesis' state at its first frame for that.
"use strict";

var KavalunaSpeakerTimeline = (function () {
  var LEAD = 0.05;
  // Changes told before the audio is there (the first key has not allowed
  // sound yet), kept for it: the tones of the last few seconds and those to come.
  var KEPT_SECONDS = 5;
  // A change of the console clock's place against the audio clock smaller
  // than this is the jitter of telling it, not a jump: the place is kept.
  var RESYNC_SECONDS = 0.02;
  var QUANTUM = 128;
  // Silence longer than this is passed over at once rather than sample by
  // sample (the wave's phase runs on through silence, as on an audio thread).
  var LONGEST_WALK_SECONDS = 10;
  var AHEAD_SECONDS = 8;

  var audio = null, output = null, counters = null, synth = null, rate = 0;
  var waiting = [], consoleNow = 0, offset = null, muted = false;
  var made = 0;        // frames made so far, a multiple of QUANTUM
  var marks = [];      // {frame, state}: the synthesis' state at frames made, oldest first
  var pieces = [];     // {node, from, to}: buffers started and not yet over
  var audible = 0, later = 0, refused = false;

  function frameNow() { return Math.round(audio.currentTime * rate); }

  // The first block boundary at or after console time t.
  function blockAt(t) { return Math.ceil((t - offset) * rate / QUANTUM - 1e-9) * QUANTUM; }

  // The earliest frame a buffer started now still sounds from: a context
  // whose clock has not started plays from its first frame.
  function playable() {
    var now = frameNow();
    return now === 0 ? 0 : Math.ceil((now + rate * LEAD / 2) / QUANTUM) * QUANTUM;
  }

  function mark() {
    marks.push({ frame: made, state: synth.state() });
  }

  // What is made from `frame` on is made again: the buffers that begin there
  // or later are dropped, the one that plays across it ends there, and the
  // synthesis goes back to its state at that frame.
  function rewind(frame) {
    if (frame >= made) return;
    var kept = [];
    for (var i = 0; i < pieces.length; i++) {
      var p = pieces[i];
      if (p.from >= frame) p.node.stop(0);
      else {
        if (p.to > frame) {
          p.node.stop(frame / rate);
          p.to = frame;
        }
        kept.push(p);
      }
    }
    pieces = kept;
    var m = marks.length - 1;
    while (m > 0 && marks[m].frame > frame) m--;
    var from = marks[m];
    marks.length = m + 1;
    synth.restore(from.state);
    made = from.frame;
    walk(frame);
  }

  // Makes the samples up to `frame` without playing them (the sound before
  // what can still be played, or a span being made again).
  function walk(frame) {
    var block = new Float32Array(QUANTUM);
    if ((frame - made) / rate > LONGEST_WALK_SECONDS) {
      made = frame - Math.floor(rate / QUANTUM) * QUANTUM;
      synth.gain = 0.0;
      synth.filtered = 0.0;
    }
    while (made < frame) {
      synth.render(block, made / rate + offset, 1.0 / rate);
      made += QUANTUM;
    }
  }

  // Makes the known sound to its end, and its dying away, into buffers (at
  // most AHEAD_SECONDS ahead: a longer sound is made on as it plays).
  function makeAhead() {
    clearTimeout(later);
    var ends = synth.soundEnds();
    if (!(ends > -Infinity)) return;
    var until = blockAt(ends);
    if (made >= until && synth.still()) return;
    var first = playable();
    if (made < first) walk(first);
    mark();
    var last = first + Math.ceil(AHEAD_SECONDS * rate / QUANTUM) * QUANTUM;
    var blocks = [], from = made, fromState = null, before = null, heardUntil = made;
    var block = new Float32Array(QUANTUM);
    while ((made < until || !synth.still()) && made < last) {
      if (!blocks.length) before = synth.state();
      if (synth.render(block, made / rate + offset, 1.0 / rate)) {
        if (!blocks.length) {
          from = made;
          fromState = before;
        }
        // The silent blocks between two sounds go into the buffer too.
        for (var f = Math.max(heardUntil, from); f < made; f += QUANTUM) blocks.push(null);
        blocks.push(block);
        block = new Float32Array(QUANTUM);
        heardUntil = made + QUANTUM;
        audible++;
      }
      made += QUANTUM;
    }
    if (made >= last) later = setTimeout(function () { makeAhead(); forget(); }, AHEAD_SECONDS * 500);
    if (!blocks.length) return;
    // The state where the buffer begins, for making it again from there.
    if (from > marks[marks.length - 1].frame) marks.push({ frame: from, state: fromState });
    var buffer = audio.createBuffer(1, blocks.length * QUANTUM, rate);
    var samples = buffer.getChannelData(0);
    for (var b = 0; b < blocks.length; b++) if (blocks[b]) samples.set(blocks[b], b * QUANTUM);
    var node = audio.createBufferSource();
    node.buffer = buffer;
    node.connect(output);
    var piece = { node: node, from: from, to: from + blocks.length * QUANTUM };
    node.onended = function () {
      var at = pieces.indexOf(piece);
      if (at >= 0) pieces.splice(at, 1);
    };
    node.start(from / rate);
    pieces.push(piece);
    if (counters) counters.audibleBuffers = audible;
  }

  // Marks no change can reach back to any more are let go.
  function forget() {
    var now = frameNow();
    while (marks.length > 1 && marks[1].frame <= now) marks.shift();
    if (marks.length) synth.forgetBefore(marks[0].frame / rate + offset);
  }

  // Where console time stands against the audio clock: a jump moves what
  // is still to sound to the new place.
  function place() {
    var now = consoleNow - audio.currentTime - LEAD;
    if (offset === null) {
      offset = now;
      made = Math.max(made, playable());
      marks = [];
      mark();
      return;
    }
    if (Math.abs(now - offset) <= RESYNC_SECONDS) return;
    var first = playable();
    if (made < first) walk(first);
    else rewind(first);
    offset = now;
    marks = [];
    mark();
  }

  // A change takes effect from its time on; what is made from the block it
  // falls in is made again (what already plays stays as it is).
  function take(item) {
    var at = item.stop === undefined ? item.start : item.stop;
    rewind(Math.max(blockAt(at) - QUANTUM, playable()));
    synth.apply(item);
  }

  // The module calls in here: whatever Web Audio refuses costs the sound, never the program.
  function guarded(work) {
    try {
      work();
    } catch (e) {
      if (!refused) console.error("speaker: " + e);
      refused = true;
    }
  }

  // From the module: kind 0 a tone (or rest) scheduled, 1 every sound stops at `start`.
  function change(kind, start, seconds, sounding, hz, now) {
    consoleNow = now;
    var item = kind === 0 ? { start: start, seconds: seconds, sounding: sounding, hz: hz } : { stop: start };
    if (audio) {
      guarded(function () {
        place();
        take(item);
        makeAhead();
        forget();
      });
      return;
    }
    waiting.push(item);
    while (waiting.length && waiting[0].start !== undefined && waiting[0].start + waiting[0].seconds < now - KEPT_SECONDS)
      waiting.shift();
  }

  // Console time stood still (the page was hidden) or jumped: where it stands now.
  function sync(now) {
    consoleNow = now;
    if (!audio) return;
    guarded(function () {
      place();
      makeAhead();
    });
  }

  // Web Audio is there: `context` plays into `destination`; `counters` hear what was made.
  function connect(context, destination, pageCounters) {
    audio = context;
    output = destination;
    counters = pageCounters;
    rate = context.sampleRate;
    synth = new KavalunaSpeakerSynth(rate);
    synth.muted = muted;
    // Blocks of audio the context has played.
    Object.defineProperty(counters, "audioBuffers", {
      get: function () { return Math.floor(audio.currentTime * rate / QUANTUM); }, configurable: true });
    place();
    for (var i = 0; i < waiting.length; i++) synth.apply(waiting[i]);
    waiting = [];
    makeAhead();
  }

  // Muted, the sound still to come is made again, silent; unmuted, sounding.
  function mute(on) {
    muted = on;
    if (!synth) return;
    var first = playable();
    if (made < first) walk(first);
    else rewind(first);
    synth.muted = on;
    mark();
    makeAhead();
  }

  return { change: change, sync: sync, connect: connect, mute: mute };
})();
