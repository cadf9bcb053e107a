// The preferences store: 32-bit integers, 32-bit floats and text by key, on an in-memory copy.
// All calls come from the main thread, and none of them waits on the disk except commit().
//
// Durability: a save hands a snapshot of the whole store to the writer (PrefsWriter.h), which
// writes a temporary file of its own, flushes it, renames it over the old one and flushes the
// directory, coalescing saves that come faster than the disk. A save with nothing changed does
// nothing. Between saves, autosave() (once a frame) hands over any change at most
// kAutosaveInterval after it was made, so that a kill loses nothing older than about a second.
//
// The data directory: the file is <dir>/prefs.json (PrefsFile.h for the format). The copy of the
// game that holds the directory's lock owns the file; any other copy, a read-only directory or a
// file that cannot be read runs memory-only (the values it could read are still there). Content
// that is not a store file is moved aside and the store starts fresh. Each such problem is
// posted once to Notices (standard error, the log, on screen).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ember {

class Notices;
class PrefsWriter;

class Prefs {
 public:
  using Value = std::variant<int32_t, float, std::string>;
  using Clock = std::chrono::steady_clock;
  // Makes the writer for the open data directory; empty: the build's (makePrefsWriter).
  using WriterFactory = std::function<std::unique_ptr<PrefsWriter>(int dirFd)>;

  // Unsaved changes go to the writer at most this long after they were made (or after the
  // previous hand-off), and a failed write is tried again after kRetryInterval.
  static constexpr Clock::duration kAutosaveInterval = std::chrono::milliseconds(200);
  static constexpr Clock::duration kRetryInterval = std::chrono::seconds(2);

  // `dir` empty: memory only, silently.
  explicit Prefs(std::string dir, Notices* notices = nullptr, WriterFactory makeWriter = {});
  ~Prefs();  // commits and waits for the writer
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  int32_t getInt(std::string_view key, int32_t def = 0) const;
  float getFloat(std::string_view key, float def = 0) const;
  std::string getString(std::string_view key, std::string_view def = {}) const;
  void setInt(std::string_view key, int32_t v);
  void setFloat(std::string_view key, float v);
  void setString(std::string_view key, std::string_view v);
  bool hasKey(std::string_view key) const;
  void deleteAll();
  // All entries in key order (the state dump).
  std::vector<std::pair<std::string, Value>> entries() const;

  // Hands changes to the writer and returns at once (the game's save, a scene load).
  void save();
  // Once a frame: hands over changes no save has, and retries a failed write, in the rhythm
  // above. Costs nothing while everything is handed over.
  void autosave();
  void autosave(Clock::time_point now);  // tests: with their own clock
  // Hands over what is unsaved and waits until the writer has finished (background, exit).
  // False when the latest write failed (said through Notices): the file holds older values.
  bool commit();

  std::string path() const;  // the store file; empty for memory only
  bool persistent() const;   // whether this run's changes reach the file

  // Tests and benchmarks: store files completely written (renamed into place), and when the
  // latest of them was.
  uint64_t filesWritten() const;
  Clock::time_point lastWritten() const;
  void simulateCrashBeforeRename(bool on);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ember
