// The state dump: one JSON object with the frame, clocks, scene, every object (with its parts
// and the game's components with every registered field), the store, the log, the sound cue
// record, the ad client's record, the scene loads and the quit flag. Automation and outside checks
// read it by name.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace ember {

class Engine;

nlohmann::json stateDump(Engine& world);
// The dump as text: on one line (`indent` < 0) or indented. Text in the state that is not valid
// UTF-8 (a store value, a log line quoting a file's raw bytes) comes out with U+FFFD in place of
// the bad bytes, so the dump is always written.
std::string stateDumpText(Engine& world, int indent);
// Writes the dump to `file`, or on one line to standard output for "-"; false with `error`.
bool writeStateDump(Engine& world, const std::string& file, std::string& error);
// The world's state as the dump shows it, without real time: equal digests, equal final states
// (a recording's end record keeps it). Any text is hashed as the dump writes it (invalid UTF-8
// replaced), so any state has a digest.
uint64_t stateDigest(Engine& world);

}  // namespace ember
