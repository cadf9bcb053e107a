// The art and sound catalogues' recipes (content/art/sprites.json, content/sound/clips.json),
// checked when the content is read (Assets::load) and again by a back end before it bakes or
// renders one. Every value has its type and range (SceneLimits.h): baking a sprite and rendering a
// clip stay bounded in time and memory, and no number outside a float's or an int's range is ever
// converted. The formats are described in engine/media/SpriteBaker.h and engine/media/SoundSynth.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace ember {

// False with "field 'shapes[2].rect': what is wrong" in `error`. `work` (optional) receives the
// recipe's cost as pixels tested, an upper bound.
bool checkSpriteRecipe(const nlohmann::json& def, std::string& error, size_t* work = nullptr);
bool checkSoundRecipe(const nlohmann::json& def, std::string& error);

// "#rrggbb" / "#rrggbbaa" to 0xRRGGBBAA; false when it is not such a colour.
bool recipeColor(std::string_view text, uint32_t& rgba);
// "C4", "F#3", "Bb5" to a MIDI note number (C4 = 60), octaves 0 to 10; false otherwise.
bool noteNumber(std::string_view name, int& midi);

}  // namespace ember
