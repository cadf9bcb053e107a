// The browser's store writer. The page has no threads (they would need shared memory and
// cross-origin isolation headers), so each snapshot is written at once on the main thread into
// the page's in-memory file system, which costs no disk wait, and the page persists that file
// system to IndexedDB (web/pre.js): batched after a write, at once in finish() (the page hidden
// or closed, the end of a run).
#pragma once

#include "engine/store/PrefsWriter.h"

namespace ember {

class PrefsWriterWeb final : public PrefsWriter {
 public:
  explicit PrefsWriterWeb(int dirFd) : dirFd_(dirFd) {}

  void submit(prefsfile::Entries& snapshot) override;
  void finish() override;
  PrefsWriteStatus poll() override;
  void simulateCrashBeforeRename(bool on) override { crashBeforeRename_ = on; }

 private:
  const int dirFd_;
  bool crashBeforeRename_ = false;
  PrefsWriteStatus status_;
};

}  // namespace ember
