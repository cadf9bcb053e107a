// Fixed 1/60 s logic frames under a display of any refresh rate, and where between the last two
// logic frames each present draws (Motion.h).
//
// Every display frame the window tells the pacer how long the last one took; it answers how many
// logic frames are due (at most maxSteps: a longer stall is dropped, the game slows down rather
// than spiral) and the drawing's alpha. At 60 Hz (or when interpolation is off, or the machine
// cannot keep its display's rate) alpha is 1: one present per logic frame, showing it as it is.
// On a faster display alpha is the fraction of a logic frame that has passed since the newest one
// was due, so that a 120 Hz display draws each frame half-way and then whole-way and motion
// advances evenly at every present: the picture lags the newest logic frame by up to one frame,
// and nothing is ever extrapolated.
//
// The display's rate comes from SDL (its display mode) or, when unknown, from the intervals
// between display frames (a browser's animation frames, observe()) and between presents. Intervals
// within half a millisecond of a whole number of logic frames or of display frames count as exactly
// that (vsync jitter). When more than half of the last kWindow presents came late (1.5 display
// frames or more), interpolation falls back to one present per logic frame, and tries again after
// kRetry presents.
#pragma once

#include <array>
#include <string_view>

namespace ember {

// The store key of the setting (int: 1 interpolates on a fast display, 0 never; absent: 1).
inline constexpr std::string_view kSmoothMotionKey = "SmoothMotion";

class PresentPacer {
 public:
  static constexpr int kWindow = 16;
  static constexpr int kRetry = 600;
  double step = 1.0 / 60;  // seconds of one logic frame (shorter for a replay watched faster)
  double maxSteps = 5;

  struct Tick {
    int frames = 0;   // logic frames due now
    float alpha = 1;  // where the picture lies between the last two of them
  };

  // The display's refresh rate in Hz; 0: unknown (estimated from the presents).
  void setRefresh(double hz) { refresh_ = hz > 0 ? hz : 0; }
  void setInterpolation(bool on) { interpolation_ = on; }
  // One display frame of `seconds` has passed.
  Tick advance(double seconds);
  // A display frame came `seconds` after the one before (the browser's animation frames, which
  // come at the display's rate whether or not anything is presented): feeds the rate's estimate.
  void observe(double seconds);
  // A present came `seconds` after the one before, both in a run of presents (a still picture's
  // skipped presents are no interval): feeds the rate's estimate and the fallback.
  void presented(double seconds);
  // Seconds of one display frame (1/60 until known).
  double period() const;
  // Drawing between logic frames now: a display faster than 60 Hz, the setting on, the rate kept.
  bool interpolating() const;
  bool fellBack() const { return fellBack_; }
  // Seconds until the next logic frame is due.
  double untilNextFrame() const { return backlog_ >= step ? 0 : step - backlog_; }
  void reset() { backlog_ = 0; }

 private:
  double snap(double seconds) const;

  double backlog_ = 0;
  double refresh_ = 0;
  bool interpolation_ = true;
  std::array<double, kWindow> intervals_{};  // between presents
  int seen_ = 0;
  std::array<double, kWindow> frames_{};  // between display frames, for the rate
  int framesSeen_ = 0;
  bool fellBack_ = false;
  int sinceFallBack_ = 0;
};

}  // namespace ember
