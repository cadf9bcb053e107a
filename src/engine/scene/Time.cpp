#include "engine/scene/Time.h"

#include <chrono>
#include <ctime>

namespace ember {

uint64_t WallClock::now() const {
  // 1/60 s is no whole number of ticks: count whole frames, so none is rounded on its own.
  if (injected_) return base_ + frames_ * kTicksPerSecond / 60;
  return systemNow();
}

uint64_t WallClock::systemNow() {
  using namespace std::chrono;
  const auto since = system_clock::now().time_since_epoch();
  const std::time_t t = system_clock::to_time_t(system_clock::now());
  std::tm local{};
  localtime_r(&t, &local);
  // Local time: the Unix time plus the zone's offset.
  const int64_t offsetSec = local.tm_gmtoff;
  // Ticks from 0001-01-01 to 1970-01-01.
  constexpr uint64_t kEpochTicks = 621355968000000000ull;
  const int64_t ticks = duration_cast<nanoseconds>(since).count() / 100 + offsetSec * 10000000ll;
  return kEpochTicks + static_cast<uint64_t>(ticks);
}

void WallClock::advanceMs(int64_t ms) {
  const uint64_t from = now();
  const uint64_t size = ms < 0 ? 0 - static_cast<uint64_t>(ms) : static_cast<uint64_t>(ms);
  const uint64_t step = size * 10000u;  // 100 ns ticks
  set(ms >= 0 ? from + step : (step > from ? 0 : from - step));
}

}  // namespace ember
