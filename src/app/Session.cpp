/*
 * Starts the recorder for a live run, and takes a recording through a replay: reading it, matching
 * its content hash against the content folder, and judging the outcome after the last frame.
 * Nothing is kept here between calls; the caller carries the Recording from one step to the next,
 * and readReplay has to fill it first. The functions that can refuse put their message in `error`
 * for the caller to print, while finishReplay prints its own verdict.
 */
#include "app/Session.h"

#include <cstdio>

#include "engine/automation/Automation.h"
#include "engine/automation/StateDump.h"
#include "engine/replay/ContentHash.h"
#include "engine/replay/SessionArchive.h"
#include "engine/scene/Engine.h"

namespace emberstone::app {

namespace {
constexpr size_t kMaxResultLine = 200;  // bytes; the bot's line is about 40

// Pads with zeros to 16 digits, so 255 gives 00000000000000ff; with the terminating null that
// takes 17 of the 20 bytes.
std::string hex(uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}
}  // namespace

std::unique_ptr<ember::Recorder> startRecording(ember::Engine& world, const std::string& file,
                                                const std::string& firstScene, bool adsFromContent,
                                                std::string& error) {
  ember::RecordingHeader h;
  // The ads flag goes into the header because openWorld reads it back on a replay to decide
  // whether to load the content's ad settings.
  if (!ember::Recorder::startOf(world, firstScene, adsFromContent ? ember::kAdsFromContent : 0, h,
                                error))
    return nullptr;
  auto rec = std::make_unique<ember::Recorder>(world);
  if (file.empty()) {  // a kept session: a file of its own in the data directory
    std::string kept;
    const int fd = ember::SessionArchive::create(world.config().dataDir,
                                                 ember::WallClock::systemNow(), kept, error);
    // A negative descriptor means no file was made, and the || then keeps open from being called
    // with it.
    if (fd < 0 || !rec->open(fd, kept, h, error)) return nullptr;
    rec->setSizeLimit(ember::SessionArchive::kMaxBytes);
    return rec;
  }
  if (!rec->open(file, h, error)) return nullptr;
  return rec;
}

bool readReplay(const std::string& file, bool partial, ember::Recording& out, std::string& error) {
  uint32_t version = 0;
  std::string why;
  switch (ember::readRecordingFile(file, out, version, why)) {
    case ember::ReadStatus::Ok:
      break;
    case ember::ReadStatus::Unreadable:
    case ember::ReadStatus::NotARecording:
    case ember::ReadStatus::NewerVersion:
    case ember::ReadStatus::Damaged:
      return error = "cannot replay '" + file + "': " + why, false;
  }
  // A file cut short still reads as Ok and is told apart only by its status, so this test comes
  // after the switch.
  if (out.status == ember::Recording::Status::Truncated && !partial)
    return error = "cannot replay '" + file + "': it is cut short (" + out.damage +
                   "); --replay-partial plays its first " + std::to_string(out.wholeFrames) +
                   " whole frames",
           false;
  if (!ember::Replayer::check(out, why))
    return error = "cannot replay '" + file + "': " + why, false;
  return true;
}

bool checkReplayContent(const ember::Recording& rec, const std::string& file,
                        const std::string& contentDir, std::string& error) {
  uint64_t here = 0;
  if (!ember::contentHash(contentDir, here, error)) return false;
  if (here == rec.header.contentHash) return true;
  error = "cannot replay '" + file + "': it was recorded with other content (content " +
          hex(rec.header.contentHash) + ", here " + hex(here) +
          "); replay it with the build or the --content folder it was made with";
  return false;
}

int finishReplay(ember::Engine& world, const ember::Replayer& replayer, const ember::Recording& rec,
                 const std::string& file) {
  const uint64_t frame = world.time().frame();
  // Divergence is tested first: a replay that left its course returns 1 even if it also stopped
  // early or was cut short.
  if (!replayer.divergence().empty()) {
    std::fprintf(stderr, "emberstone: the replay of '%s' went its own way %s\n", file.c_str(),
                 replayer.divergence().c_str());
    return 1;
  }
  if (frame < rec.wholeFrames) {  // the watcher closed the window
    std::fprintf(stderr, "emberstone: replay of '%s' stopped at frame %llu of %llu\n", file.c_str(),
                 static_cast<unsigned long long>(frame),
                 static_cast<unsigned long long>(rec.wholeFrames));
    return 0;
  }
  // Settled before anything reads rec.end, so a cut-short recording is never compared by digest.
  if (rec.status == ember::Recording::Status::Truncated) {
    std::fprintf(stderr, "emberstone: replayed '%s' up to its last whole frame, %llu (%s)\n",
                 file.c_str(), static_cast<unsigned long long>(frame), rec.damage.c_str());
    return 0;
  }
  if (ember::stateDigest(world) != rec.end.digest) {
    std::fprintf(stderr,
                 "emberstone: the replay of '%s' ends in another state than the recorded run "
                 "(frame %llu)\n",
                 file.c_str(), static_cast<unsigned long long>(frame));
    return 1;
  }
  // The result line as the run printed it, but it is the file's: no control characters, cut.
  if (!rec.end.result.empty())
    std::printf("%s\n", ember::shownInput(rec.end.result, kMaxResultLine).c_str());
  // A faithful replay of a run that exited with 2 returns 2 as well.
  return rec.end.exitCode;
}

}  // namespace emberstone::app
