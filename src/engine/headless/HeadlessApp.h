// The null back end: no window, no audio device. Logic frames run back to back as fast as the
// machine allows; every sound cue action is still recorded by Audio for tests and the dump.
#pragma once

#include <functional>

namespace ember {
class World;
}

namespace ember::headless {

// Runs frames while `perFrame` (the automation step) says so; returns the number of frames run.
long run(World& world, const std::function<bool(World&)>& perFrame);

}  // namespace ember::headless
