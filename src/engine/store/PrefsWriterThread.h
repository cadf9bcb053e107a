// The native store writer: a thread that serialises each snapshot and writes it atomically
// (PrefsFile), coalescing snapshots that come faster than the disk takes them (a slider dragged
// while the options board saves every frame). submit() takes a lock held only for a swap, never
// across a write.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/store/PrefsWriter.h"

namespace ember {

class PrefsWriterThread final : public PrefsWriter {
 public:
  explicit PrefsWriterThread(int dirFd);
  ~PrefsWriterThread() override;  // writes what is pending, then stops

  void submit(prefsfile::Entries& snapshot) override;
  void finish() override;
  PrefsWriteStatus poll() override;
  void simulateCrashBeforeRename(bool on) override;
  void keepLastGood(int dirFd, const std::string& text) override;

 private:
  void loop();

  const int dirFd_;
  std::mutex mu_;
  std::condition_variable wake_;  // frame thread -> writer: a snapshot is pending, or stop
  std::condition_variable done_;  // writer -> frame thread: a snapshot is settled
  prefsfile::Entries pending_;    // newest snapshot not yet taken
  bool hasPending_ = false;
  std::string lastGood_;          // a last good copy to keep, written before the next snapshot
  bool writingLastGood_ = false;  // the writer is writing that copy now (finish waits for it)
  bool stop_ = false;
  bool crashBeforeRename_ = false;
  PrefsWriteStatus status_;
  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace ember
