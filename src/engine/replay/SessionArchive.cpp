/*
 * Keeps a bounded set of session recordings in one folder under the data directory. Creating a
 * session makes the folder, lists what is kept, deletes the oldest entries and only then opens a
 * new file, whose descriptor passes to the caller. The listing depends on the start time in each
 * recording's header, while the new name is built from the wall clock passed in. No state is held
 * between calls, so the folder is read afresh each time.
 */
#include "engine/replay/SessionArchive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/replay/Recording.h"
#include "engine/scene/Time.h"

namespace ember {

namespace fs = std::filesystem;

namespace {
bool isSession(const fs::path& p) {
  const std::string n = p.filename().string();
  return n.rfind("session-", 0) == 0 && p.extension() == ".rec";
}

// YYYYMMDD-HHMMSS of a wall-clock reading (ticks since year 1, local time).
std::string stamp(uint64_t ticks) {
  int64_t days = static_cast<int64_t>(ticks / WallClock::kTicksPerSecond / 86400);
  const int64_t secs = static_cast<int64_t>(ticks / WallClock::kTicksPerSecond % 86400);
  // Days since 0001-01-01 to a civil date (proleptic Gregorian).
  days += 306;  // from 0000-03-01
  // Years are counted from March so that a leap day falls last; 146097 is the days in 400
  // Gregorian years. Ticks 0 give days 306, doe 306, yoe 0, doy 306, mp 10, d 1, m 1, and y
  // becomes 1: 0001-01-01.
  const int64_t era = days / 146097, doe = days % 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", static_cast<int>(y),
                static_cast<int>(m), static_cast<int>(d), static_cast<int>(secs / 3600),
                static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
  return buf;
}
}  // namespace

std::string SessionArchive::dir(const std::string& dataDir) {
  return (fs::path(dataDir) / "recordings").string();
}

std::vector<std::string> SessionArchive::list(const std::string& dataDir) {
  struct Kept {
    uint64_t start;
    std::string path;
  };
  std::vector<Kept> kept;
  std::error_code ec;
  // A missing folder sets ec and gives an empty list; a failure midway ends the loop with what was
  // gathered so far.
  for (fs::directory_iterator it(dir(dataDir), ec), end; !ec && it != end; it.increment(ec)) {
    if (!isSession(it->path())) continue;
    uint64_t start = 0;
    if (recordingStartTime(it->path().string(), start))
      kept.push_back({start, it->path().string()});
  }
  // Oldest first: by the start the recording gives (a file's time may be anything), then name.
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
    return a.start != b.start ? a.start < b.start : a.path < b.path;
  });
  std::vector<std::string> out;
  for (auto& k : kept) out.push_back(std::move(k.path));
  return out;
}

int SessionArchive::create(const std::string& dataDir, uint64_t wallClockTicks, std::string& file,
                           std::string& error) {
  std::error_code ec;
  fs::create_directories(dir(dataDir), ec);
  if (ec) return error = "cannot make '" + dir(dataDir) + "': " + ec.message(), -1;
  std::vector<std::string> kept = list(dataDir);
  // Leaves at most kKeep - 1: with 5 kept, only i = 0 passes. Adding kKeep to i avoids the
  // unsigned wrap that size() - kKeep would have on a short list.
  for (size_t i = 0; i + kKeep <= kept.size(); ++i) ::unlink(kept[i].c_str());  // a link itself
  const std::string base = (fs::path(dir(dataDir)) / ("session-" + stamp(wallClockTicks))).string();
  for (int n = 1; n < 100000; ++n) {
    file = base + "-" + std::to_string(n) + ".rec";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    // Only a taken name is worth another number; other errors would likely repeat.
    if (errno != EEXIST) break;  // a dangling link is EEXIST too: the next name
  }
  error = "cannot create '" + file + "': " + std::strerror(errno);
  file.clear();
  return -1;
}

}  // namespace ember
