// The state dump: one JSON object with the frame, clocks, scene, every object (with its parts
// and the game's components with every registered field), the store, the log, the sound cue
// record, the scene loads and the quit flag. Automation and outside checks read it by name.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace ember {

class Engine;

nlohmann::json stateDump(Engine& world);
bool writeStateDump(Engine& world, const std::string& file, std::string& error);

}  // namespace ember
