// The player's last sessions, kept as recordings in the data directory so that "it went wrong"
// can be replayed: <data dir>/recordings/session-YYYYMMDD-HHMMSS-N.rec (local time at start).
// At most kKeep files, each stopping at kMaxBytes (hours of play): the oldest are dropped when a
// new session begins. Only files named like that are ever touched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ember {

struct SessionArchive {
  static constexpr size_t kKeep = 5;
  static constexpr uint64_t kMaxBytes = 4u << 20;

  static std::string dir(const std::string& dataDir);
  // The kept recordings, oldest first.
  static std::vector<std::string> list(const std::string& dataDir);
  // Drops the oldest so that one more fits and names the new session's file (made no older
  // than any kept one). Empty with `error` when the folder cannot be made.
  static std::string begin(const std::string& dataDir, uint64_t wallClockTicks, std::string& error);
};

}  // namespace ember
