// The window's own figures, printed on standard error as the window closes when the environment
// variable EMBER_PRESENT_STATS is set (the window test and tools/window_figures.py read them):
//
//   emberstone: presents N in S s (R a second); drawing p50 A ms, p99 B ms, max C ms;
//   input to present: K inputs, mean D ms, max E ms
//
// Drawing is the main thread's own work for one present: building the draw list and rasterising
// it, up to the present call (which hands the picture to the GL driver and may wait for the
// display). Input to present is from an input event's arrival to the end of the first present
// after a logic frame that took it.
#pragma once

#include <cstdint>
#include <vector>

namespace ember::sdl {

class PresentStats {
 public:
  PresentStats();
  bool on() const { return on_; }
  void started(double seconds) { start_ = seconds; }
  void drawn(double seconds) {
    if (on_) draws_.push_back(seconds);
  }
  // An input arrived at `seconds`; the first one not yet shown counts.
  void input(double seconds) {
    if (inputAt_ < 0) inputAt_ = seconds, inputTaken_ = false;
  }
  void logicFrameRan() {
    if (inputAt_ >= 0) inputTaken_ = true;
  }
  void presented(double seconds);
  void print(double seconds) const;

 private:
  bool on_ = false;
  double start_ = 0;
  uint64_t presents_ = 0;
  std::vector<double> draws_, latencies_;
  double inputAt_ = -1;
  bool inputTaken_ = false;
};

}  // namespace ember::sdl
