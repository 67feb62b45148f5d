// The speaker's samples on the audio thread: the page hands over blocks the
// module synthesised, this plays them in order and asks for the next while
// two blocks' worth are still to play; silence when none has come.
"use strict";

var ENOUGH = 4096;  // frames queued before it asks for more

class KavalunaSpeaker extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;
    this.queued = 0;
    this.asked = false;
    var self = this;
    this.port.onmessage = function (event) {
      self.blocks.push(event.data);
      self.queued += event.data.length;
      self.asked = false;
    };
  }

  process(inputs, outputs) {
    var out = outputs[0][0], i = 0;
    while (i < out.length && this.blocks.length) {
      var block = this.blocks[0], n = Math.min(out.length - i, block.length - this.offset);
      out.set(block.subarray(this.offset, this.offset + n), i);
      i += n;
      this.offset += n;
      this.queued -= n;
      if (this.offset === block.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    if (i < out.length) out.fill(0, i);
    if (!this.asked && this.queued < ENOUGH) {
      this.asked = true;
      this.port.postMessage(0);
    }
    return true;
  }
}

registerProcessor("kavaluna-speaker", KavalunaSpeaker);
