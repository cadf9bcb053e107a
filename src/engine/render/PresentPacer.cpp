#include "engine/render/PresentPacer.h"

#include <algorithm>
#include <cmath>

namespace ember {

namespace {
constexpr double kJitter = 0.0005;  // seconds
constexpr double kFast = 61;        // Hz: above this a display draws between logic frames
}  // namespace

double PresentPacer::snap(double seconds) const {
  for (double unit : {step, period()}) {
    const double k = std::round(seconds / unit);
    if (k >= 1 && std::fabs(seconds - k * unit) < kJitter) return k * unit;
  }
  return seconds;
}

PresentPacer::Tick PresentPacer::advance(double seconds) {
  if (!(seconds > 0)) seconds = 0;
  backlog_ += snap(seconds);
  Tick t;
  t.frames = static_cast<int>(std::floor(backlog_ / step + 1e-9));
  if (t.frames > maxSteps) {
    t.frames = static_cast<int>(maxSteps);
    backlog_ = 0;  // too far behind: drop the rest
  } else {
    backlog_ = std::max(0.0, backlog_ - t.frames * step);
  }
  if (interpolating()) t.alpha = static_cast<float>(std::clamp(backlog_ / step, 0.0, 1.0));
  return t;
}

void PresentPacer::observe(double seconds) {
  if (!(seconds > 0) || seconds > 0.25) return;  // a hidden page's pause is no display frame
  frames_[static_cast<size_t>(framesSeen_++ % kWindow)] = seconds;
}

void PresentPacer::presented(double seconds) {
  if (!(seconds > 0)) return;
  observe(seconds);
  if (fellBack_) {
    if (++sinceFallBack_ >= kRetry) fellBack_ = false, seen_ = 0;
    return;
  }
  intervals_[static_cast<size_t>(seen_ % kWindow)] = seconds;
  ++seen_;
  if (seen_ < kWindow) return;
  const double p = period();
  int late = 0;
  for (double v : intervals_)
    if (v >= 1.5 * p) ++late;
  if (late * 2 > kWindow) fellBack_ = true, sinceFallBack_ = 0;
}

double PresentPacer::period() const {
  if (refresh_ > 0) return 1 / refresh_;
  if (framesSeen_ < kWindow) return 1.0 / 60;
  // The shortest quarter of the intervals: frames that missed a vertical blank are longer.
  std::array<double, kWindow> v = frames_;
  std::sort(v.begin(), v.end());
  return v[kWindow / 4];
}

bool PresentPacer::interpolating() const {
  return interpolation_ && !fellBack_ && 1 / period() > kFast;
}

}  // namespace ember
