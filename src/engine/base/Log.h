// The debug log: one line of text per entry, kept in memory (tests, the state dump) and echoed
// to standard error when asked.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace ember {

class Log {
 public:
  void line(std::string text);
  // Logs `text` only the first time this exact text is seen (run-time misses: once, not per frame).
  void once(std::string text);
  const std::vector<std::string>& lines() const { return lines_; }
  void setEcho(bool on) { echo_ = on; }
  void clear() { lines_.clear(), seen_.clear(); }

 private:
  std::vector<std::string> lines_;
  std::unordered_set<std::string> seen_;
  bool echo_ = false;
};

}  // namespace ember
