// The debug log: one line of text per entry, kept in memory (tests, the state dump: at least the
// latest kKeptLines, older ones dropped and counted) and echoed to standard error when asked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace ember {

class Log {
 public:
  static constexpr size_t kKeptLines = 20000;
  void line(std::string text);
  // Logs `text` only the first time this exact text is seen (run-time misses: once, not per frame;
  // after kKeptLines distinct texts, every time).
  void once(std::string text);
  const std::vector<std::string>& lines() const { return lines_; }
  uint64_t dropped() const { return dropped_; }
  void setEcho(bool on) { echo_ = on; }
  void clear() { lines_.clear(), seen_.clear(), dropped_ = 0; }

 private:
  std::vector<std::string> lines_;
  uint64_t dropped_ = 0;
  std::unordered_set<std::string> seen_;
  bool echo_ = false;
};

}  // namespace ember
