// Renders the sound catalogue's recipes (content/sound/clips.json) to mono PCM. Pure: no SDL, so
// every build can render and test the sound; a back end only hands the samples to its mixer.
//
// An effect: {"wave": sine|square|triangle|saw|noise, "freq": [start, end] Hz (exponential
// sweep), "duration" s, "attack"/"release" s (linear), "volume" 0..1, "duty" 0..1 (square),
// "noise" 0..1 (white noise mixed in), "arp": [semitones] stepped at "arpRate" Hz,
// "vibrato": [rate Hz, depth semitones], "layers": [effect, ...] summed, "delay" s (a layer's
// start)}. Noise is sample-and-hold at the current frequency, so its pitch can sweep too.
// Music: {"music": {"bpm", "steps" (per beat), "tracks": [{"wave", "volume", "duty",
// "notes": "C4 - E4 . G#4"}]}}: one token per step, '-' holds the note, '.' rests. Its length
// is a whole number of steps, so it loops without a seam.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ember {

// Samples in -1..1 at `rate` Hz; false with `error` when the recipe is malformed.
bool synthesise(const nlohmann::json& recipe, int rate, std::vector<float>& out,
                std::string& error);
// MIDI note number of "C4", "F#3", "Bb5" (C4 = 60); false if it is not a note name.
bool parseNote(const std::string& name, int& midi);

}  // namespace ember
