// The game's keys, whatever device holds them: the arrows, F (fire), Escape (quit in the menus),
// P (the level's pause button) and Back (a phone's back button or gesture, a browser's history
// back: the level's pause, then the back buttons' way out); the sources that hold keys, and the
// pointer events that the input layer queues (Input.h) and a recording keeps.
#pragma once

#include <cstdint>
#include <string_view>

namespace ember {

enum class Key : uint8_t { Left, Right, Up, F, Escape, P, Back, Count };
// "left" "right" "up" "f" "escape" "p" "back"
bool parseKey(std::string_view name, Key& out);

enum class KeySource : uint8_t { Keyboard, Gamepad, OnScreen, Automation, Count };

// A queued pointer event (the numbers up to UpOn are the recording's too; the automation's
// hover and leave are recorded as its commands).
enum class PointerOp : uint8_t { Down, Move, Up, DownOn, UpOn, OverOn, Leave };

}  // namespace ember
