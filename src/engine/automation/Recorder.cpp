/*
 * Turns input calls into records held in memory on the frame thread and moves them to the file in
 * batches that end on a mark. Each input method fills a RecordedEvent and passes it to add(),
 * which stamps the frame; frameEnded() places the marks and calls handOver(). With a writer
 * thread, pending_ under m_ carries the bytes to writeLoop(); without one, handOver() writes them
 * itself. open() comes first, then the frames, then end() and finish(). stopped_ refuses further
 * events, while open_ holds the descriptor until close().
 */
#include "engine/automation/Recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/automation/StateDump.h"
#include "engine/media/Audio.h"
#include "engine/replay/ContentHash.h"
#include "engine/scene/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiSystem.h"

// A browser build without threads writes on the frame thread, into its in-memory files.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define EMBER_RECORDER_NO_THREAD 1
#endif

namespace ember {

namespace {
// How far the wall clock of a player's window may drift from the system's before it is set
// back: 1 s in ticks.
constexpr uint64_t kClockSlack = WallClock::kTicksPerSecond;
constexpr uint64_t kClockCheckEvery = 60;  // frames

// write() may take fewer bytes than asked: if 4 of 10 go out, done becomes 4 and the next call
// offers the remaining 6.
bool writeAll(int fd, const std::string& bytes, std::string& error) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A return of 0 sets no errno, so it is reported as EIO instead of looping without progress.
    if (n <= 0) return error = std::strerror(n < 0 ? errno : EIO), false;
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

Recorder::Recorder(Engine& world) : world_(world) {}

bool Recorder::startOf(Engine& world, const std::string& firstScene, uint32_t flags,
                       RecordingHeader& h, std::string& error) {
  h = RecordingHeader{};
  if (!contentHash(world.config().contentDir, h.contentHash, error)) return false;
  h.seed = world.config().seed;
  h.startScene = firstScene;
  h.wallClock = world.wallClock().now();  // the system's, or what a test injected
  h.flags = flags;
  if (world.audio().recording()) h.flags |= kRecordedSounds;
  h.screen = world.ui().screen().metrics();
  h.store = world.prefs().entries();
  h.log.assign(world.log().lines().begin(), world.log().lines().end());
  return true;
}

Recorder::~Recorder() {
  close();
}

bool Recorder::open(const std::string& file, const RecordingHeader& header, std::string& error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return error = "cannot write the recording '" + file + "': " + std::strerror(errno), false;
  return open(fd, file, header, error);
}

bool Recorder::open(int fd, const std::string& file, const RecordingHeader& header, std::string&) {
  fd_ = fd;
  file_ = file;
  writer_.beginFile(header);
  // Replayer::restoreStart() makes the same call with the same reading, so game code sees the same
  // times in both runs.
  world_.wallClock().followFrames(header.wallClock);
  open_ = true;
  world_.setRecorder(this);
#ifndef EMBER_RECORDER_NO_THREAD
  // Started after fd_ and file_ are set, because writeLoop() uses both and their assignment takes
  // no lock.
  thread_ = std::thread([this] { writeLoop(); });
#endif
  handOver();  // the header is on disk before the first frame
  return true;
}

std::string Recorder::problem() const {
  std::lock_guard<std::mutex> lock(m_);
  return problem_;
}

// The stamp is the frame counter between frames. An input stamped 120 is applied by
// Replayer::beforeFrame() when its own counter is at 120, ahead of the same frame.
void Recorder::add(RecordedEvent& e) {
  e.frame = world_.time().frame();
  writer_.event(e);
}

void Recorder::key(Key k, bool down, KeySource source) {
  // live() also refuses calls made inside a frame: a replay produces those again by running the
  // frame, so recording them would apply them twice.
  if (!live()) return;
  RecordedEvent e;
  e.kind = RecordKind::Key;
  e.key = k == Key::Count ? kEveryKey : static_cast<uint8_t>(k);
  e.down = down;
  e.source = static_cast<uint8_t>(source);
  add(e);
}

void Recorder::pointer(PointerOp op, int pointer, Vec2 screen, ObjectId target, unsigned ahead) {
  if (!live()) return;
  RecordedEvent e;
  e.kind = RecordKind::Pointer;
  e.op = static_cast<uint8_t>(op);
  e.ahead = static_cast<uint8_t>(ahead);
  e.pointer = pointer;
  e.x = screen.x;
  e.y = screen.y;
  e.slot = target.index;
  e.generation = target.generation;
  // The path lets the replay notice that the slot and generation lead to a different object than
  // the one pressed here.
  if (const GameObject* o = world_.get(target)) e.text = o->path();
  add(e);
}

void Recorder::command(std::string line) {
  if (!live()) return;
  RecordedEvent e;
  e.kind = RecordKind::Command;
  e.text = std::move(line);
  add(e);
}

void Recorder::focus(bool back) {
  if (!live()) return;
  RecordedEvent e;
  e.kind = RecordKind::Focus;
  e.down = back;
  add(e);
  // Forced, so even a drift under one second is corrected. The Clock record follows the Focus
  // record, and a replay applies them in that order.
  if (back && followSystem_) resyncClock(true);  // no catching up on the time away
}

void Recorder::screen(const ScreenMetrics& m) {
  if (!live()) return;
  RecordedEvent e;
  e.kind = RecordKind::Screen;
  e.screen = m;
  add(e);
}

void Recorder::resyncClock(bool force) {
  WallClock& clock = world_.wallClock();
  const uint64_t system = WallClock::systemNow(), game = clock.now();
  // The ticks are unsigned, so the smaller is taken from the larger to avoid wrapping. Unforced, a
  // clock 0.4 s off is left alone and one 1.5 s off, ahead or behind, is set.
  const uint64_t off = system > game ? system - game : game - system;
  if (!force && off <= kClockSlack) return;
  if (off == 0) return;
  clock.set(system);  // still following the frames, from the system's time
  RecordedEvent e;
  e.kind = RecordKind::Clock;
  e.ticks = system;
  add(e);
}

void Recorder::frameEnded() {
  if (!recording()) return;
  const uint64_t frame = world_.time().frame();
  // Done before the mark, so that a clock change belongs to the batch that the mark closes.
  if (followSystem_ && frame % kClockCheckEvery == 0) resyncClock(false);
  if (frame % kRecordingMarkEvery != 0) return;
  writer_.mark(frame);
  if (overLimit()) return;
  handOver();
  // The writer thread may fail after this test, in which case a later mark notices it. The reason
  // is empty because the failed write has already filled problem_.
  if (writeFailed_) stopEarly("");
}

bool Recorder::overLimit() {
  // Reaching the limit exactly is allowed: with a limit of 1000 and 900 handed over, 100 waiting
  // bytes pass and 101 stop the recording.
  if (handed_ + writer_.bytes().size() <= limit_) return false;
  // The file stays within what a reader takes: it ends at the last mark handed over.
  writer_.clear();
  stopEarly("the recording reached its size limit of " + std::to_string(limit_ >> 20) +
            " MiB and stops here");
  return true;
}

void Recorder::handOver() {
  std::string& b = writer_.bytes();
  if (b.empty()) return;
  handed_ += b.size();
#ifdef EMBER_RECORDER_NO_THREAD
  std::string why;
  if (!writeAll(fd_, b, why)) {
    problem_ = "cannot write the recording '" + file_ + "': " + why;
    writeFailed_ = true;
  }
#else
  {
    std::lock_guard<std::mutex> lock(m_);
    // Appended, since the writer may not have taken the previous batch yet. The lock covers a copy
    // in memory, not a disk write.
    pending_.append(b);
  }
  cv_.notify_one();
#endif
  writer_.clear();
}

void Recorder::stopEarly(std::string why) {
  stopped_ = true;  // the file ends at its last mark: replayable with --replay-partial
  if (why.empty()) return;
  std::lock_guard<std::mutex> lock(m_);
  // The first problem is kept, so a later stop does not hide the original cause.
  if (problem_.empty()) problem_ = std::move(why);
}

void Recorder::writeLoop() {
  std::unique_lock<std::mutex> lock(m_);
  for (;;) {
    cv_.wait(lock, [&] { return quit_ || !pending_.empty(); });
    // Quitting waits for pending_ to be empty, so bytes handed over before close() are still
    // written.
    if (pending_.empty() && quit_) return;
    // Taking the batch out lets the disk write run unlocked, while handOver() fills pending_
    // again.
    std::string bytes = std::move(pending_);
    pending_.clear();
    writing_ = true;
    lock.unlock();
    std::string why;
    // After one failure later batches are taken but dropped, as bytes written past a gap would not
    // continue the file. Waiters are still released.
    const bool ok = writeFailed_ || writeAll(fd_, bytes, why);
    lock.lock();
    writing_ = false;
    if (!ok && !writeFailed_) {
      writeFailed_ = true;
      problem_ = "cannot write the recording '" + file_ + "': " + why;
    }
    if (pending_.empty()) written_.notify_all();
  }
}

void Recorder::waitForWriter() {
#ifndef EMBER_RECORDER_NO_THREAD
  if (!thread_.joinable()) return;
  std::unique_lock<std::mutex> lock(m_);
  // An empty pending_ is not enough: the writer may have taken the bytes and still be writing
  // them, which writing_ shows.
  written_.wait(lock, [&] { return pending_.empty() && !writing_; });
#endif
}

void Recorder::close() {
  if (!open_) return;
  open_ = false;
  if (world_.recorder() == this) world_.setRecorder(nullptr);
#ifndef EMBER_RECORDER_NO_THREAD
  {
    std::lock_guard<std::mutex> lock(m_);
    quit_ = true;
  }
  cv_.notify_one();
  // Joined before the sync, so that the last batch is in the file and problem_ can then be set
  // without the lock.
  if (thread_.joinable()) thread_.join();
#endif
  // fsync() gives EINVAL for a descriptor that cannot be synced, such as a pipe; that does not
  // count as a failed recording.
  if (::fsync(fd_) != 0 && errno != EINVAL && !writeFailed_) {
    writeFailed_ = true;
    problem_ = "cannot write the recording '" + file_ + "': " + std::strerror(errno);
  }
  ::close(fd_);
  fd_ = -1;
}

void Recorder::end(int exitCode, std::string result) {
  // Read before stopped_ is set below. A recording that was cut short gets no end record, so it
  // cannot pass for a complete one.
  const bool whole = open_ && !stopped_ && !writeFailed_;
  stopped_ = true;  // nothing is recorded after the end
  if (!whole) return;
  RecordingEnd end;
  end.frames = world_.time().frame();
  end.exitCode = exitCode;
  try {
    end.digest = stateDigest(world_);
  } catch (const std::exception& e) {  // memory: the file stays cut at its last mark
    std::lock_guard<std::mutex> lock(m_);
    problem_ = std::string("cannot end the recording '") + file_ + "': " + e.what();
    return;
  }
  end.result = std::move(result);
  writer_.end(end);
  if (!overLimit()) handOver();
}

bool Recorder::finish(std::string& error) {
  if (!open_) return error = "the recording is not open", false;
  // Closing comes before problem() is read, because an error in the last batch or the sync is
  // known only after it.
  close();
  const std::string why = problem();
  if (!why.empty()) return error = why, false;
  return true;
}

bool Recorder::finish(int exitCode, std::string result, std::string& error) {
  end(exitCode, std::move(result));
  return finish(error);
}

}  // namespace ember
