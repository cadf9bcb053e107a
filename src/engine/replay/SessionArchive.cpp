#include "engine/replay/SessionArchive.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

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
    fs::file_time_type time;
    std::string path;
  };
  std::vector<Kept> kept;
  std::error_code ec;
  for (fs::directory_iterator it(dir(dataDir), ec), end; !ec && it != end; it.increment(ec)) {
    if (!isSession(it->path()) || !it->is_regular_file(ec)) continue;
    kept.push_back({it->last_write_time(ec), it->path().string()});
  }
  // Oldest first: by the last write (a session's end), then by name.
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
    return a.time != b.time ? a.time < b.time : a.path < b.path;
  });
  std::vector<std::string> out;
  for (auto& k : kept) out.push_back(std::move(k.path));
  return out;
}

std::string SessionArchive::begin(const std::string& dataDir, uint64_t wallClockTicks,
                                  std::string& error) {
  std::error_code ec;
  fs::create_directories(dir(dataDir), ec);
  if (ec) return error = "cannot make '" + dir(dataDir) + "': " + ec.message(), std::string();
  std::vector<std::string> kept = list(dataDir);
  for (size_t i = 0; i + kKeep <= kept.size(); ++i) fs::remove(kept[i], ec);
  const std::string base = (fs::path(dir(dataDir)) / ("session-" + stamp(wallClockTicks))).string();
  for (int n = 1;; ++n) {
    const std::string name = base + "-" + std::to_string(n) + ".rec";
    if (!fs::exists(name, ec)) return name;
  }
}

}  // namespace ember
