// The two boss stages as scene data: they load and play without a run-time miss, the warning
// hands over to the boss after 3.5 s, and a whole fight through the real F key ends with the
// boss gone, its coins collected, and the exit's result screen leading back to world selection.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bosses/BossStone.h"
#include "bosses/BossWizard.h"
#include "bosses/StoneBossHealth.h"
#include "bosses/bosswizardhealth.h"
#include "engine/automation/Automation.h"
#include "engine/content/SceneCatalogue.h"
#include "engine/input/Input.h"
#include "engine/media/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "player/Damage.h"
#include "support/WorldHarness.h"

namespace {

struct Stage {
  const char* scene;
  const char* boss;
  const char* nextKey;  // unlocked by the result screen's final button
};
const Stage kStages[] = {{"Level29", "StoneBoss", "Level30"}, {"Fire29", "BossWizard", "Fire30"}};

// The driver and health component of a stage's boss, whichever boss it is.
struct Boss {
  ember::Component* driver = nullptr;
  ember::Component* healthComp = nullptr;
  int* health = nullptr;
};

Boss bossOf(ember::Engine& w, const Stage& s) {
  Boss b;
  ember::GameObject* o = w.find(s.boss);
  if (!o) return b;
  if (auto* h = o->get<emberstone::StoneBossHealth>()) {
    b.driver = o->get<emberstone::BossStone>();
    b.healthComp = h;
    b.health = &h->health;
  } else if (auto* h2 = o->get<emberstone::bosswizardhealth>()) {
    b.driver = o->get<emberstone::BossWizard>();
    b.healthComp = h2;
    b.health = &h2->health;
  }
  return b;
}

void load(ember::Engine& w, const Stage& s) {
  std::string err;
  ASSERT_TRUE(w.loadContent(err)) << err;
  ASSERT_TRUE(w.loadSceneNow(s.scene, err)) << s.scene << ": " << err;
}

void frames(ember::Engine& w, int n) {
  for (int i = 0; i < n; ++i) w.frame();
}

TEST(BossStageScenes, WarningHandsOverToTheBossAndTheFightRunsWithoutMisses) {
  for (const Stage& s : kStages) {
    SCOPED_TRACE(s.scene);
    ember::Engine w({EMBER_CONTENT_DIR, "", 3});
    load(w, s);
    frames(w, 200);  // 3.33 s: still the warning
    Boss b = bossOf(w, s);
    ASSERT_NE(b.driver, nullptr);
    ASSERT_NE(b.healthComp, nullptr);
    EXPECT_FALSE(b.driver->enabled());
    EXPECT_FALSE(b.healthComp->enabled());
    EXPECT_NE(w.find("Canvas/GetReady"), nullptr);
    EXPECT_NE(w.find("Intro/BossShield"), nullptr) << "the boss is warded while the warning runs";
    EXPECT_EQ(w.find("Canvas/Touch/Controls/FireKunai"), nullptr);

    frames(w, 20);  // past 3.5 s
    EXPECT_TRUE(b.driver->enabled());
    EXPECT_TRUE(b.healthComp->enabled());
    EXPECT_EQ(w.find("Canvas/GetReady"), nullptr);
    EXPECT_EQ(w.find("Intro/WarningCanvas/WarningText"), nullptr);
    EXPECT_EQ(w.find("Intro/BossShield"), nullptr) << "the ward is down";
    EXPECT_NE(w.find("Canvas/Touch/Controls/FireKunai"), nullptr);  // the loadout's default weapon

    frames(w, 900);  // 15 s of attacks
    // The only log lines are the loadouts' and the ad placement's: every lookup of the fight
    // finds its object.
    EXPECT_EQ(w.log().lines(),
              (std::vector<std::string>{"player0", "HandleRewardedAdLoaded event received",
                                        "weapon0", "weapon0"}));
    EXPECT_NE(w.find(s.boss), nullptr);
    EXPECT_EQ(w.find("CoinBoss"), nullptr);
  }
}

TEST(BossStageScenes, KunaiThrownWithTheFKeyDefeatTheBossThenCoinsAndExitEndTheStage) {
  for (const Stage& s : kStages) {
    SCOPED_TRACE(s.scene);
    ember::Engine w({EMBER_CONTENT_DIR, "", 5});
    load(w, s);
    w.frame();
    ember::GameObject* ninja = w.find("Player");
    ASSERT_NE(ninja, nullptr);
    // The ninja stands and throws, never dodging: give it lives enough for the whole fight.
    ninja->get<emberstone::Damage>()->lifeScoreCount = 10000;
    frames(w, 220);
    Boss b = bossOf(w, s);
    ASSERT_NE(b.health, nullptr);
    const int start = *b.health;
    ember::GameObject* fill = w.find("BossCanvas/Bar/Fill");
    ASSERT_NE(fill, nullptr);

    // Throw twice a second until the boss falls (2.5 s / 3 s cool-down after every hit).
    int f = 0;
    bool barRose = false;
    while (*b.health > 0 && f < 60 * 150) {
      if (f % 30 == 0) w.input().keyEvent(ember::Key::F, true);
      if (f % 30 == 1) w.input().keyEvent(ember::Key::F, false);
      w.frame();
      ++f;
      if (*b.health < start && fill->image->fill() > 0) barRose = true;
    }
    ASSERT_LE(*b.health, 0) << "the boss still has " << *b.health << " after " << f << " frames";
    EXPECT_TRUE(barRose);
    EXPECT_FALSE(b.driver->enabled());
    frames(w, 60);
    EXPECT_FLOAT_EQ(fill->image->fill(), 1.0f);  // the bar is full at the killing hit
    EXPECT_NE(w.find(s.boss), nullptr);          // dying for 5 s
    EXPECT_NE(w.find("Cage"), nullptr);

    frames(w, 250);  // 5 s after the killing hit
    EXPECT_EQ(w.find(s.boss), nullptr);
    EXPECT_EQ(w.find("Cage"), nullptr);
    for (const char* c : {"Coin1", "Coin2", "Coin3", "Coin4", "Coin5"})
      EXPECT_NE(w.find(std::string("CoinBoss/") + c), nullptr) << c;

    // Walk right through the treasure into the portal where the boss stood: every coin of it
    // lies on the way, and the boss pays more than any ordinary level (at most 30 coins).
    int treasure = 0;
    for (const ember::GameObject* o : w.sceneOrder())
      if (o->path().rfind("CoinBoss/Coin", 0) == 0) ++treasure;
    EXPECT_GT(treasure, 30);
    const int coinsBefore = w.prefs().getInt("CoinsAmount", 0);
    w.input().keyEvent(ember::Key::Right, true);
    ember::GameObject* result = nullptr;
    for (int i = 0; i < 600 && !(result = w.find("Canvas/ResultScreen")); ++i) w.frame();
    w.input().keyEvent(ember::Key::Right, false);
    ASSERT_NE(result, nullptr) << "the ninja never reached the exit; it stands at x "
                               << ninja->transform.position().x;
    EXPECT_EQ(w.prefs().getInt("CoinsAmount", 0), coinsBefore + treasure);
    w.frame();

    // The touch controls are hidden behind the board.
    EXPECT_EQ(w.find("Canvas/Touch/Controls"), nullptr);
    ember::GameObject* next = w.find("Canvas/ResultScreen/NextButton");
    ASSERT_NE(next, nullptr);
    w.input().pointerDownOn(1, *next);
    w.frame();
    w.input().pointerUpOn(1);
    w.frame();
    w.frame();
    EXPECT_EQ(w.prefs().getInt(s.nextKey, 0), 1);
    ASSERT_GE(w.loads().size(), 2u);
    EXPECT_EQ(w.loads().back().scene, "SelectWorld");
  }
}

// Pause, resume, retry and home work in the boss stages as in the ordinary levels, and the
// second ninja plays them with her own control set.
struct BossGame : testing_support::WorldHarness {
  explicit BossGame(const char* scene, int player = 0) : WorldHarness(game) {
    w.prefs().setInt("currentPlayer", player);
    std::string err;
    EXPECT_TRUE(w.loadSceneNow(scene, err)) << err;
  }
};

TEST(BossStageScenes, PauseResumeRetryAndHome) {
  for (const Stage& s : kStages) {
    SCOPED_TRACE(s.scene);
    const std::string list =
        std::string(s.scene) == "Level29" ? "SelectLevelEarth" : "SelectLevelFire";
    BossGame g(s.scene);
    g.run("frames 240\nclick Canvas/ButtonPause\nframes 20");
    EXPECT_EQ(g.w.timeScale(), 0.0f);
    EXPECT_NE(g.w.find("Canvas/PauseBoard"), nullptr);
    EXPECT_EQ(g.w.find("Canvas/Touch"), nullptr);
    g.run("click Canvas/PauseBoard/ResumeButton\nframes 3");
    EXPECT_EQ(g.w.timeScale(), 1.0f);
    EXPECT_EQ(g.w.find("Canvas/PauseBoard"), nullptr);
    EXPECT_NE(g.w.find("Canvas/Touch/Controls"), nullptr);

    // Retry waits for its button sound, then reloads the stage.
    const size_t loads = g.w.loads().size();
    g.run("click Canvas/ButtonPause\nframes 20\nclick Canvas/PauseBoard/RetryButton\nframes 3");
    EXPECT_EQ(g.w.loads().size(), loads);
    g.run("frames 30");
    ASSERT_EQ(g.w.loads().size(), loads + 1);
    EXPECT_EQ(g.w.loads().back().scene, s.scene);

    g.run(
        "frames 10\nclick Canvas/ButtonPause\nframes 20\nclick Canvas/PauseBoard/HomeButton\n"
        "frames 60");
    EXPECT_EQ(g.w.loads().back().scene, list);
  }
}

TEST(BossStageScenes, TheGameOverBoardLeadsBackToTheLevelList) {
  BossGame g("Level29");
  g.run("frames 5");
  ember::GameObject* ninja = g.w.find("Player");
  ASSERT_NE(ninja, nullptr);
  for (int i = 0; i < 3; ++i) {
    ninja->get<emberstone::Damage>()->DealDamage();
    g.run("frames 130");
  }
  ASSERT_NE(g.w.find("Canvas/GameOver/HomeButton"), nullptr);
  g.run("click Canvas/GameOver/HomeButton\nframes 60");
  EXPECT_EQ(g.w.loads().back().scene, "SelectLevelEarth");
}

TEST(BossStageScenes, TheSecondNinjaPlaysWithHerOwnControls) {
  for (const Stage& s : kStages) {
    SCOPED_TRACE(s.scene);
    BossGame g(s.scene, 1);
    g.run("frames 230");
    EXPECT_EQ(g.w.find("Player"), nullptr);
    ember::GameObject* her = g.w.find("Player2");
    ASSERT_NE(her, nullptr);
    EXPECT_EQ(g.w.find("Canvas/Touch/Controls"), nullptr);
    EXPECT_NE(g.w.find("Canvas/Touch/Controls2/FireKunai"), nullptr);
    const float x = her->transform.position().x;
    g.run(
        "press Canvas/Touch/Controls2/tombolkanan\nframes 30\nrelease "
        "Canvas/Touch/Controls2/tombolkanan\nframes 2");
    EXPECT_GT(her->transform.position().x, x + 1);
    // Her kunai flies from her.
    g.run("click Canvas/Touch/Controls2/FireKunai\nframes 10");
    bool flying = false;
    for (const ember::GameObject* o : g.w.sceneOrder())
      if (o->activeInHierarchy() && o->tag() == "shoot" &&
          o->transform.position().x > her->transform.position().x)
        flying = true;
    EXPECT_TRUE(flying);
  }
}

// In every level with a result screen (boss stages too), the stars come one after another:
// 1 s, 1.5 s and 2 s after the screen first shows, one per life left, with no lookup miss.
TEST(ResultScreens, StarsComeOneByOneForTheLivesLeft) {
  ember::Engine probe({EMBER_CONTENT_DIR, "", 1});
  std::string err;
  ASSERT_TRUE(probe.loadContent(err)) << err;
  int checked = 0;
  for (const auto& entry : probe.scenes().entries()) {
    const std::string& name = entry.name;
    if (name.rfind("Level", 0) != 0 && name.rfind("Fire", 0) != 0) continue;
    SCOPED_TRACE(name);
    ember::Engine w({EMBER_CONTENT_DIR, "", 1});
    ASSERT_TRUE(w.loadContent(err)) << err;
    ASSERT_TRUE(w.loadSceneNow(name, err)) << err;
    ember::GameObject* screen = w.objects().findPath("Canvas/ResultScreen");
    if (!screen) continue;  // a level not built yet
    frames(w, 5);
    ember::GameObject* ninja = w.find("Player");
    ASSERT_NE(ninja, nullptr);
    ninja->get<emberstone::Damage>()->lifeScoreCount = 2;
    screen->setActive(true);
    auto lit = [&] {
      int n = 0;
      for (int i = 1; i <= 3; ++i)
        n += w.find("Canvas/ResultScreen/Star" + std::to_string(i)) != nullptr;
      return n;
    };
    frames(w, 1);  // the screen's first frame
    const int at[][2] = {{57, 0}, {6, 1}, {25, 1}, {6, 2}, {60, 2}};
    for (const auto& step : at) {
      frames(w, step[0]);
      EXPECT_EQ(lit(), step[1]);
    }
    for (const auto& line : w.log().lines())
      EXPECT_EQ(line.find("StarCompleted"), std::string::npos) << line;
    ++checked;
  }
  EXPECT_GE(checked, 5);
}

// The fight has phases as the damage bar fills: BossPhases tells the boss's clips which one it is
// (none during the warning), and each phase plays its own idle and, for the stone boss, its own
// attack clip (more throws).
TEST(BossStageScenes, EachPhaseOfTheFightPlaysItsOwnClips) {
  struct Phase {
    int health;
    const char* flag;
    const char* idle;    // the state "BackToIdle" lands in
    const char* attack;  // what asking for the stone boss's attack plays; null: the wizard
  };
  struct Fight {
    Stage stage;
    const char* idleState;
    std::vector<Phase> phases;
  };
  const Fight fights[] = {
      {kStages[0],
       "stoneboss",
       {{15, "phase1", "stoneboss1", "StoneAttack"},
        {10, "phase2", "stoneboss2", "StoneAttack2"},
        {5, "phase3", "stoneboss3", "StoneAttack3"}}},
      {kStages[1],
       "WizardIdle",
       {{25, "phase1", "WizardIdle1", nullptr},
        {15, "phase2", "WizardIdle2", nullptr},
        {10, "phase3", "WizardIdle3", nullptr}}},
  };
  for (const Fight& f : fights) {
    SCOPED_TRACE(f.stage.scene);
    ember::Engine w({EMBER_CONTENT_DIR, "", 1});
    load(w, f.stage);
    frames(w, 60);
    ember::GameObject* boss = w.find(f.stage.boss);
    ASSERT_NE(boss, nullptr);
    ember::Animator& a = *boss->animator;
    for (const char* p : {"phase1", "phase2", "phase3"}) EXPECT_FALSE(a.getBool(p)) << "warning";
    EXPECT_EQ(a.stateName(), f.idleState) << "the boss waits out the warning";
    frames(w, 170);  // the fight is on
    Boss b = bossOf(w, f.stage);
    b.driver->setEnabled(false);  // no attacks of its own: the test asks for them
    for (const Phase& p : f.phases) {
      SCOPED_TRACE(p.flag);
      *b.health = p.health;
      a.play(f.idleState);
      frames(w, 2);
      for (const char* flag : {"phase1", "phase2", "phase3"})
        EXPECT_EQ(a.getBool(flag), std::string(flag) == p.flag) << flag;
      EXPECT_EQ(a.stateName(), p.idle);
      if (p.attack) {
        a.play("StoneAttack");
        frames(w, 1);
        EXPECT_EQ(a.stateName(), p.attack);
      }
    }
  }
}

// Standing where the stage starts the ninja is no way to win a boss unhurt: neither standing
// still, nor tapping F (three weapons at once), nor tapping the chosen weapon's fire control, for
// 90 s on each of seeds 1 to 5 (one under the sanitizers).
TEST(BossStageScenes, StandingStillOrStandingAndFiringDoesNotWinUnhurt) {
  struct Play {
    const char* name;
    bool keyF, touchFire;
  };
  const Play plays[] = {{"still", false, false}, {"F", true, false}, {"fire control", false, true}};
#if defined(__SANITIZE_ADDRESS__)
  const uint64_t seeds = 1;
#else
  const uint64_t seeds = 5;
#endif
  for (const Stage& s : kStages)
    for (const Play& p : plays)
      for (uint64_t seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(std::string(s.scene) + " " + p.name + " seed " + std::to_string(seed));
        ember::Engine w({EMBER_CONTENT_DIR, "", seed});
        load(w, s);
        ember::GameObject* ninja = w.find("Player");
        ASSERT_NE(ninja, nullptr);
        const float x0 = ninja->transform.position().x;
        auto* lives = ninja->get<emberstone::Damage>();
        const Boss b = bossOf(w, s);  // while it is there: a beaten boss is hidden
        ASSERT_NE(b.health, nullptr);
        for (int f = 0; f < 90 * 60 && lives->lifeScoreCount > 0; ++f) {
          if (p.keyF) w.input().keyEvent(ember::Key::F, f % 9 == 0, ember::KeySource::Automation);
          if (p.touchFire && f % 15 == 0)
            if (ember::GameObject* fire = w.find("FireKunai")) w.input().clickOn(*fire);
          w.frame();
        }
        EXPECT_NEAR(ninja->transform.position().x, x0, 0.05f) << "it stood";
        EXPECT_FALSE(*b.health <= 0 && lives->lifeScoreCount == 3)
            << "won unhurt; boss health " << *b.health;
      }
}

}  // namespace
