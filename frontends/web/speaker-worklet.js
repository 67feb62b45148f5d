// The speaker on the audio thread: the page hands over the speaker's
// timeline (tones with their start and length in console time, stops) and
// where console time stands against the audio clock; this makes the sound,
// sample for sample as the window's synthesis (frontends/common/
// speaker_synth.cpp): a square wave at the pitch the PC's timer gives, its
// edges band-limited (PolyBLEP), a short ramp where a tone starts or stops,
// and a gentle low-pass.
"use strict";

var TIMER_HZ = 1193182.0;
var AMPLITUDE = 0.25, RAMP_SECONDS = 0.001, LOW_PASS_HZ = 7000.0;
// A change of the console clock's place against the audio clock smaller
// than this is the jitter of telling it, not a jump: the place is kept.
var RESYNC_SECONDS = 0.02;
var REPORT_BLOCKS = 375;
var CAPACITY = 512;  // events kept, as the window's audio timeline keeps them  // the page hears what was played about once a second

function timerFrequency(hz) {
  if (hz <= 0) return 0.0;
  var divisor = Math.max(1.0, Math.round(TIMER_HZ / hz));
  return TIMER_HZ / divisor;
}

function polyBlep(t, dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

function audible(e) { return e.hz > 0 && e.hz < 32767 && e.sounding > 0.0; }

class KavalunaSpeaker extends AudioWorkletProcessor {
  constructor() {
    super();
    this.events = [];  // in time order, those still to sound
    this.offset = null;  // console time at audio time 0
    this.muted = false;
    this.phase = 0.0;
    this.frequency = 0.0;
    this.gain = 0.0;
    this.filtered = 0.0;
    this.rampStep = 1.0 / (RAMP_SECONDS * sampleRate);
    this.lowPass = 1.0 - Math.exp(-2.0 * Math.PI * LOW_PASS_HZ / sampleRate);
    this.blocks = 0;
    this.audibleBlocks = 0;
    this.wasAudible = false;
    var self = this;
    this.port.onmessage = function (event) { self.receive(event.data); };
  }

  receive(message) {
    if (message.muted !== undefined) this.muted = message.muted;
    if (message.offset !== undefined &&
        (this.offset === null || Math.abs(message.offset - this.offset) > RESYNC_SECONDS))
      this.offset = message.offset;
    var changes = message.changes || [];
    for (var i = 0; i < changes.length; i++) this.apply(changes[i]);
  }

  // As the window's audio timeline.
  apply(change) {
    var events = this.events;
    if (change.stop === undefined) {
      // Only a stalled or suspended audio path lets the timeline fill: its oldest sound is past.
      if (events.length === CAPACITY) events.shift();
      events.push(change);
      return;
    }
    var now = change.stop;
    while (events.length && events[events.length - 1].start >= now) events.pop();
    for (var i = 0; i < events.length; i++) {
      var e = events[i];
      if (e.start + e.seconds <= now) continue;
      e.seconds = now - e.start;
      e.sounding = Math.min(e.sounding, e.seconds);
    }
  }

  forgetBefore(t) {
    var ended = 0, events = this.events;
    while (ended < events.length && events[ended].start + events[ended].seconds < t) ++ended;
    if (ended) events.splice(0, ended);
  }

  // Fills `out` from console time `start`, a sample every `step` seconds.
  render(out, start, step) {
    var events = this.events, next = 0;
    for (var i = 0; i < out.length; i++) {
      var t = start + i * step;
      while (next < events.length && events[next].start + events[next].sounding <= t) ++next;
      var sounding = next < events.length && events[next].start <= t && audible(events[next]) ? events[next] : null;
      var target = 0.0;
      if (sounding) {
        this.frequency = timerFrequency(sounding.hz);
        target = this.muted ? 0.0 : 1.0;
      }
      var dt = this.frequency / sampleRate;
      if (dt >= 0.5) target = 0.0;
      this.gain = target > this.gain ? Math.min(target, this.gain + this.rampStep) : Math.max(target, this.gain - this.rampStep);
      var value = 0.0;
      if (this.gain > 0.0 && dt < 0.5) {
        value = (this.phase < 0.5 ? 1.0 : -1.0) + polyBlep(this.phase, dt) - polyBlep((this.phase + 0.5) % 1.0, dt);
        value *= this.gain;
      }
      if (dt < 0.5) this.phase = (this.phase + dt) % 1.0;
      this.filtered += this.lowPass * (value - this.filtered);
      out[i] = this.filtered * AMPLITUDE;
    }
  }

  process(inputs, outputs) {
    var out = outputs[0][0];
    if (this.offset === null) {
      out.fill(0);
    } else {
      var start = currentFrame / sampleRate + this.offset;
      this.forgetBefore(start);
      this.render(out, start, 1.0 / sampleRate);
    }
    var heard = this.gain > 0.0;
    this.blocks++;
    if (heard) this.audibleBlocks++;
    if (this.blocks % REPORT_BLOCKS === 0 || heard !== this.wasAudible)
      this.port.postMessage({ blocks: this.blocks, audible: this.audibleBlocks });
    this.wasAudible = heard;
    return true;
  }
}

registerProcessor("kavaluna-speaker", KavalunaSpeaker);
