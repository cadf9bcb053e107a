// A new player's hints in the game's own levels: Earth 1 tells the controls when play starts,
// each hint on its control (touch) or under the distance bar (keys), gone after its first use
// or a few seconds of play; every level says to run into the exit once it opens, once.
#include <gtest/gtest.h>

#include <string>

#include "engine/store/Prefs.h"
#include "engine/ui/Ui.h"
#include "progress/LevelHint.h"
#include "progress/UIearthgameplay.h"
#include "support/WorldHarness.h"

using testing_support::WorldHarness;

namespace {

const std::string kTouch = "Canvas/Touch/Controls/";
struct Hint {
  const char* use;
  std::string touch, keys;  // the plates
};
const Hint kHints[] = {
    {"move", kTouch + "tombolkiri/Hint/Plate", "Canvas/KeyHints/Hint1/Plate"},
    {"jump", kTouch + "tombollompat/Hint/Plate", "Canvas/KeyHints/Hint2/Plate"},
    {"fire", kTouch + "FireKunai/Hint/Plate", "Canvas/KeyHints/Hint3/Plate"},
};

struct Level : WorldHarness {
  explicit Level(const char* scene) : WorldHarness(WorldHarness::game, 1) { load(scene); }
  bool up(const std::string& plate) { return active(plate); }
};

}  // namespace

TEST(ControlHints, ComeWithThePlayAndEachGoesAfterItsFirstUse) {
  Level h("Level1");
  h.seconds(3.4);  // the start screen
  for (const Hint& x : kHints) EXPECT_FALSE(h.up(x.touch) || h.up(x.keys)) << x.use;
  h.seconds(0.2);
  for (const Hint& x : kHints) EXPECT_TRUE(h.up(x.touch) && h.up(x.keys)) << x.use;

  // Each use ends its own hint, on the touch controls and the keys alike, and no other.
  const char* uses[] = {"key down right\nframes 30\nkey up right\nframes 2\n",
                        "key down up\nframes 12\nkey up up\nframes 2\n",
                        "key down f\nframes 2\nkey up f\nframes 2\n"};
  for (size_t i = 0; i < 3; ++i) {
    h.run(uses[i]);
    for (size_t j = 0; j < 3; ++j) {
      EXPECT_EQ(h.up(kHints[j].touch), j > i) << "after " << kHints[i].use << ": " << kHints[j].use;
      EXPECT_EQ(h.up(kHints[j].keys), j > i) << "after " << kHints[i].use << ": " << kHints[j].use;
    }
  }
  // Gone for good: walking back to the start brings nothing back.
  h.run("key down left\nframes 30\nkey up left\nframes 60\n");
  for (const Hint& x : kHints) EXPECT_FALSE(h.up(x.touch) || h.up(x.keys)) << x.use;
}

TEST(ControlHints, GoAfterSevenSecondsOfPlayAndAPauseHoldsThem) {
  Level h("Level1");
  h.seconds(3.6 + 6.8);
  for (const Hint& x : kHints) EXPECT_TRUE(h.up(x.touch)) << x.use;
  h.w.setTimeScale(0);  // as the pause does
  h.frames(300);
  for (const Hint& x : kHints) EXPECT_TRUE(h.up(x.touch)) << x.use;
  h.w.setTimeScale(1);
  h.seconds(0.3);
  for (const Hint& x : kHints) EXPECT_FALSE(h.up(x.touch) || h.up(x.keys)) << x.use;
}

TEST(ControlHints, OnlyTheFirstLevelHasThem) {
  for (const char* scene : {"Level2", "Fire1"}) {
    Level h(scene);
    EXPECT_EQ(h.w.objects().findPath("Canvas/KeyHints/Hint1"), nullptr) << scene;
    EXPECT_EQ(h.w.objects().findPath(kHints[0].touch), nullptr) << scene;
  }
}

TEST(PortalPrompt, ComesWhenTheExitOpensAndGoesWhenTheNinjaEntersOnce) {
  for (const char* scene : {"Level2", "Level28", "Fire9"}) {
    SCOPED_TRACE(scene);
    Level h(scene);
    const std::string plate = "Canvas/PortalHint/Plate";
    const std::string exit = std::string(scene) == "Level28" ? "Keystore" : "Portalnextstage";
    h.seconds(4.8);  // the countdown falls from the first second of play on
    EXPECT_FALSE(h.up(plate));
    h.comp<emberstone::UIearthgameplay>("Gameplay/Countdown").countdownTimer = 1;
    h.frames(3);
    ASSERT_TRUE(h.active(exit));
    EXPECT_TRUE(h.up(plate));
    ember::GameObject& ninja = h.at("Player");
    ninja.transform.setPosition(h.at(exit).transform.position());
    h.seconds(0.3);
    EXPECT_FALSE(h.active("Player"));
    EXPECT_FALSE(h.up(plate));
    EXPECT_TRUE(h.comp<emberstone::LevelHint>("Canvas/PortalHint").done());
  }
}

TEST(PortalPrompt, GoesAfterSixSecondsAndDoesNotComeBack) {
  Level h("Level3");
  h.seconds(4.8);
  h.comp<emberstone::UIearthgameplay>("Gameplay/Countdown").countdownTimer = 1;
  h.frames(3);
  ASSERT_TRUE(h.up("Canvas/PortalHint/Plate"));
  h.seconds(6.1);
  EXPECT_FALSE(h.up("Canvas/PortalHint/Plate"));
  h.at("Portalnextstage").setActive(false);
  h.frames(2);
  h.at("Portalnextstage").setActive(true);
  h.frames(2);
  EXPECT_FALSE(h.up("Canvas/PortalHint/Plate"));
}

TEST(ControlHints, TheKeysAreTheOnesBoundWhenTheHintComesUp) {
  struct Case {
    const char* storeKey;  // bound to "J" first, or nothing
    const char* format;
    const char* shown;
  };
  const Case cases[] = {
      {nullptr, "{move}  run", "\u2190 \u2192 or A D  run"},
      {nullptr, "{jump}  jump", "\u2191, W or Space  jump"},
      {nullptr, "{fire}  throw", "F  throw"},
      {"KeyJump", "{jump}  jump", "J  jump"},
      {"KeyLeft", "{move}  run", "J / \u2192 or D  run"},
      {"KeyFire", "{fire} {fire}", "J J"},
  };
  for (const Case& c : cases) {
    WorldHarness bare;  // a fresh store in memory
    if (c.storeKey) bare.w.prefs().setString(c.storeKey, "J");
    EXPECT_EQ(emberstone::boundKeysText(bare.w.prefs(), c.format), c.shown) << c.format;
  }
  // The default keys make the text the scene holds; a key rebound shows on the plate.
  Level h("Level1");
  h.w.prefs().setString("KeyJump", "J");
  h.seconds(3.6);
  EXPECT_EQ(h.at("Canvas/KeyHints/Hint1/Plate/Text").label->text, "\u2190 \u2192 or A D  run");
  EXPECT_EQ(h.at("Canvas/KeyHints/Hint2/Plate/Text").label->text, "J  jump");
}
