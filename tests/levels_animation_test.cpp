// The ninja animates in the game's own stages: walking by the arrow keys, by the on-screen push
// buttons (ordinary levels) and by the held move controls (boss stages) shows the run; letting
// go stands it again; a jump shows the rise and the fall and lands; a hit that costs a life
// shows the flinch.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/media/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/store/Prefs.h"
#include "player/Damage.h"
#include "support/WorldHarness.h"

namespace {

using ember::Key;

struct Source {
  const char* name;
  const char* scene;
  int player;         // "currentPlayer"
  const char* press;  // a control held to walk right; null: the right arrow key
};

const Source kSources[] = {
    {"KeyInALevel", "Level3", 0, nullptr},
    {"PushButtonInALevel", "Level3", 0, "Canvas/Touch/Controls/tombolkanan"},
    {"SecondNinjaKeyInAFireLevel", "Fire3", 1, nullptr},
    {"KeyInTheStoneBossStage", "Level29", 0, nullptr},
    {"HeldControlInTheWizardStage", "Fire29", 0, "Canvas/Touch/Controls/tombolkanan"},
};

class NinjaAnimates : public ::testing::TestWithParam<Source> {};

TEST_P(NinjaAnimates, RunsStandsJumpsFallsLandsAndFlinches) {
  const Source& s = GetParam();
  testing_support::WorldHarness game(testing_support::WorldHarness::game, 1);
  ember::Engine& w = game.w;
  std::string err;
  w.prefs().setInt("currentPlayer", s.player);
  ASSERT_TRUE(w.loadSceneNow(s.scene, err)) << err;
  const bool boss = std::string(s.scene).find("29") != std::string::npos;
  const std::string idle = boss ? "playerfinal" : "idle";
  const std::string who = s.player ? "ninja2_" : "ninja_";
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) w.frame();
  };
  frames(30);  // the start screen: nothing comes yet
  ember::GameObject* n = w.find(s.player ? "Player2" : "Player");
  ASSERT_NE(n, nullptr);
  ember::Animator& a = *n->animator;
  EXPECT_EQ(a.stateName(), idle);

  ember::GameObject* control = s.press ? w.objects().findPath(s.press) : nullptr;
  if (s.press) {
    ASSERT_NE(control, nullptr);
    w.input().pointerDownOn(5, *control);
  } else {
    w.input().keyEvent(Key::Right, true, ember::KeySource::Automation);
  }
  const float x0 = n->transform.position().x;
  frames(12);
  EXPECT_GT(n->transform.position().x, x0 + 1) << "it walked";
  EXPECT_EQ(a.stateName(), "run");
  EXPECT_EQ(a.currentSprite().rfind(who + "run_", 0), 0u) << a.currentSprite();

  if (s.press)
    w.input().pointerUpOn(5);
  else
    w.input().keyEvent(Key::Right, false, ember::KeySource::Automation);
  frames(3);
  EXPECT_EQ(a.stateName(), idle);

  w.input().keyEvent(Key::Up, true, ember::KeySource::Automation);
  frames(1);
  w.input().keyEvent(Key::Up, false, ember::KeySource::Automation);
  frames(5);
  EXPECT_EQ(a.stateName(), "jump");
  frames(30);
  EXPECT_EQ(a.stateName(), "fall");
  EXPECT_EQ(a.currentSprite().rfind(who + "fall_", 0), 0u) << a.currentSprite();
  frames(40);
  EXPECT_EQ(a.stateName(), idle) << "landed";

  auto* d = n->get<emberstone::Damage>();
  ASSERT_NE(d, nullptr);
  d->DealDamage();
  frames(2);
  EXPECT_EQ(d->lifeScoreCount, 2);
  EXPECT_EQ(a.stateName(), "hurt");
  frames(30);
  EXPECT_EQ(a.stateName(), idle);
}

INSTANTIATE_TEST_SUITE_P(Sources, NinjaAnimates, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
