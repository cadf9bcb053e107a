// Records a session as it runs (format in Recording.h). The input layer and the automation hand
// it what comes from outside the frame loop; it appends the records in memory on the frame
// thread and, every half second of play, hands the bytes to a writer thread that appends them to
// the file, so the frame never waits for the disk and a crash loses at most the last moments.
//
//   Recorder rec(world);
//   if (!rec.open("run.rec", header, error)) ...   // header written, world.recorder() == &rec
//   ... frames ...
//   rec.finish(exitCode, resultLine, error);       // end record, on disk, detached
//
// A recorder destroyed without finish() leaves a file cut short at its last mark, as a crash
// would.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "engine/replay/Recording.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RecordSink.h"

namespace ember {

class Recorder final : public RecordSink {
 public:
  explicit Recorder(Engine& world);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // The start of a run about to load `firstScene`: the content's hash, the seed, the store and
  // the log lines as they are now, the wall clock's reading; `flags` as in the header (the
  // sound-cue record's is added from the world). False with `error` when the content is unreadable.
  static bool startOf(Engine& world, const std::string& firstScene, uint32_t flags,
                      RecordingHeader& out, std::string& error);
  // Creates `file`, writes the header, sets the wall clock to follow the frames from
  // header.wallClock and becomes the world's recorder. False with `error`.
  bool open(const std::string& file, const RecordingHeader& header, std::string& error);
  // The same into `fd`, a file already created for it (a kept session's); takes the descriptor.
  bool open(int fd, const std::string& file, const RecordingHeader& header, std::string& error);
  // A player's window: the wall clock is put back on the system's (and that recorded) when it is
  // more than a second off, looked at every second and when focus returns.
  void followSystemClock(bool on) { followSystem_ = on; }
  // The recording stops, cut short, rather than grow past this many bytes (a player's kept
  // sessions; at most kMaxRecordingBytes, what a reader takes).
  void setSizeLimit(uint64_t bytes) { limit_ = std::min(bytes, kMaxRecordingBytes); }

  // --- what reaches the engine from outside (ignored from inside a frame)
  void key(Key k, bool down, KeySource source) override;  // Key::Count: every key let go
  void pointer(PointerOp op, int pointer, Vec2 screen, ObjectId target,
               unsigned phasesAhead) override;
  void command(std::string line) override;  // an automation command that changes the game
  void focus(bool back) override;
  void screen(const ScreenMetrics& m) override;  // the layout's screen changed (Ui::setScreen)
  void frameEnded() override;                    // World::frame calls it last

  // Writes the end record (frames run, exit code, the final state's digest, the result line),
  // waits for the writer, syncs and closes the file, and stops being the world's recorder.
  bool finish(int exitCode, std::string result, std::string& error);
  // The same in two steps, so that the store can be committed between them: end() takes the
  // final state's digest (in memory, no disk), finish() writes, syncs and closes.
  void end(int exitCode, std::string result);
  bool finish(std::string& error);
  bool recording() const { return open_ && !stopped_; }
  // Waits until the writer has put every byte handed over so far into the file: for a run
  // without a window, whose frames do not wait for real time, reading its own recording back.
  void waitForWriter();
  uint64_t bytes() const { return handed_ + writer_.bytes().size(); }
  const std::string& file() const { return file_; }
  // Set when the recording stopped early (the disk, the size limit).
  std::string problem() const;

 private:
  bool live() const { return recording() && !world_.inFrame(); }
  void add(RecordedEvent& e);
  void handOver();
  void stopEarly(std::string why);
  bool overLimit();  // stops the recording when the bytes not yet handed over would pass it
  void writeLoop();
  void resyncClock(bool force);
  void close();

  Engine& world_;
  RecordWriter writer_;  // frame thread only
  std::string file_;
  int fd_ = -1;
  bool open_ = false;
  bool stopped_ = false;
  bool followSystem_ = false;
  uint64_t limit_ = kMaxRecordingBytes;
  uint64_t handed_ = 0;  // bytes handed to the writer so far

  // Shared with the writer thread.
  mutable std::mutex m_;
  std::condition_variable cv_;
  std::condition_variable written_;  // the writer has nothing in hand
  std::string pending_;
  bool writing_ = false;  // the writer is writing bytes taken from pending_
  bool quit_ = false;
  std::string problem_;
  std::atomic<bool> writeFailed_{false};
  std::thread thread_;
};

}  // namespace ember
