/*
 * Moves snapshots from the frame thread to one writer thread through a single slot guarded by the
 * mutex, with no queue behind it. The writer empties the slot under the lock, writes with the lock
 * released, then records the outcome under the lock again, which wakes finish() and is what poll()
 * reads.
 */
#include "engine/store/PrefsWriterThread.h"

namespace ember {

std::unique_ptr<PrefsWriter> makePrefsWriter(int dirFd) {
  return std::make_unique<PrefsWriterThread>(dirFd);
}

PrefsWriterThread::PrefsWriterThread(int dirFd) : dirFd_(dirFd), thread_([this] { loop(); }) {}

PrefsWriterThread::~PrefsWriterThread() {
  {
    std::lock_guard lk(mu_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void PrefsWriterThread::submit(prefsfile::Entries& snapshot) {
  {
    std::lock_guard lk(mu_);
    // The caller gets the slot's former contents back, possibly an older snapshot that was never
    // written, so it must overwrite them before the next hand-off.
    pending_.swap(snapshot);
    hasPending_ = true;
    ++status_.submitted;
  }
  wake_.notify_one();
}

void PrefsWriterThread::finish() {
  std::unique_lock lk(mu_);
  // The last good copy counts as work handed over: a commit returns with no write of ours open.
  done_.wait(lk, [&] {
    return status_.settled == status_.submitted && lastGood_.empty() && !writingLastGood_;
  });
}

PrefsWriteStatus PrefsWriterThread::poll() {
  std::lock_guard lk(mu_);
  PrefsWriteStatus s = status_;
  status_.error.clear();
  return s;
}

void PrefsWriterThread::simulateCrashBeforeRename(bool on) {
  std::lock_guard lk(mu_);
  crashBeforeRename_ = on;
}

void PrefsWriterThread::keepLastGood(int, const std::string& text) {
  {
    std::lock_guard lk(mu_);
    lastGood_ = text;
  }
  wake_.notify_one();
}

void PrefsWriterThread::loop() {
  prefsfile::Entries work;
  std::unique_lock lk(mu_);
  for (;;) {
    wake_.wait(lk, [&] { return hasPending_ || stop_ || !lastGood_.empty(); });
    if (!lastGood_.empty()) {
      const std::string copy = std::move(lastGood_);
      // A moved-from string has unspecified contents, and both this loop and finish() test it for
      // empty.
      lastGood_.clear();
      writingLastGood_ = true;
      lk.unlock();
      writeLastGood(dirFd_, copy);
      lk.lock();
      writingLastGood_ = false;
      done_.notify_all();
      continue;
    }
    if (!hasPending_) return;  // stopping, and everything handed over is settled
    work.swap(pending_);       // the frame thread gets `work`'s buffers back at its next hand-off
    hasPending_ = false;
    // Read under the same lock as the swap, so it belongs to the snapshot taken: if 3 and 4 arrive
    // while 2 is being written, the next turn takes 4 and `settled` goes from 2 to 4.
    const uint64_t seq = status_.submitted;
    const bool crash = crashBeforeRename_;
    lk.unlock();
    std::string err;
    const auto result = prefsfile::writeAtomically(dirFd_, prefsfile::serialize(work), crash, err);
    const auto now = std::chrono::steady_clock::now();
    lk.lock();
    status_.failed = result == prefsfile::WriteResult::failed;
    if (result == prefsfile::WriteResult::written) {
      ++status_.filesWritten;
      status_.lastWritten = now;
    } else if (status_.failed) {
      status_.error = std::move(err);
    }
    status_.settled = seq;
    done_.notify_all();
  }
}

}  // namespace ember
