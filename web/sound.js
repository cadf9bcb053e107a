// The page's sound output, on the audio thread (an AudioWorklet): it plays the blocks of stereo
// samples that the page mixes ahead on the main thread (page.js), so that a long task there (a
// scene load) does not cut the sound as SDL's ScriptProcessorNode did. It tells the page how
// much it still holds, and counts the gaps: quanta it had to leave silent after the first block.
'use strict';

class EmberstoneSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];  // [left, right] Float32Arrays, oldest first
    this.at = 0;       // frames of the first block already played
    this.held = 0;     // frames queued, less those played
    this.started = false;
    this.gaps = 0;
    this.quanta = 0;
    this.port.onmessage = (e) => {
      this.blocks.push(e.data);
      this.held += e.data[0].length;
      this.started = true;
    };
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const n = out[0].length;
    let written = 0;
    while (written < n && this.blocks.length) {
      const [l, r] = this.blocks[0];
      const take = Math.min(n - written, l.length - this.at);
      out[0].set(l.subarray(this.at, this.at + take), written);
      if (out[1]) out[1].set(r.subarray(this.at, this.at + take), written);
      written += take;
      this.at += take;
      this.held -= take;
      if (this.at === l.length) {
        this.blocks.shift();
        this.at = 0;
      }
    }
    if (written < n) {
      for (const ch of out) ch.fill(0, written);
      if (this.started) ++this.gaps;
    }
    // About every 12 ms: the page keeps its lead from it.
    if (++this.quanta % 4 === 0 || written < n) this.port.postMessage({ held: this.held, gaps: this.gaps });
    return true;
  }
}

registerProcessor('emberstone-sound', EmberstoneSound);
