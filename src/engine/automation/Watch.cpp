#include "engine/automation/Watch.h"

#include "engine/automation/Replayer.h"
#include "engine/automation/StateDump.h"
#include "engine/base/Notices.h"
#include "engine/media/Audio.h"
#include "engine/scene/Engine.h"

namespace ember {

Watch::Watch(std::string contentDir, Recording recording, uint64_t from, uint64_t to)
    : contentDir_(std::move(contentDir)), rec_(std::move(recording)), from_(from), to_(to) {}

Watch::~Watch() {
  replayer_.reset();
  world_.reset();
}

bool Watch::start(std::string& error) {
  if (!Replayer::check(rec_, error)) return false;
  if (rec_.wholeFrames < to_) {
    error = "the recording holds " + std::to_string(rec_.wholeFrames) + " frames, not " +
            std::to_string(to_);
    return false;
  }
  WorldConfig cfg;
  cfg.contentDir = contentDir_;
  cfg.seed = rec_.header.seed;  // and no data directory: a store in memory
  world_ = std::make_unique<Engine>(cfg);
  world_->log().setEcho(false);
  world_->notices().setEcho(false);  // the watched run's problems are not the player's news
  if (!world_->loadContent(error)) return false;
  world_->audio().setRecording(rec_.header.flags & kRecordedSounds);
  replayer_ = std::make_unique<Replayer>(*world_, rec_);
  replayer_->restoreStart();
  return world_->loadSceneNow(rec_.header.startScene, error);
}

bool Watch::caughtUp() const {
  return world_->time().frame() >= from_;
}

bool Watch::catchUp(Clock::time_point until) {
  // A few frames between looks at the clock: reading it costs more than a menu's frame.
  while (!caughtUp()) {
    for (int i = 0; i < 16 && !caughtUp(); ++i) {
      if (!replayer_->beforeFrame()) return true;  // played out: nothing more to wait for
      world_->frame();
    }
    if (Clock::now() >= until) break;
  }
  return caughtUp();
}

bool Watch::atEnd() const {
  return world_->time().frame() >= to_ || world_->quitRequested();
}

bool Watch::frame() {
  if (atEnd() || !replayer_->beforeFrame()) return false;
  world_->frame();
  return true;
}

bool Watch::sameAs(uint64_t liveDigest) {
  return replayer_->divergence().empty() && world_->time().frame() == to_ &&
         stateDigest(*world_) == liveDigest;
}

std::string Watch::recordingToEnd(uint64_t liveDigest) const {
  RecordWriter out;
  out.beginFile(rec_.header);
  RecordCursor in(rec_);
  RecordedEvent e;
  uint64_t marked = 0;
  const auto markTo = [&](uint64_t frame) {  // whole up to each half second, as the recorder
    for (; marked + kRecordingMarkEvery <= frame; marked += kRecordingMarkEvery)
      out.mark(marked + kRecordingMarkEvery);
  };
  // An input of frame f applies before frame f + 1: those of `to` and later are past the end.
  while (in.next(e) && e.frame < to_) {
    markTo(e.frame);
    out.event(e);
  }
  markTo(to_);
  RecordingEnd end;
  end.frames = to_;
  end.digest = liveDigest;
  out.end(end);
  return out.bytes();
}

const std::string& Watch::divergence() const {
  return replayer_->divergence();
}

}  // namespace ember
