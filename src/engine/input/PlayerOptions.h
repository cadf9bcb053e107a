// The player's options that the engine applies, each under a store key of its own (none of the
// game's progress keys): the touch controls' size, opacity and left-handed layout, haptics, and
// the two drawn-only switches, screen shake and smooth motion. The key bindings are KeyBindings.h.
//
// Every option is read from the store at the start and at the end of every frame
// (applyPlayerOptions), so a change takes effect at once, whoever made it (the options board, an
// import, a script's `store set`), and a recording, which keeps the store at its start and every
// input that changed it, replays with the same options.
//
// Keys (absent: the default):
//   "TouchSize"        int  80..150, percent of the touch controls' size (never below the 9 mm
//                           a finger needs); default 100
//   "TouchOpacity"     int  30..100, percent; default 100
//   "TouchLeftHanded"  int  1: movement on the right, jump and fire on the left; default 0
//   "Haptics"          int  0 turns rumble and vibration off; default 1
//   "ScreenShake"      int  0 turns the drawn-only screen shake off; default 1
//   "SmoothMotion"     int  0 draws logic frames only (no positions between them); default 1
#pragma once

#include <string_view>

namespace ember {

class Engine;
class Prefs;
struct TouchStyle;

namespace options {

inline constexpr std::string_view kTouchSize = "TouchSize";
inline constexpr std::string_view kTouchOpacity = "TouchOpacity";
inline constexpr std::string_view kTouchLeftHanded = "TouchLeftHanded";
inline constexpr std::string_view kHaptics = "Haptics";
inline constexpr std::string_view kScreenShake = "ScreenShake";
inline constexpr std::string_view kSmoothMotion = "SmoothMotion";

inline constexpr int kTouchSizeMin = 80, kTouchSizeMax = 150;
inline constexpr int kTouchOpacityMin = 30, kTouchOpacityMax = 100;

// An option's value as the engine uses it: within its range, the default when absent.
int touchSizePercent(const Prefs& store);
int touchOpacityPercent(const Prefs& store);
bool flag(const Prefs& store, std::string_view key);  // the on/off ones, default on but
                                                      // TouchLeftHanded
TouchStyle touchStyle(const Prefs& store);

}  // namespace options

// Puts the store's options where the engine reads them (the touch style on the layout, haptics
// on or off).
void applyPlayerOptions(Engine& world);

}  // namespace ember
