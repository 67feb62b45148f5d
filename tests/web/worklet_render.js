// Plays a sound log through the page's speaker worklet as an AudioContext
// would (blocks of 128 frames at 48000 Hz, console time 0 at frame 0) and
// writes the samples as 32-bit floats.
// usage: node worklet_render.js WORKLET_JS SOUND_LOG OUT_RAW SECONDS
"use strict";
const fs = require("fs");
const vm = require("vm");
const [workletPath, logPath, outPath, secondsText] = process.argv.slice(2);

const rate = 48000, quantum = 128;
let made = null;
const context = {
  sampleRate: rate,
  currentFrame: 0,
  Math: Math,
  AudioWorkletProcessor: class { constructor() { this.port = { onmessage: null, postMessage() {} }; } },
  registerProcessor: (name, Processor) => { made = new Processor(); },
};
vm.createContext(context);
vm.runInContext(fs.readFileSync(workletPath, "utf8"), context);

const changes = fs.readFileSync(logPath, "utf8").split("\n").filter((l) => l.trim()).map((line) => {
  const [start, hz, sounding] = line.split("\t");
  return { start: parseFloat(start), seconds: parseFloat(sounding), sounding: parseFloat(sounding), hz: parseInt(hz, 10) };
});
// The timeline is handed over a second ahead of its time, as a program
// schedules it (and as the C++ side of the test does).
let given = 0;
made.port.onmessage({ data: { offset: 0, changes: [] } });

const frames = Math.ceil(parseFloat(secondsText) * rate / quantum) * quantum;
const out = new Float32Array(frames);
for (let f = 0; f < frames; f += quantum) {
  context.currentFrame = f;
  const ahead = [];
  while (given < changes.length && changes[given].start < f / rate + 1.0) ahead.push(changes[given++]);
  if (ahead.length) made.port.onmessage({ data: { changes: ahead } });
  made.process([], [[out.subarray(f, f + quantum)]]);
}
fs.writeFileSync(outPath, Buffer.from(out.buffer));
