// The player's last sessions, kept as recordings in the data directory so that "it went wrong"
// can be replayed: <data dir>/recordings/session-YYYYMMDD-HHMMSS-N.rec (the start's wall clock).
// At most kKeep files, each stopping at kMaxBytes (hours of play): the oldest by the start time
// their own header gives are dropped when a new session begins. Only regular files named like
// that are ever touched (a link is never followed); an empty or unreadable one (a full disk, a
// copy just starting) is no kept session and takes no place.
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
  // Drops the oldest so that one more fits, then creates the new session's file under a name no
  // other has (O_EXCL: two copies started in the same second get two files). Its descriptor,
  // open for writing, with the name in `file`; -1 with `error` when the folder or the file cannot
  // be made.
  static int create(const std::string& dataDir, uint64_t wallClockTicks, std::string& file,
                    std::string& error);
};

}  // namespace ember
