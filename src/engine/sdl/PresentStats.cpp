/*
 * Gathers drawing times and input delays while the window runs and prints a summary of them. An
 * input waits in one slot until a logic frame has taken it and a present follows; inputs arriving
 * meanwhile are not timed separately.
 */
#include "engine/sdl/PresentStats.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace ember::sdl {

PresentStats::PresentStats() : on_(std::getenv("EMBER_PRESENT_STATS") != nullptr) {}

void PresentStats::presented(double seconds) {
  ++presents_;
  // A present that comes before the logic frame leaves the input waiting, since that picture
  // cannot show its effect yet.
  if (inputAt_ >= 0 && inputTaken_) {
    if (on_) latencies_.push_back(seconds - inputAt_);
    inputAt_ = -1;
  }
}

void PresentStats::print(double seconds) const {
  if (!on_) return;
  std::vector<double> d = draws_;
  std::sort(d.begin(), d.end());
  auto at = [&](double q) {
    // Index into the sorted times, cut down to a whole number: with 4 samples p50 reads index 2
    // and p99 index 3.
    return d.empty() ? 0.0 : d[std::min(d.size() - 1, static_cast<size_t>(q * d.size()))] * 1000;
  };
  const double span = seconds - start_;
  const double mean =
      latencies_.empty()
          ? 0
          : std::accumulate(latencies_.begin(), latencies_.end(), 0.0) / latencies_.size();
  const double worst =
      latencies_.empty() ? 0 : *std::max_element(latencies_.begin(), latencies_.end());
  std::fprintf(stderr,
               "emberstone: presents %llu in %.1f s (%.1f a second); drawing p50 %.3f ms, p99 "
               "%.3f ms, max %.3f ms; input to present: %zu inputs, mean %.1f ms, max %.1f ms\n",
               static_cast<unsigned long long>(presents_), span,
               span > 0 ? static_cast<double>(presents_) / span : 0.0, at(0.5), at(0.99),
               d.empty() ? 0.0 : d.back() * 1000, latencies_.size(), mean * 1000, worst * 1000);
}

}  // namespace ember::sdl
