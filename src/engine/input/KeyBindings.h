// Which keyboard key and which gamepad button work each of the game's keys: the player's own
// choice, kept in the store, or the defaults.
//
// Five of the game's keys can be bound, on each device: move left, move right, jump (Up), fire (F)
// and pause (P). A binding is one device key; the store holds its name (SDL's names: scancode
// names such as "Left", "Q", "Space", "Left Shift" for the keyboard, button names such as "a",
// "dpleft", "start" for a gamepad) under a key of its own ("KeyLeft" .. "PadPause"). Absent or
// empty, the defaults hold: Left/A, Right/D, Up/W/Space, F, P on the keyboard; d-pad left, d-pad
// right, A/d-pad up, X, Start on a gamepad. So F stays the throw-all shortcut until the player
// binds fire to another key. The gamepad's left stick always moves and jumps.
//
// A device key works one game key at most: binding a name that another action already holds (its
// own binding or a default) is refused, and so are the keys the game keeps for itself (Escape and
// the phone's back key, F11 and F3 on the keyboard; Back and Guide on a gamepad).
//
// Pure functions of the store: the back end asks on every key event, so a binding made (or
// reset, or imported) takes effect at once, and a replay (its store in memory, its keys recorded
// as game keys) is unaffected by what the watcher's devices say.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Keys.h"

namespace ember {

class Prefs;

enum class KeyDevice : uint8_t { Keyboard, Gamepad };
// "keyboard" "gamepad"
bool parseKeyDevice(std::string_view name, KeyDevice& out);
const char* keyDeviceName(KeyDevice d);

struct BindableKey {
  Key key;
  const char* id;     // "left" "right" "jump" "fire" "pause"
  const char* label;  // what the options board calls it
  const char* keyboardStoreKey;
  const char* gamepadStoreKey;
  std::array<const char*, 3> keyboardDefaults;  // null past the last
  std::array<const char*, 3> gamepadDefaults;
};

inline constexpr std::array<BindableKey, 5> kBindableKeys{{
    {Key::Left, "left", "Move left", "KeyLeft", "PadLeft", {"Left", "A"}, {"dpleft"}},
    {Key::Right, "right", "Move right", "KeyRight", "PadRight", {"Right", "D"}, {"dpright"}},
    {Key::Up, "jump", "Jump", "KeyJump", "PadJump", {"Up", "W", "Space"}, {"a", "dpup"}},
    {Key::F, "fire", "Fire", "KeyFire", "PadFire", {"F"}, {"x"}},
    {Key::P, "pause", "Pause", "KeyPause", "PadPause", {"P"}, {"start"}},
}};

// The bindable key with this id ("jump"), or null.
const BindableKey* findBindable(std::string_view id);
const BindableKey* findBindable(Key key);

// The device key names that work `b` now: the stored binding, else the defaults.
std::vector<std::string> boundNames(const Prefs& store, KeyDevice d, const BindableKey& b);
// The game key a device key works now, if any (bindable keys only; the fixed ones are the back
// end's own).
std::optional<Key> boundKey(const Prefs& store, KeyDevice d, std::string_view name);
// The keys the game keeps: never bound.
bool reservedName(KeyDevice d, std::string_view name);

enum class BindOutcome { Bound, Unchanged, Taken, Reserved, Unknown };
// Binds `name` to `b` on `d` unless it is taken by another bindable key (then `holder` is that
// one) or reserved. Unknown: an empty or overlong name.
BindOutcome bind(Prefs& store, KeyDevice d, const BindableKey& b, std::string_view name,
                 const BindableKey** holder = nullptr);
// Every binding of both devices back to the defaults.
void resetBindings(Prefs& store);

// A name for people: "Left" -> "Left", "dpleft" -> "D-pad left", "a" -> "A".
std::string displayName(KeyDevice d, std::string_view name);
// The names that work `b`, joined for a label: "Left / A".
std::string boundText(const Prefs& store, KeyDevice d, const BindableKey& b);

}  // namespace ember
