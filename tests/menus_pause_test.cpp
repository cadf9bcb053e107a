// Pause, resume, retry and next level inside a level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/media/Audio.h"
#include "engine/scene/TypeRegistry.h"
#include "fixtures/menus/MenusHarness.h"
#include "menus/LevelButtons.h"
#include "support/Probe.h"

using menus_test::Harness;
using menus_test::waitFrames;
using namespace emberstone;

namespace {

// Stands in for the ad component on "AdsManager": shows an interstitial only once one has
// loaded, and notes every call in the sound record's order through a marker list.
class MenusFakeAds : public ember::Component {
 public:
  // Off by default, so a test must set it to see an interstitial; calls goes up either way, shown
  // only when this is set.
  bool loaded = false;
  int calls = 0;
  int shown = 0;
  // Length of the sound record when the call came in. A sound made before the call is counted and
  // a later one is not, which places the call among the sounds.
  size_t soundRecordsAtCall = 0;
  void DisplayInterstitial() {
    ++calls;
    soundRecordsAtCall = world().audio().records().size();
    if (loaded) ++shown;
  }
};
// Registration gives the fake a type name and a named operation, so that it can be found by name
// rather than by its C++ type.
const ember::Registrar<MenusFakeAds> kFakeAds("MenusFakeAds", [](auto& t) {
  t.op("DisplayInterstitial", &MenusFakeAds::DisplayInterstitial);
});

struct Level : Harness {
  Level() : Harness("Level4", "level.json") {
    frames(1);
    // The run sound has to be playing at the start, or the checks that a pause stops it would
    // prove nothing.
    run().play();
  }
  buttonpause& pause() { return comp<buttonpause>("Hud/Pause"); }
  buttonresume& resume() { return comp<buttonresume>("PauseBoard/Resume"); }
  buttonretry& retry() { return comp<buttonretry>("PauseBoard/Retry"); }
  MenusFakeAds& ads() { return comp<MenusFakeAds>("AdsManager"); }
  ember::AudioSource& run() { return *at("run sound").audio; }
  // Press and release with no frame between them. Whatever the button delays is still pending on
  // return, so the caller has to run the frames.
  void click(ember::Component& c) {
    c.onPointerDown(ev);
    c.onPointerUp(ev);
  }
  // All four signs must agree. Between the release of pause and the freeze both this and running()
  // are false: the board is up while the time scale is still 1.
  bool paused() {
    return w.timeScale() == 0 && active("PauseBoard") && !active("Hud/Pause") &&
           !active("Controls");
  }
  bool running() {
    return w.timeScale() == 1 && !active("PauseBoard") && active("Hud/Pause") && active("Controls");
  }
};

}  // namespace

TEST(PauseButton, PressShowsBoardReleaseFreezes02sLaterWithAnInterstitial) {
  Level h;
  h.ads().loaded = true;
  h.pause().onPointerDown(h.ev);
  EXPECT_TRUE(h.active("PauseBoard"));
  EXPECT_SCALE(h, "Hud/Pause", 2 / 1.1f, 2 / 1.1f);
  EXPECT_EQ(h.w.timeScale(), 1.0f);  // the game still runs under the board

  const size_t before = h.w.audio().records().size();
  h.pause().onPointerUp(h.ev);
  EXPECT_SCALE(h, "Hud/Pause", 2, 2);
  // In order: the click, the run sound stopped, then the advertisement.
  const auto& rec = h.w.audio().records();
  // Exactly two new records, so the advertisement call adds no sound of its own.
  ASSERT_EQ(rec.size(), before + 2);
  EXPECT_EQ(rec[before].cue + ":" + rec[before].action, "button sound:play");
  EXPECT_EQ(rec[before + 1].cue + ":" + rec[before + 1].action, "run sound:stop");
  EXPECT_EQ(h.ads().calls, 1);
  EXPECT_EQ(h.ads().soundRecordsAtCall, before + 2);
  EXPECT_EQ(h.ads().shown, 1);

  // Stops one frame short of the wait to show the game still running, then two more frames carry
  // it just past the end.
  h.frames(waitFrames(0.2) - 1);
  EXPECT_EQ(h.w.timeScale(), 1.0f);
  EXPECT_TRUE(h.active("Hud/Pause"));
  h.frames(2);
  EXPECT_TRUE(h.paused());
}

TEST(PauseButton, WithoutALoadedInterstitialOrWithoutAdsManagerThePauseStillFreezes) {
  Level h;
  h.click(h.pause());
  EXPECT_EQ(h.ads().calls, 1);
  EXPECT_EQ(h.ads().shown, 0);
  h.frames(waitFrames(0.2) + 1);
  EXPECT_TRUE(h.paused());

  Level bare;
  bare.w.destroy(bare.at("AdsManager"));
  // Lets the removal of the object take effect before pause looks for it.
  bare.frames(1);
  bare.click(bare.pause());
  bare.click(bare.pause());  // logged once only
  bare.frames(waitFrames(0.2) + 1);
  EXPECT_TRUE(bare.paused());
  int lines = 0;
  // Each line naming the missing object adds 1, so two clicks must still give a total of 1.
  for (auto& l : bare.w.log().lines()) lines += l.find("AdsManager") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST(ResumeButton, ResumeAfterAPauseRunsAgainAndTheStoppedRunSoundStaysSilent) {
  Level h;
  h.click(h.pause());
  h.frames(waitFrames(0.2) + 1);
  ASSERT_TRUE(h.paused());
  h.frames(30);  // frozen: nothing moves on

  h.resume().onPointerDown(h.ev);
  EXPECT_TRUE(h.active("PauseBoard/ResumeGlow"));
  EXPECT_SCALE(h, "PauseBoard/Resume", 3 / 1.1f, 1 / 1.1f);
  h.resume().onPointerUp(h.ev);
  EXPECT_TRUE(h.running());
  // Reads the glow's own flag: the board above it is hidden by now, which would mask a glow left
  // switched on.
  EXPECT_FALSE(h.at("PauseBoard/ResumeGlow").activeSelf());
  EXPECT_SCALE(h, "PauseBoard/Resume", 3, 1);
  // One from the pause click and one from this resume.
  EXPECT_EQ(h.cueCount("button sound", "play"), 2);
  // Resume is asked of the run sound, but the pause stopped it instead of pausing it, so there is
  // nothing to continue and it stays silent.
  EXPECT_EQ(h.cueCount("run sound", "resume"), 1);
  EXPECT_FALSE(h.run().isPlaying());  // stopped by the pause, not paused
  h.frames(30);
  EXPECT_TRUE(h.running());
}

TEST(ResumeButton, AResumeWithinTheFreezeDelayCancelsThePendingFreeze) {
  Level h;
  h.click(h.pause());
  h.frames(5);  // under 0.2 s
  h.click(h.resume());
  // Runs past the moment the first freeze was due, so a freeze that was still pending would show
  // here.
  h.frames(waitFrames(0.2) + 5);
  EXPECT_TRUE(h.running()) << "the pending freeze left the game frozen with no board";

  // The button works as before afterwards.
  h.click(h.pause());
  // A new pause must freeze again; the cancellation applies to the earlier freeze only.
  h.frames(waitFrames(0.2) + 1);
  EXPECT_TRUE(h.paused());
}

TEST(RetryButton, ReloadsItsScene03ScaledSecondsAfterReleaseAlsoFromAFrozenGame) {
  for (bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "paused" : "running");
    Level h;
    if (frozen) {
      h.click(h.pause());
      h.frames(waitFrames(0.2) + 1);
      ASSERT_TRUE(h.paused());
    } else {
      h.at("PauseBoard").setActive(true);  // a panel that shows retry while the game runs
      // The buttons on the board need a first frame before they are pressed.
      h.frames(1);
    }
    h.retry().onPointerDown(h.ev);
    EXPECT_TRUE(h.active("PauseBoard/RetryGlow"));
    EXPECT_SCALE(h, "PauseBoard/Retry", 1 / 1.1f, 1.5f / 1.1f);
    h.retry().onPointerUp(h.ev);
    EXPECT_FALSE(h.at("PauseBoard/RetryGlow").activeSelf());
    EXPECT_SCALE(h, "PauseBoard/Retry", 1, 1.5f);
    // Set by the release itself, before the wait. The 0.3 seconds are scaled, so in the paused
    // case the reload would never come if the scale stayed 0.
    EXPECT_EQ(h.w.timeScale(), 1.0f);
    const int n = h.framesUntilLoad();
    EXPECT_GE(n, waitFrames(0.3));
    EXPECT_LE(n, waitFrames(0.3) + 1);
    EXPECT_EQ(h.lastLoad(), "Level4");
    EXPECT_EQ(h.w.timeScale(), 1.0f);
    // The board was up in both cases before the load, so finding it hidden shows the scene was
    // rebuilt and not merely resumed.
    h.frames(1);
    EXPECT_FALSE(h.active("PauseBoard"));  // the level loaded afresh
  }
}

TEST(NextLevelButton, SetsTimeScaleOneWhenShownAndActivatesTheCompletionObject) {
  Level h;
  h.w.setTimeScale(0);  // the result screen comes up in a frozen game
  h.at("Result").setActive(true);
  // Showing the result screen is enough: its components run in this frame and restore the time
  // scale with no button touched.
  h.frames(1);
  EXPECT_EQ(h.w.timeScale(), 1.0f);  // before any press

  auto& next = h.comp<buttonnextlevel>("Result/Next");
  next.onPointerDown(h.ev);
  EXPECT_TRUE(h.active("Result/NextGlow"));
  EXPECT_SCALE(h, "Result/Next", 2.2f / 1.1f, 1.1f / 1.1f);
  // Drops earlier probe entries, so a "Completed:start" found below can only come from this
  // release.
  testing_support::probeCalls().clear();
  next.onPointerUp(h.ev);
  EXPECT_FALSE(h.active("Result/NextGlow"));
  EXPECT_SCALE(h, "Result/Next", 2.2f, 1.1f);
  EXPECT_EQ(h.cueCount("button sound", "play"), 1);
  EXPECT_TRUE(h.active("Completed"));
  h.frames(1);
  // The completion object's components act before their first frame.
  const auto& calls = testing_support::probeCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Completed:start"), calls.end());
}

TEST(LevelButtons, NoneReactsToHover) {
  Level h;
  h.at("Result").setActive(true);
  h.frames(1);
  for (const char* path : {"Hud/Pause", "PauseBoard/Resume", "PauseBoard/Retry", "Result/Next"}) {
    SCOPED_TRACE(path);
    // Resume and Retry sit on the board, which is hidden at the start, so it is shown before their
    // scale is read.
    h.at("PauseBoard").setActive(true);
    const ember::Vec3 before = h.scale(path);
    auto& c = *h.at(path).components().front();
    c.onPointerHover(h.ev);
    c.onPointerLeave(h.ev);
    // Compared with the scale read just before the hover, so no resting size is repeated here;
    // this holds after the leave as well.
    EXPECT_EQ(h.scale(path).x, before.x);
    EXPECT_EQ(h.scale(path).y, before.y);
  }
  EXPECT_FALSE(h.active("PauseBoard/ResumeGlow"));
  EXPECT_FALSE(h.active("PauseBoard/RetryGlow"));
  EXPECT_FALSE(h.active("Result/NextGlow"));
}
