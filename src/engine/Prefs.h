// The preferences store: 32-bit integers, 32-bit floats and text by key, on an in-memory copy.
// A save hands a snapshot to a writer thread that writes a temporary file, flushes it, renames
// it over the old one and flushes the directory; a save with nothing changed does nothing.
// Saves faster than the disk are coalesced: only the newest snapshot is written. All calls come
// from the main thread. The file is <dir>/prefs.json (see PrefsFile.h for the format).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ember {

class Log;

class Prefs {
 public:
  using Value = std::variant<int32_t, float, std::string>;

  // `dir` empty: memory only. An unreadable file is moved aside (logged) and the store starts
  // fresh.
  explicit Prefs(std::string dir, Log* log = nullptr);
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

  void save();    // hands changes to the writer; returns at once
  void commit();  // save, then wait until the writer has finished (scene load, background, exit)
  std::string path() const;  // the store file; empty for memory only

  // Counts for tests and benchmarks: store files completely written (renamed into place).
  uint64_t filesWritten() const;
  // Tests: from now on the writer stops after flushing the temporary file and before the rename,
  // as a crash at that moment would.
  void simulateCrashBeforeRename(bool on);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ember
