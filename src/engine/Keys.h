// The game's keys, whatever device holds them: the arrows, F (fire), Escape (quit in the menus)
// and P (the level's pause button).
#pragma once

#include <cstdint>
#include <string_view>

namespace ember {

enum class Key : uint8_t { Left, Right, Up, F, Escape, P, Count };
bool parseKey(std::string_view name, Key& out);  // "left" "right" "up" "f" "escape" "p"

}  // namespace ember
