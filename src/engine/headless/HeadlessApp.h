// The null back end: no window, no audio device. Logic frames run back to back as fast as the
// machine allows, or paced at 60 a second of real time; every sound cue action is still recorded
// by Audio for tests and the dump.
#pragma once

#include <functional>

namespace ember {
class Engine;
}

namespace ember::headless {

// Runs frames while `perFrame` (the automation step) says so; returns the number of frames run.
// `realtime`: frame N starts N/60 s after the first, as in a window (outside checks that time
// what the game does, such as the store's kill test).
long run(Engine& world, const std::function<bool(Engine&)>& perFrame, bool realtime = false);

}  // namespace ember::headless
