// Where the store's snapshots go: the seam between Prefs (the in-memory store, on the frame
// thread) and whatever makes them durable. Prefs hands over the whole store and goes on; it
// waits only in finish() (going to the background, exit).
//
// The native writer is a thread (PrefsWriterThread). A build without threads plugs in a writer
// that writes on the main thread and persists in its own rhythm: define makePrefsWriter in its
// own file pair instead of PrefsWriterThread.cpp, or pass a factory to Prefs.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/store/PrefsFile.h"

namespace ember {

struct PrefsWriteStatus {
  uint64_t submitted = 0;     // snapshots handed over so far
  uint64_t settled = 0;       // the newest handed-over snapshot that is written, or failed
  bool failed = false;        // whether the latest settled write failed
  std::string error;          // that failure's text, reported once (empty once taken)
  uint64_t filesWritten = 0;  // store files renamed into place
  std::chrono::steady_clock::time_point lastWritten;  // when the latest one was durable
};

class PrefsWriter {
 public:
  virtual ~PrefsWriter() = default;
  // Hands over the whole store. `snapshot` comes back holding a spare from an earlier hand-off,
  // so that in steady state handing over allocates nothing. Never waits on the disk; a snapshot
  // that a newer one replaces before it is written may be skipped (coalescing).
  virtual void submit(prefsfile::Entries& snapshot) = 0;
  // Returns once the newest snapshot is settled.
  virtual void finish() = 0;
  // The state of the writes; takes the error text.
  virtual PrefsWriteStatus poll() = 0;
  // Tests: from now on writes stop after flushing the temporary file and before the rename, as a
  // crash at that moment would.
  virtual void simulateCrashBeforeRename(
      bool on) = 0;  // Keeps `text`, the store file as it was read whole at start, as the last good
                     // copy
  // (prefsfile::kLastGoodName) through the same atomic write, unless that copy already holds it.
  // This one writes at once; a writer with a thread of its own writes it there.
  virtual void keepLastGood(int dirFd, const std::string& text) { writeLastGood(dirFd, text); }

 protected:
  static void writeLastGood(int dirFd, const std::string& text);
};

// The build's writer for the store file in the open directory `dirFd` (not owned).
std::unique_ptr<PrefsWriter> makePrefsWriter(int dirFd);

}  // namespace ember
