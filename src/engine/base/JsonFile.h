// Reading content JSON (scenes, templates, the scene catalogue, animation controllers, art and
// sound catalogues). The file's size and nesting depth are bounded before it is parsed, and every
// exception of the JSON library is caught here, so that no reader of content ever meets one.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/base/SceneLimits.h"

namespace ember {

// Reads and parses `file`. False with "FILE: what is wrong" in `error`: not a readable file,
// larger than `maxBytes`, nested deeper than limits::kMaxJsonDepth, or not valid JSON.
bool readJsonFile(const std::string& file, nlohmann::json& out, std::string& error,
                  size_t maxBytes = limits::kMaxFileBytes);
// The same for text already in memory; `name` is the file named in the error.
bool parseJsonText(std::string_view text, const std::string& name, nlohmann::json& out,
                   std::string& error);
// A JSON number checked against `r` before it becomes a float or an int (a value outside a
// float's range must never be converted). False for anything else, `out` unchanged.
bool readNumber(const nlohmann::json& v, limits::Range r, float& out);
bool readInteger(const nlohmann::json& v, limits::Range r, int& out);

}  // namespace ember
