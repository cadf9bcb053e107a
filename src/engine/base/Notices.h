// Problems the player should hear of, such as progress that is not being saved: each distinct
// text is printed once on standard error, logged once, and kept with the time it came so that a
// window can show it for a few seconds (render/DrawListBuilder.h). Main thread only.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace ember {

class Log;

class Notices {
 public:
  using Clock = std::chrono::steady_clock;
  struct Notice {
    std::string text;
    Clock::time_point at;  // when it was first posted
  };
  static constexpr double kShowSeconds = 6;  // on screen, from when a window could first show it
  static constexpr size_t kMax = 32;         // texts beyond this are printed and logged only

  explicit Notices(Log* log = nullptr) : log_(log) {}

  // Repeats of a text already posted are dropped.
  void post(std::string text);
  const std::vector<Notice>& list() const { return list_; }
  // Standard error is on by default: these messages are for the player.
  void setEcho(bool on) { echo_ = on; }

 private:
  Log* log_;
  std::vector<Notice> list_;
  std::vector<std::string> seen_;
  bool echo_ = true;
};

}  // namespace ember
