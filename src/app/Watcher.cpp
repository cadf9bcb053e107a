#include "app/Watcher.h"

#include <chrono>

#include "app/Run.h"
#include "engine/automation/Automation.h"
#include "engine/automation/StateDump.h"
#include "engine/automation/Watch.h"
#include "engine/replay/WatchDesk.h"
#include "engine/scene/Engine.h"
#include "engine/store/ProgressFile.h"
#ifdef EMBER_HAVE_SDL
#include "engine/sdl/SdlApp.h"
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace emberstone::app {

namespace {
// How long the recording's file may lag behind the live run (its writer hands over every half
// second of play): frames of waiting before the watch gives up.
constexpr int kWaitFrames = 180;
// Of a picture's time, what catching up may take (the window goes on drawing meanwhile).
constexpr auto kCatchUpSlice = std::chrono::milliseconds(10);

#ifdef __EMSCRIPTEN__
constexpr const char* kShared = "/tmp/emberstone-share.rec";
// The page's side of Share: the recording at kShared deflated (zlib format), base64url-encoded
// into the page's address as #replay=DATA&from=FRAME (Module.emberShareLink), handed to the
// phone's share sheet where there is one, else to the clipboard.
EM_JS(void, pageShare, (int from), {
  const bytes = FS.readFile("/tmp/emberstone-share.rec");
  if (!window.CompressionStream) {
    console.error("emberstone: this browser cannot make a share link (no CompressionStream)");
    return;
  }
  const deflated = new Blob([bytes]).stream().pipeThrough(new CompressionStream("deflate"));
  new Response(deflated).arrayBuffer().then(function(buffer) {
    const b = new Uint8Array(buffer);
    let text = "";
    for (let i = 0; i < b.length; i += 0x8000)
      text += String.fromCharCode.apply(null, b.subarray(i, i + 0x8000));
    let data = btoa(text).split("+").join("-").split("/").join("_");
    while (data.endsWith("=")) data = data.slice(0, -1);
    const url =
        location.origin + location.pathname + "#replay=" + data + (from > 0 ? "&from=" + from : "");
    Module.emberShareLink = url;
    if (navigator.share) {
      navigator.share({title : "Emberstone", url : url}).catch(function(){});
    } else if (navigator.clipboard) {
      navigator.clipboard.writeText(url).catch(function(){});
    }
  });
});
#endif
}  // namespace

Watcher::Watcher(Run& run) : run_(run) {}
Watcher::~Watcher() = default;

void Watcher::beforeFrame(ember::Automation& automation) {
  ember::Engine& live = *run_.world;
  ember::WatchDesk& desk = live.watch();
  // The attempt's last frame has just run: its state is what the watch must end in.
  if (desk.endedAt() != 0 && desk.endedAt() == live.time().frame() && liveEnd_ != desk.endedAt()) {
    liveEnd_ = desk.endedAt();
    liveDigest_ = ember::stateDigest(live);
  }
  if (desk.takeAsk()) {
    watch_.reset();
    waitedFrames_ = 0;
    ended_ = started_ = false;
    owed_ = 0;
    if (liveEnd_ != desk.endedAt() || liveEnd_ == 0)
      answer("watch failed the attempt's end was not seen");
    else
      begin();
  } else if (waitedFrames_ > 0) {
    begin();  // the file was still behind
  }
  if (desk.state() == ember::WatchDesk::State::Off) watch_.reset();
  if (desk.takeShare()) share();
  if (watch_ && !drawn_) move(desk.paused() ? 0 : desk.speed(), false);
  while (!answers_.empty()) {
    ember::ScriptLine l;
    std::string line = std::move(answers_.front());
    answers_.pop_front();
    const size_t space = line.find(' ', 6);
    l.words = {"watch", line.substr(6, space - 6)};
    l.tail = space == std::string::npos ? "" : line.substr(space + 1);
    std::string error;
    if (!automation.execute(l, error)) live.log().line(error);
  }
}

void Watcher::begin() {
  ember::Engine& live = *run_.world;
  if (!run_.recorder || !run_.recorder->recording()) {
    waitedFrames_ = 0;
    return answer("watch failed this session is not recorded");
  }
  // The attempt: from the load that brought its level to the frame its screen showed.
  uint64_t from = 0;
  for (const auto& l : live.loads())
    if (l.scene == live.sceneName() && l.frame <= liveEnd_) from = l.frame;
  // Without a window the frames run as fast as they can, however far behind the writer thread a
  // busy machine leaves: the file is made current first, and only the next mark is waited for.
  if (!run_.wantWindow) run_.recorder->waitForWriter();
  ember::Recording rec;
  uint32_t version = 0;
  std::string why;
  const bool read =
      ember::readRecordingFile(run_.recorder->file(), rec, version, why) == ember::ReadStatus::Ok;
  if (!read || rec.wholeFrames < liveEnd_) {
    if (++waitedFrames_ < kWaitFrames) return;  // the writer has not caught up yet
    waitedFrames_ = 0;
    return answer("watch failed the recording cannot be read" + (read ? "" : ": " + why));
  }
  waitedFrames_ = 0;
  watch_ = std::make_unique<ember::Watch>(live.config().contentDir, std::move(rec), from, liveEnd_);
  if (!watch_->start(why)) {
    watch_.reset();
    return answer("watch failed " + why);
  }
}

void Watcher::move(int frames, bool sliced) {
  if (!watch_->caughtUp()) {
    const auto now = std::chrono::steady_clock::now();
    if (!watch_->catchUp(sliced ? now + kCatchUpSlice : now + std::chrono::hours(1))) return;
  }
  if (!started_) {
    started_ = true;
    answer("watch started");
  }
  for (int i = 0; i < frames && watch_->frame(); ++i) {
  }
  if (watch_->atEnd() && !ended_) {
    ended_ = true;
    answer(std::string("watch ended ") + (watch_->sameAs(liveDigest_) ? "same" : "differs"));
  }
}

void Watcher::share() {
  if (!watch_) return answer("watch shared There is no run to share");
  const std::string bytes = watch_->recordingToEnd(liveDigest_);
  std::string problem;
#ifdef __EMSCRIPTEN__
  if (!ember::progressfile::write(kShared, bytes, problem))
    return answer("watch shared Not shared: " + problem);
  pageShare(static_cast<int>(watch_->from()));
  answer("watch shared A link to this run is ready to send");
#else
  std::string dir = ember::progressfile::defaultPath(run_.world->config().dataDir);
  dir = dir.substr(0, dir.rfind('/'));
  const std::string file = dir + "/emberstone-run-" + run_.world->sceneName() + ".rec";
  if (!ember::progressfile::write(file, bytes, problem))
    return answer("watch shared Not saved: " + problem);
  answer("watch shared Saved to " + file);
#endif
}

ember::Engine* Watcher::shown() {
  return watch_ && watch_->caughtUp() ? &watch_->world() : nullptr;
}

void Watcher::display(ember::sdl::Session& window, double seconds) {
#ifdef EMBER_HAVE_SDL
  drawn_ = true;
  const ember::WatchDesk& desk = run_.world->watch();
  if (desk.state() == ember::WatchDesk::State::Off) watch_.reset();
  if (watch_) {
    owed_ += desk.paused() ? 0 : seconds * 60.0 * desk.speed();
    if (owed_ > 8) owed_ = 8;  // a stall is not caught up on
    const int due = static_cast<int>(owed_);
    owed_ -= due;
    move(watch_->caughtUp() ? due : 0, true);
  }
  window.watchUnder(watch_ && watch_->caughtUp() ? &watch_->world() : nullptr);
#else
  (void)window;
  (void)seconds;
#endif
}

}  // namespace emberstone::app
