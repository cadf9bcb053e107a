// A Level1 session driven by every kind of outside input (keys from each source, fingers and the
// mouse in screen units, presses and clicks on objects, the automation's commands, focus loss
// and return, scene loads, slider drags, the screen changing shape), recorded and replayed in
// process: the same final state, frame for frame. Also: the file grows while the game runs, the
// game's own in-frame input is not recorded, a recorder that never finishes leaves a file cut at
// its last mark, and the kept sessions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/automation/Automation.h"
#include "engine/automation/Recorder.h"
#include "engine/automation/Replayer.h"
#include "engine/automation/StateDump.h"
#include "engine/input/Input.h"
#include "engine/replay/Recording.h"
#include "engine/replay/SessionArchive.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiSystem.h"

namespace {

namespace fs = std::filesystem;
using ember::Engine;
using ember::Key;
using ember::KeySource;
using ember::Vec2;

// Feeds the on-screen key source from inside the frame, as an on-screen control would: the game's
// own doing, which a replay does again by itself.
class InFrameKeys : public ember::Component {
 public:
  void onUpdate() override {
    const auto f = world().time().frame();
    if (f % 50 == 0) world().input().keyEvent(Key::F, (f / 50) % 2 == 1, KeySource::OnScreen);
  }
};
const ember::Registrar<InFrameKeys> kInFrameKeys("ReplayTestInFrameKeys", [](auto&) {});

std::string tempFile(const std::string& name) {
  return (fs::path(::testing::TempDir()) / (name + "-" + std::to_string(getpid()))).string();
}

void runLine(ember::Automation& a, const std::string& text) {
  std::istringstream in(text);
  ember::Script s;
  std::string error;
  ASSERT_TRUE(ember::Script::parse(in, "test", s, error)) << error;
  ASSERT_TRUE(a.execute(s.lines()[0], error)) << error;
}

Vec2 screenOf(Engine& w, const char* name) {
  Vec2 c{}, h{};
  ember::GameObject* o = ember::findForAutomation(w, name);
  EXPECT_TRUE(o && w.ui().screenRect(*o, c, h)) << name;
  return c;
}

// Every outside input this test gives, by the frame before which it comes.
void inputsAt(Engine& w, ember::Automation& a, uint64_t f) {
  ember::Input& in = w.input();
  switch (f) {
    case 0:
      runLine(a, "store set Name text two  words");
      runLine(a, "clock 638000000000000000");
      break;
    case 240:
      in.keyEvent(Key::Right, true, KeySource::Keyboard);
      break;
    case 260: {  // the window goes to a notched phone's shape: the HUD and controls move
      ember::ScreenMetrics phone;
      phone.width = 2340, phone.height = 1080, phone.dpi = 420;
      phone.safeArea = {88, 0, 88, 42};
      w.ui().setScreen(phone);
      break;
    }
    case 270:
      in.keyEvent(Key::Right, false, KeySource::Keyboard);
      in.keyEvent(Key::Left, true, KeySource::Gamepad);
      break;
    case 290:
      in.releaseKeys(KeySource::Gamepad);
      in.pointerDown(2, screenOf(w, "tombollompat"));  // a finger on the jump control
      break;
    case 293:
      in.pointerMove(2, screenOf(w, "tombollompat") + Vec2{3.5f, -2.25f});
      break;
    case 300:
      in.pointerUp(2, screenOf(w, "tombollompat") + Vec2{3.5f, -2.25f});
      in.pointerMove(0, {101.5f, -40.25f});  // the mouse, over nothing much
      break;
    case 310:
      runLine(a, "click tombollompat");
      runLine(a, "press tombolkanan");
      break;
    case 340:
      runLine(a, "release tombolkanan");
      runLine(a, "timescale 0.5");
      in.keyEvent(Key::F, true, KeySource::Automation);
      break;
    case 341:
      in.keyEvent(Key::F, false, KeySource::Automation);
      break;
    case 380:
      runLine(a, "timescale 1");
      runLine(a, "advance-clock 90000");
      in.focusChanged(false);
      break;
    case 381:
      in.focusChanged(true);
      runLine(a, "call Player gerakatas");
      break;
    case 420:
      runLine(a, "load Main");
      runLine(a, "click Options");
      break;
    case 440:  // a finger drags the music slider, the mouse the effects slider
      in.pointerDown(1, screenOf(w, "MusicSlider"));
      in.pointerDown(0, screenOf(w, "EffectsSlider"));
      break;
    case 442:
    case 444:
      in.pointerMove(1, screenOf(w, "MusicSlider") - Vec2{40.5f * static_cast<float>(f - 440), 0});
      in.pointerMove(0,
                     screenOf(w, "EffectsSlider") - Vec2{30.25f * static_cast<float>(f - 440), 3});
      break;
    case 446:
      in.pointerUp(1, screenOf(w, "MusicSlider") - Vec2{200, 0});
      in.pointerUp(0, screenOf(w, "EffectsSlider") - Vec2{150, 0});
      break;
    case 500:
      runLine(a, "store set CoinsAmount int 12");
      break;
    default:
      break;
  }
}

constexpr uint64_t kFrames = 520;

struct Recorded {
  nlohmann::json dump;
  uint64_t clock = 0;
  uint64_t wholeWhileRunning = 0;  // frames the file held whole at frame 121
};

// Records the session into `file`; stops after `frames` frames, finishing the file or not.
Recorded record(const std::string& file, uint64_t frames = kFrames, bool finish = true) {
  Recorded out;
  Engine w({EMBER_CONTENT_DIR, "", 7});
  std::string error;
  EXPECT_TRUE(w.loadContent(error)) << error;
  w.prefs().setInt("CoinsAmount", 5);
  w.prefs().setFloat("SfxVolume", 0.3f);
  ember::RecordingHeader h;
  EXPECT_TRUE(ember::Recorder::startOf(w, "Level1", 0, h, error)) << error;
  auto rec = std::make_unique<ember::Recorder>(w);
  EXPECT_TRUE(rec->open(file, h, error)) << error;
  EXPECT_TRUE(w.loadSceneNow("Level1", error)) << error;
  w.createObject("Feeder").addComponent(
      ember::TypeRegistry::global().create("ReplayTestInFrameKeys"));
  ember::Automation a(w, nullptr, -1);
  for (uint64_t f = 0; f < frames; ++f) {
    inputsAt(w, a, f);
    w.frame();
    if (f == 120) {  // the writer appends by itself: a crash now would keep frames 1..90
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      ember::Recording sofar;
      uint32_t version = 0;
      std::string why;
      do {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ember::readRecordingFile(file, sofar, version, why);
      } while (sofar.wholeFrames < 90 && std::chrono::steady_clock::now() < until);
      out.wholeWhileRunning = sofar.wholeFrames;
    }
  }
  if (frames == kFrames) inputsAt(w, a, frames);
  if (finish) {
    EXPECT_TRUE(rec->finish(0, "done", error)) << error;
  }
  rec.reset();
  out.dump = ember::stateDump(w);
  out.clock = w.wallClock().now();
  return out;
}

struct Replayed {
  nlohmann::json dump;
  uint64_t clock = 0;
  std::string divergence;
};

Replayed replay(const ember::Recording& rec, bool addFeeder = true) {
  Replayed out;
  Engine w({EMBER_CONTENT_DIR, "", rec.header.seed});
  std::string error;
  EXPECT_TRUE(w.loadContent(error)) << error;
  ember::Replayer r(w, rec);
  r.restoreStart();
  EXPECT_TRUE(w.loadSceneNow(rec.header.startScene, error)) << error;
  if (addFeeder)
    w.createObject("Feeder").addComponent(
        ember::TypeRegistry::global().create("ReplayTestInFrameKeys"));
  while (r.beforeFrame()) w.frame();
  out.dump = ember::stateDump(w);
  out.clock = w.wallClock().now();
  out.divergence = r.divergence();
  return out;
}

TEST(ReplaySession, EveryKindOfInputReplaysToTheSameState) {
  const std::string file = tempFile("every-input.rec");
  const Recorded a = record(file);
  EXPECT_GE(a.wholeWhileRunning, 90u) << "the file did not grow while the game ran";

  ember::Recording rec;
  uint32_t version = 0;
  std::string why;
  ASSERT_EQ(ember::readRecordingFile(file, rec, version, why), ember::ReadStatus::Ok) << why;
  ASSERT_EQ(rec.status, ember::Recording::Status::Complete) << rec.damage;
  EXPECT_EQ(rec.end.frames, kFrames);
  EXPECT_EQ(rec.end.result, "done");
  for (const auto& e : ember::allEvents(rec)) {
    if (e.kind != ember::RecordKind::Key) continue;
    EXPECT_NE(e.source, static_cast<uint8_t>(KeySource::OnScreen))
        << "a key the game fed itself inside a frame was recorded at frame " << e.frame;
  }

  const Replayed b = replay(rec);
  EXPECT_EQ(b.divergence, "");
  EXPECT_EQ(b.clock, a.clock) << "the wall clock reads the same at the end";
  ASSERT_EQ(b.dump["frame"], a.dump["frame"]);
  EXPECT_EQ(b.dump["scene"], a.dump["scene"]);
  EXPECT_EQ(b.dump["store"], a.dump["store"]);
  EXPECT_EQ(b.dump["loads"], a.dump["loads"]);
  EXPECT_EQ(b.dump["sounds"], a.dump["sounds"]);
  EXPECT_EQ(b.dump["log"], a.dump["log"]);
  EXPECT_TRUE(b.dump == a.dump) << "the objects differ";
  fs::remove(file);
}

TEST(ReplaySession, ARecorderThatNeverFinishesLeavesAFileCutAtItsLastMark) {
  const std::string file = tempFile("crashed.rec");
  record(file, 275, /*finish=*/false);
  ember::Recording rec;
  uint32_t version = 0;
  std::string why;
  ASSERT_EQ(ember::readRecordingFile(file, rec, version, why), ember::ReadStatus::Ok) << why;
  EXPECT_EQ(rec.status, ember::Recording::Status::Truncated);
  EXPECT_EQ(rec.wholeFrames, 270u) << "marks every 30 frames";
  // Up to there it is the same run as a whole recording's first 270 frames.
  const Replayed cut = replay(rec);
  EXPECT_EQ(cut.divergence, "");
  const std::string whole = tempFile("whole-270.rec");
  const Recorded a = record(whole, 270);
  EXPECT_TRUE(cut.dump == a.dump);
  fs::remove(file);
  fs::remove(whole);
}

TEST(ReplaySession, AReplayOfOtherInputsSaysWhereItWentItsOwnWay) {
  const std::string file = tempFile("diverge.rec");
  record(file, 320);
  ember::Recording rec;
  uint32_t version = 0;
  std::string why;
  ASSERT_EQ(ember::readRecordingFile(file, rec, version, why), ember::ReadStatus::Ok) << why;
  // The click at frame 310 pressed an object by its id; in a world with one object more before
  // the scene, that id names nothing.
  Engine w({EMBER_CONTENT_DIR, "", rec.header.seed});
  ASSERT_TRUE(w.loadContent(why)) << why;
  w.createObject("Extra");
  ember::Replayer r(w, rec);
  r.restoreStart();
  ASSERT_TRUE(w.loadSceneNow(rec.header.startScene, why)) << why;
  while (r.beforeFrame()) w.frame();
  EXPECT_NE(r.divergence().find("at frame 310"), std::string::npos) << r.divergence();
  fs::remove(file);
}

// A kept session as the game starts one: its file made by the archive, its header written.
std::string keptSession(const fs::path& data, uint64_t startTicks, bool header = true) {
  std::string file, error;
  const int fd = ember::SessionArchive::create(data.string(), startTicks, file, error);
  EXPECT_GE(fd, 0) << error;
  if (fd < 0) return {};
  ember::RecordingHeader h;
  h.startScene = "Level1";
  h.wallClock = startTicks;
  h.screen.width = 1280, h.screen.height = 720;
  ember::RecordWriter w;
  w.beginFile(h);
  if (header) {
    EXPECT_EQ(::write(fd, w.bytes().data(), w.bytes().size()), ssize_t(w.bytes().size()));
  }
  ::close(fd);
  return file;
}

TEST(KeptSessions, TheOldestByTheirOwnStartGoSoThatAtMostFiveAreKept) {
  const fs::path data = tempFile("kept-sessions"), rec = data / "recordings";
  fs::remove_all(data);
  fs::create_directories(rec);
  std::ofstream(rec / "notes.txt") << "not ours";
  const uint64_t ticks = 638000000000000000ull;  // 2022-09-28 22:13:20
  std::vector<std::string> made;
  for (int i = 0; i < 7; ++i) {
    made.push_back(keptSession(data, ticks + i * ember::WallClock::kTicksPerSecond));
    // A file's time says nothing: the first session's is in the future.
    if (i == 0)
      fs::last_write_time(made[0], fs::file_time_type::clock::now() + std::chrono::hours(99));
  }
  EXPECT_EQ(ember::SessionArchive::list(data.string()),
            std::vector<std::string>(made.end() - 5, made.end()));
  EXPECT_FALSE(fs::exists(made[0])) << "the oldest start goes, whatever its file's time";
  EXPECT_TRUE(fs::exists(rec / "notes.txt")) << "only session files are dropped";
  EXPECT_EQ(fs::path(made[0]).filename(), "session-20220928-221320-1.rec");

  // Starts on a full disk leave empty files: they take no place, so after the first made room
  // for itself, the good ones stay (five such starts once dropped every good one).
  for (int i = 0; i < 5; ++i)
    keptSession(data, ticks + 100 * ember::WallClock::kTicksPerSecond, false);
  EXPECT_EQ(ember::SessionArchive::list(data.string()),
            std::vector<std::string>(made.end() - 4, made.end()));

  // A dangling link with the next session's name is never followed out of the folder.
  const fs::path outside = data / "outside.rec";
  const uint64_t later = ticks + 200 * ember::WallClock::kTicksPerSecond;
  fs::create_symlink(outside, rec / "session-20220928-221640-1.rec");
  const std::string next = keptSession(data, later);
  EXPECT_FALSE(fs::exists(outside)) << "the link was followed";
  EXPECT_EQ(fs::path(next).filename(), "session-20220928-221640-2.rec");
  EXPECT_TRUE(fs::is_symlink(rec / "session-20220928-221640-1.rec"));
  fs::remove_all(data);
}

// Two copies started in the same second once picked the same name and tore each other's file.
TEST(KeptSessions, CopiesStartedInTheSameSecondGetFilesOfTheirOwn) {
  const fs::path data = tempFile("kept-same-second");
  fs::remove_all(data);
  std::vector<std::string> names(ember::SessionArchive::kKeep);  // none dropped by another
  std::vector<std::thread> copies;
  for (auto& n : names)
    copies.emplace_back([&data, &n] { n = keptSession(data, 638000000000000000ull); });
  for (auto& t : copies) t.join();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "two copies, one file";
  for (const auto& n : names) EXPECT_EQ(fs::file_size(n), fs::file_size(names[0])) << n;
  fs::remove_all(data);
}

}  // namespace
