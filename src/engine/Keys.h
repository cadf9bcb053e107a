// The game's keys, whatever device holds them: the arrows, F (fire), Escape (quit in the menus),
// P (the level's pause button) and Back (a phone's back button or gesture, a browser's history
// back: the level's pause, then the back buttons' way out).
#pragma once

#include <cstdint>
#include <string_view>

namespace ember {

enum class Key : uint8_t { Left, Right, Up, F, Escape, P, Back, Count };
// "left" "right" "up" "f" "escape" "p" "back"
bool parseKey(std::string_view name, Key& out);

}  // namespace ember
