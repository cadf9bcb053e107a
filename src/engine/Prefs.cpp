#include "engine/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "engine/Log.h"
#include "engine/PrefsFile.h"

namespace ember {

using prefsfile::Entries;

struct Prefs::Impl {
  Log* log = nullptr;
  std::string dir;
  std::string file;
  int dirFd = -1;
  bool persistent = false;  // a usable directory and a writer thread

  // Main thread only.
  std::map<std::string, Value, std::less<>> values;
  uint64_t changes = 0;       // bumped by every write that changes a value
  uint64_t savedChanges = 0;  // `changes` when last handed to the writer

  // Shared with the writer, under `mu`.
  std::mutex mu;
  std::condition_variable wake;  // main -> writer: a snapshot is pending, or stop
  std::condition_variable done;  // writer -> main: a snapshot is on disk (or failed)
  Entries pending;  // newest snapshot not yet taken; overwritten when the writer is behind
  bool hasPending = false;
  uint64_t handed = 0;    // snapshots handed over
  uint64_t finished = 0;  // the newest handed snapshot the writer has dealt with
  bool lastFailed = false;
  std::string error;  // the writer's latest failure, not yet logged
  bool stop = false;
  bool crashBeforeRename = false;
  std::atomic<uint64_t> filesWritten{0};
  std::thread writer;

  void say(const std::string& text) {
    if (log) log->once("prefs: " + text);
  }

  void open();
  void load();
  void handOff(std::unique_lock<std::mutex>& lk);
  void reportError(std::unique_lock<std::mutex>& lk);
  void writerLoop();

  template <class T>
  static bool same(const Value& a, const T& b) {
    auto* p = std::get_if<T>(&a);
    if constexpr (std::is_same_v<T, float>) {
      // By bits: -0.0 differs from 0.0, and a NaN stays the same NaN.
      return p && std::bit_cast<uint32_t>(*p) == std::bit_cast<uint32_t>(b);
    } else {
      return p && *p == b;
    }
  }

  // Writing the value a key already holds is no change: components that write every frame
  // must not turn every save into a file write.
  template <class T>
  void set(std::string_view key, T v) {
    auto it = values.find(key);
    if (it == values.end()) {
      values.emplace(std::string(key), std::move(v));
    } else if (same(it->second, v)) {
      return;
    } else {
      it->second = std::move(v);
    }
    ++changes;
  }
};

void Prefs::Impl::open() {
  std::string err;
  if (!prefsfile::makeDirs(dir, err)) {
    say(err + "; settings and progress will not be saved this run");
    return;
  }
  dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    say("cannot open directory " + dir + ": " + std::strerror(errno) +
        "; settings and progress will not be saved this run");
    return;
  }
  // A temporary file is what an interrupted save leaves; the store file still holds the state.
  ::unlinkat(dirFd, prefsfile::kTempName, 0);
  persistent = true;
  load();
}

void Prefs::Impl::load() {
  std::string text, reason;
  Entries entries;
  if (!prefsfile::readFile(dirFd, prefsfile::kFileName, text)) {
    if (errno == ENOENT) return;  // a fresh installation
    reason = std::strerror(errno);
  } else if (prefsfile::parse(text, entries, reason)) {
    for (auto& [k, v] : entries) values.insert_or_assign(std::move(k), std::move(v));
    return;
  }
  std::string err;
  const std::string aside = prefsfile::keepAside(dirFd, prefsfile::kFileName, err);
  if (!aside.empty()) {
    say("could not read " + file + " (" + reason + "); kept it aside as " + dir + "/" + aside +
        " and started a fresh store");
    return;
  }
  // Writing now would destroy the only copy of whatever the file holds.
  say("could not read " + file + " (" + reason + ") nor keep it aside (" + err +
      "); started a fresh store that will not be saved this run");
  persistent = false;
}

void Prefs::Impl::handOff(std::unique_lock<std::mutex>& lk) {
  // Assign element by element into the vector the writer handed back: in steady state the
  // strings reuse their buffers and the hand-off allocates nothing.
  pending.resize(values.size());
  size_t i = 0;
  for (const auto& [k, v] : values) {
    pending[i].first = k;
    pending[i].second = v;
    ++i;
  }
  hasPending = true;
  ++handed;
  lastFailed = false;
  lk.unlock();
  wake.notify_one();
  lk.lock();
}

void Prefs::Impl::reportError(std::unique_lock<std::mutex>& lk) {
  if (error.empty()) return;
  std::string text = std::move(error);
  error.clear();
  lk.unlock();
  say("could not save " + file + ": " + text);
  lk.lock();
}

void Prefs::Impl::writerLoop() {
  Entries work;
  std::unique_lock lk(mu);
  for (;;) {
    wake.wait(lk, [&] { return hasPending || stop; });
    if (!hasPending) return;
    std::swap(work, pending);
    hasPending = false;
    const uint64_t seq = handed;
    const bool crash = crashBeforeRename;
    lk.unlock();
    std::string err;
    const auto result = prefsfile::writeAtomically(dirFd, prefsfile::serialize(work), crash, err);
    lk.lock();
    if (result == prefsfile::WriteResult::written) {
      filesWritten.fetch_add(1, std::memory_order_relaxed);
      lastFailed = false;
    } else if (result == prefsfile::WriteResult::failed) {
      error = std::move(err);
      lastFailed = true;
    }
    finished = seq;
    done.notify_all();
  }
}

Prefs::Prefs(std::string dir, Log* log) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.log = log;
  if (dir.empty()) return;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  m.dir = std::move(dir);
  m.file = m.dir + "/" + prefsfile::kFileName;
  m.open();
  if (m.persistent) m.writer = std::thread([&m] { m.writerLoop(); });
}

Prefs::~Prefs() {
  Impl& m = *impl_;
  commit();
  if (m.writer.joinable()) {
    {
      std::lock_guard lk(m.mu);
      m.stop = true;
    }
    m.wake.notify_one();
    m.writer.join();
  }
  if (m.dirFd >= 0) ::close(m.dirFd);
}

int32_t Prefs::getInt(std::string_view k, int32_t d) const {
  auto it = impl_->values.find(k);
  if (it == impl_->values.end()) return d;
  auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : d;
}

float Prefs::getFloat(std::string_view k, float d) const {
  auto it = impl_->values.find(k);
  if (it == impl_->values.end()) return d;
  auto* v = std::get_if<float>(&it->second);
  return v ? *v : d;
}

std::string Prefs::getString(std::string_view k, std::string_view d) const {
  auto it = impl_->values.find(k);
  if (it == impl_->values.end()) return std::string(d);
  auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(d);
}

void Prefs::setInt(std::string_view k, int32_t v) {
  impl_->set(k, v);
}
void Prefs::setFloat(std::string_view k, float v) {
  impl_->set(k, v);
}
void Prefs::setString(std::string_view k, std::string_view v) {
  impl_->set(k, std::string(v));
}
bool Prefs::hasKey(std::string_view k) const {
  return impl_->values.count(k) != 0;
}

void Prefs::deleteAll() {
  if (impl_->values.empty()) return;
  impl_->values.clear();
  ++impl_->changes;
}

std::vector<std::pair<std::string, Prefs::Value>> Prefs::entries() const {
  return {impl_->values.begin(), impl_->values.end()};
}

void Prefs::save() {
  Impl& m = *impl_;
  // The common case, every frame: nothing changed. No lock, no system call, no wake-up.
  if (m.changes == m.savedChanges) return;
  m.savedChanges = m.changes;
  if (!m.persistent) return;
  std::unique_lock lk(m.mu);
  m.handOff(lk);
  m.reportError(lk);
}

void Prefs::commit() {
  Impl& m = *impl_;
  save();
  if (!m.persistent) return;
  std::unique_lock lk(m.mu);
  // A failed write is retried once here, since a commit promises the state is on disk.
  if (m.lastFailed && !m.hasPending && m.finished == m.handed) m.handOff(lk);
  m.done.wait(lk, [&] { return m.finished == m.handed; });
  m.reportError(lk);
}

std::string Prefs::path() const {
  return impl_->file;
}

uint64_t Prefs::filesWritten() const {
  return impl_->filesWritten.load(std::memory_order_relaxed);
}

void Prefs::simulateCrashBeforeRename(bool on) {
  std::lock_guard lk(impl_->mu);
  impl_->crashBeforeRename = on;
}

}  // namespace ember
