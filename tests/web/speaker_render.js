// Plays a sound log through the page's speaker (speaker-synth.js and
// speaker-timeline.js) as the page does, with a stand-in for Web Audio: an
// AudioContext at 48000 Hz whose clock runs on in blocks of 128 frames,
// which keeps every buffer started and where it starts and stops. The
// samples those buffers play are written as 32-bit floats, console time 0 at
// frame 0. A note is told when the console reaches its time (as the
// program's tune tells it), and where the log asks for it with
// STOP_EVERY_SECONDS, every sound is stopped in between, as a program
// silences the speaker.
// usage: node speaker_render.js SITE_DIR SOUND_LOG OUT_RAW SECONDS [STOP_EVERY_SECONDS]
"use strict";
const fs = require("fs");
const path = require("path");
const vm = require("vm");
const [site, logPath, outPath, secondsText, stopEveryText] = process.argv.slice(2);

const rate = 48000, quantum = 128, lead = 0.05;
let frame = 0;
const started = [];
let timers = [];
class Source {
  constructor() { this.buffer = null; this.at = null; this.endFrame = Infinity; this.onended = null; }
  connect() {}
  start(when) {
    if (this.at !== null) throw new Error("a buffer started twice");
    if (when * rate < frame - 1e-6) throw new Error("a buffer started in the past: " + when * rate + " < " + frame);
    this.at = Math.round(when * rate);
    started.push(this);
  }
  stop(when) { this.endFrame = Math.min(this.endFrame, Math.max(frame, Math.round(when * rate))); }
}
const audio = {
  sampleRate: rate,
  get currentTime() { return frame / rate; },
  destination: {},
  createBuffer(channels, length, sampleRate) {
    const data = new Float32Array(length);
    return { length: length, sampleRate: sampleRate, getChannelData: () => data };
  },
  createBufferSource() { return new Source(); },
};
const context = {
  Math: Math, Float32Array: Float32Array, Object: Object, Infinity: Infinity, console: console,
  setTimeout: (f, ms) => { timers.push({ f: f, at: frame / rate + ms / 1000 }); return timers.length; },
  clearTimeout: () => {},
};
vm.createContext(context);
for (const file of ["speaker-synth.js", "speaker-timeline.js"])
  vm.runInContext(fs.readFileSync(path.join(site, file), "utf8"), context);
const timeline = vm.runInContext("KavalunaSpeakerTimeline", context);

const notes = fs.readFileSync(logPath, "utf8").split("\n").filter((l) => l.trim()).map((line) => {
  const [start, hz, sounding] = line.split("\t");
  return { start: parseFloat(start), seconds: parseFloat(sounding), hz: parseInt(hz, 10) };
});
const stopEvery = stopEveryText ? parseFloat(stopEveryText) : 0;
const frames = Math.ceil(parseFloat(secondsText) * rate / quantum) * quantum;
const counters = {};
// Console time runs `lead` ahead of the sound: a note told at its own time
// is made ahead of its first frame.
let given = 0, nextStop = stopEvery > 0 ? stopEvery : Infinity;
for (frame = 0; frame < frames; frame += quantum) {
  const now = frame / rate + lead;

  while (given < notes.length && notes[given].start <= now) {
    const n = notes[given++];
    timeline.change(0, n.start, n.seconds, n.seconds, n.hz, now);
  }
  if (now >= nextStop) {
    timeline.change(1, now, 0, 0, 0, now);
    nextStop += stopEvery;
  }
  if (frame === 0) timeline.connect(audio, audio.destination, counters);  // sound allowed once the first notes are told
  const due = timers.filter((t) => t.at <= frame / rate);
  timers = timers.filter((t) => t.at > frame / rate);
  for (const t of due) t.f();
}
const out = new Float32Array(frames);
const playing = new Int32Array(frames);
for (const s of started) {
  const data = s.buffer.getChannelData(0);
  for (let i = 0; i < data.length && s.at + i < Math.min(s.endFrame, frames); i++) {
    out[s.at + i] += data[i];
    playing[s.at + i]++;
  }
}
for (let f = 0; f < frames; f++) if (playing[f] > 1) throw new Error("two buffers play at frame " + f);
fs.writeFileSync(outPath, Buffer.from(out.buffer));
process.stdout.write(JSON.stringify({ buffers: started.length, audible: counters.audibleBuffers }) + "\n");
