#include "engine/headless/HeadlessApp.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

namespace ember::headless {

long run(Engine& world, const std::function<bool(Engine&)>& perFrame, bool realtime) {
  using Clock = std::chrono::steady_clock;
  const auto frame =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Time::kFrame));
  auto next = Clock::now();
  long n = 0;
  while (perFrame(world)) {
    if (realtime) {
      std::this_thread::sleep_until(next);
      // A frame that ran late does not make the next ones hurry: no catching up.
      next = std::max(next + frame, Clock::now());
    }
    world.frame();
    ++n;
  }
  return n;
}

}  // namespace ember::headless
