#include "engine/store/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "engine/base/Notices.h"
#include "engine/store/PrefsFile.h"
#include "engine/store/PrefsLock.h"
#include "engine/store/PrefsWriter.h"

namespace ember {

namespace {

const char* const kNotSaved = "this run's progress will not be saved";

uint32_t bitsOf(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

struct Prefs::Impl {
  Notices* notices = nullptr;
  std::string dir;
  std::string file;
  int dirFd = -1;                       // open while the store runs: it holds the directory's lock
  std::unique_ptr<PrefsWriter> writer;  // null: memory only

  std::map<std::string, Value, std::less<>> values;
  uint64_t changes = 0;  // bumped by every write that changes a value
  uint64_t handed = 0;   // `changes` when last handed to the writer
  Clock::time_point lastHandOff{};
  prefsfile::Entries snapshot;  // reused for every hand-off
  PrefsWriteStatus last;        // the writer's state at the latest look
  bool awaiting = false;        // handed over, not yet seen settled
  bool lastFailed = false;      // the latest settled write failed: try again

  void say(const std::string& text) {
    if (notices) notices->post("prefs: " + text);
  }

  void open(const WriterFactory& makeWriter);
  bool load(bool mayWrite);
  bool fallBack();
  std::string readWhole;  // the store file as read at start, when it is one the game wrote
  void handOff(Clock::time_point now);
  void refresh();

  template <class T>
  static bool same(const Value& a, const T& b) {
    auto* p = std::get_if<T>(&a);
    if constexpr (std::is_same_v<T, float>) {
      // By bits: -0.0 differs from 0.0, and a NaN stays the same NaN.
      return p && bitsOf(*p) == bitsOf(b);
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

void Prefs::Impl::open(const WriterFactory& makeWriter) {
  std::string err;
  if (!prefsfile::makeDirs(dir, err)) {
    say(err + "; " + kNotSaved);
    return;
  }
  dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    say("cannot open directory " + dir + ": " + std::strerror(errno) + "; " + kNotSaved);
    return;
  }
  const DirLock lock = lockDirectory(dirFd);
  const bool writable = ::faccessat(dirFd, ".", W_OK | X_OK, AT_EACCESS) == 0;
  const std::string whyNotWritable = writable ? std::string() : std::strerror(errno);
  const bool owner = lock != DirLock::heldByOther;
  // Only the owner may clear what interrupted writes left: anyone else could delete a write in
  // progress. Without locks on this file system nobody can tell, so leftovers stay.
  if (lock == DirLock::taken && writable) prefsfile::removeTempFiles(dirFd);
  const bool loaded = load(owner && writable);
  if (!owner)
    say("another copy of the game is using " + dir + "; " + kNotSaved);
  else if (!writable)
    say("cannot write to " + dir + " (" + whyNotWritable + "); " + kNotSaved);
  if (owner && writable && loaded) writer = makeWriter ? makeWriter(dirFd) : makePrefsWriter(dirFd);
  if (writer && !readWhole.empty()) writer->keepLastGood(dirFd, readWhole);
  readWhole.clear();
}

// The last good copy's values in place of a file that cannot be read; false when there is none
// that reads.
bool Prefs::Impl::fallBack() {
  std::string text, reason;
  prefsfile::Entries entries;
  if (prefsfile::readFile(dirFd, prefsfile::kLastGoodName, text) != prefsfile::ReadResult::ok ||
      !prefsfile::parse(text, entries, reason))
    return false;
  for (auto& e : entries) values.insert_or_assign(std::move(e.first), std::move(e.second));
  ++changes;  // the store file is written again from these at the first save
  return true;
}

// The stored values, the last good copy's, or a fresh store. False when this run must not write
// the file.
bool Prefs::Impl::load(bool mayWrite) {
  std::string text, reason;
  prefsfile::Entries entries;
  prefsfile::Integrity integrity = prefsfile::Integrity::unchecked;
  const std::string lastGood = dir + "/" + prefsfile::kLastGoodName;
  switch (prefsfile::readFile(dirFd, prefsfile::kFileName, text)) {
    case prefsfile::ReadResult::absent:
      // A fresh installation, or a power cut right after a bad file was kept aside: then the
      // last good copy is there.
      if (fallBack()) say(file + " is missing; started from the last good copy " + lastGood);
      return true;
    case prefsfile::ReadResult::failed: {
      // Not the content's fault: the file stays as it is, and writing now would replace it.
      const std::string why = std::strerror(errno);
      const bool back = fallBack();
      say("cannot read " + file + " (" + why + "); left it as it is; " +
          (back ? "started from the last good copy " + lastGood + "; " : std::string()) +
          kNotSaved);
      return false;
    }
    case prefsfile::ReadResult::tooLarge:
      reason = "larger than " + std::to_string(prefsfile::kMaxFileBytes) + " bytes";
      break;
    case prefsfile::ReadResult::ok:
      if (prefsfile::parse(text, entries, reason, &integrity)) {
        for (auto& e : entries) values.insert_or_assign(std::move(e.first), std::move(e.second));
        if (integrity == prefsfile::Integrity::differs)
          say(file +
              " was changed outside the game (its checksum does not match what it holds); "
              "loaded it as it is, and kept " +
              lastGood + " from before");
        else if (mayWrite)
          readWhole = std::move(text);  // the writer keeps it as the last good copy
        return true;
      }
      break;
  }
  if (!mayWrite) {
    // Someone else owns the file, or nobody can change it: leave it where it is.
    const bool back = fallBack();
    say("could not read " + file + " (" + reason + "); " +
        (back ? "started from the last good copy " + lastGood
              : std::string("started a fresh store")));
    return false;
  }
  std::string err;
  const std::string aside = prefsfile::keepAside(dirFd, prefsfile::kFileName, err);
  if (!aside.empty()) {
    const bool back = fallBack();
    say("could not read " + file + " (" + reason + "); kept it aside as " + dir + "/" + aside +
        (back ? " and went back to the last good copy " + lastGood : " and started a fresh store"));
    return true;
  }
  // Writing now would destroy the only copy of whatever the file holds.
  const bool back = fallBack();
  say("could not read " + file + " (" + reason + ") nor keep it aside (" + err + "); " +
      (back ? "started from the last good copy " + lastGood
            : std::string("started a fresh store")) +
      "; " + kNotSaved);
  return false;
}

void Prefs::Impl::handOff(Clock::time_point now) {
  // Assign element by element into the vector the writer handed back: in steady state the
  // strings reuse their buffers and the hand-off allocates nothing.
  snapshot.resize(values.size());
  size_t i = 0;
  for (const auto& kv : values) {
    snapshot[i].first = kv.first;
    snapshot[i].second = kv.second;
    ++i;
  }
  writer->submit(snapshot);
  handed = changes;
  lastHandOff = now;
  awaiting = true;
}

void Prefs::Impl::refresh() {
  last = writer->poll();
  if (!last.error.empty()) say("could not save " + file + ": " + last.error);
  if (last.settled == last.submitted) {
    awaiting = false;
    lastFailed = last.failed;
  }
}

Prefs::Prefs(std::string dir, Notices* notices, WriterFactory makeWriter)
    : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.notices = notices;
  if (dir.empty()) return;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  m.dir = std::move(dir);
  m.file = m.dir + "/" + prefsfile::kFileName;
  m.open(makeWriter);
}

Prefs::~Prefs() {
  commit();
  impl_->writer.reset();                         // joins a writer thread
  if (impl_->dirFd >= 0) ::close(impl_->dirFd);  // drops the lock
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
  if (m.changes == m.handed) return;
  if (!m.writer) {
    m.handed = m.changes;
    return;
  }
  m.handOff(Clock::now());
  m.refresh();
}

void Prefs::autosave() {
  const Impl& m = *impl_;
  if (!m.writer || (!m.awaiting && !m.lastFailed && m.changes == m.handed)) return;
  autosave(Clock::now());
}

void Prefs::autosave(Clock::time_point now) {
  Impl& m = *impl_;
  if (!m.writer) return;
  if (m.awaiting) m.refresh();
  const auto since = now - m.lastHandOff;
  if (m.changes != m.handed) {
    if (since >= kAutosaveInterval) m.handOff(now);
  } else if (m.lastFailed && !m.awaiting && since >= kRetryInterval) {
    m.handOff(now);
  }
}

bool Prefs::commit() {
  Impl& m = *impl_;
  if (!m.writer) {
    m.handed = m.changes;
    return true;
  }
  m.refresh();
  // A failed write is tried again here, since a commit promises the state is on disk.
  if (m.changes != m.handed || (m.lastFailed && !m.awaiting)) m.handOff(Clock::now());
  m.writer->finish();
  m.refresh();
  return !m.lastFailed;
}

std::string Prefs::path() const {
  return impl_->file;
}

bool Prefs::persistent() const {
  return impl_->writer != nullptr;
}

uint64_t Prefs::filesWritten() const {
  if (impl_->writer) impl_->refresh();
  return impl_->last.filesWritten;
}

Prefs::Clock::time_point Prefs::lastWritten() const {
  if (impl_->writer) impl_->refresh();
  return impl_->last.lastWritten;
}

void Prefs::simulateCrashBeforeRename(bool on) {
  if (impl_->writer) impl_->writer->simulateCrashBeforeRename(on);
}

}  // namespace ember
