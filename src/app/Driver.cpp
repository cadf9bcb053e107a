/*
 * Steps a driver to its end, flat out or held to real time, then finishes it.
 */
#include "app/Driver.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/Run.h"
#include "engine/scene/Time.h"

namespace emberstone::app {

int Driver::runNatively() {
  if (!run_.opt.realtime) {
    while (step()) {
    }
    return finish();
  }
  using Clock = std::chrono::steady_clock;
  const auto frame = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(ember::Time::kFrame));
  auto next = Clock::now();
  do {
    std::this_thread::sleep_until(next);
    // With 16.7 ms frames, waking at 40 ms for a step due at 16.7 sets next to 40, not 33.3.
    next = std::max(next + frame, Clock::now());
  } while (step());
  return finish();
}

}  // namespace emberstone::app
