// The speaker's sound, sample for sample as the window's synthesis
// (frontends/common/speaker_synth.cpp): a square wave at the pitch the PC's
// timer gives, its edges band-limited (PolyBLEP), a short ramp where a tone
// starts or stops, and a gentle low-pass. It is made in blocks of 128
// samples, each from its first sample's console time, as an audio thread
// asks for them; speaker-timeline.js makes it ahead of time on the page's
// thread and hands it to Web Audio as buffers.
"use strict";

var KavalunaSpeakerSynth = (function () {
  var TIMER_HZ = 1193182.0;
  var AMPLITUDE = 0.25, RAMP_SECONDS = 0.001, LOW_PASS_HZ = 7000.0;
  var CAPACITY = 512;  // events kept, as the window's audio timeline keeps them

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

  function Synth(sampleRate) {
    this.sampleRate = sampleRate;
    this.events = [];  // in time order
    this.muted = false;
    this.phase = 0.0;
    this.frequency = 0.0;
    this.gain = 0.0;
    this.filtered = 0.0;
    this.rampStep = 1.0 / (RAMP_SECONDS * sampleRate);
    this.lowPass = 1.0 - Math.exp(-2.0 * Math.PI * LOW_PASS_HZ / sampleRate);
  }

  // A change of the timeline, as the window's audio timeline takes it: a
  // tone (or rest) scheduled, or every sound stopping at `stop`.
  Synth.prototype.apply = function (change) {
    var events = this.events;
    if (change.stop === undefined) {
      // Only a stalled or suspended audio path lets the timeline fill: its oldest sound is past.
      if (events.length === CAPACITY) events.shift();
      events.push({ start: change.start, seconds: change.seconds, sounding: change.sounding, hz: change.hz });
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
  };

  Synth.prototype.forgetBefore = function (t) {
    var ended = 0, events = this.events;
    while (ended < events.length && events[ended].start + events[ended].seconds < t) ++ended;
    if (ended) events.splice(0, ended);
  };

  // When the last sound known ends (console time), or -Infinity.
  Synth.prototype.soundEnds = function () {
    var end = -Infinity, events = this.events;
    for (var i = 0; i < events.length; i++)
      if (audible(events[i])) end = Math.max(end, events[i].start + events[i].sounding);
    return end;
  };

  // Nothing sounds nor dies away: the samples are 0 until the next tone.
  Synth.prototype.still = function () { return this.gain === 0.0 && this.filtered === 0.0; };

  Synth.prototype.state = function () {
    return { phase: this.phase, frequency: this.frequency, gain: this.gain, filtered: this.filtered };
  };

  Synth.prototype.restore = function (state) {
    this.phase = state.phase;
    this.frequency = state.frequency;
    this.gain = state.gain;
    this.filtered = state.filtered;
  };

  // Fills `out` from console time `start`, a sample every `step` seconds.
  // True when any sample is not 0.
  Synth.prototype.render = function (out, start, step) {
    var events = this.events, next = 0, sampleRate = this.sampleRate, heard = false;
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
      if (out[i] !== 0) heard = true;
    }
    return heard;
  };

  return Synth;
})();
