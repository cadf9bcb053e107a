// Every level of both worlds and both boss stages played through by the bot, in process, with
// fixed seeds: each must be finished with at least one life left and unlock the number after it;
// an ordinary level must store its record, a boss stage none (its level list then crowns its
// tile). Sanitizer builds (ten times slower) play a sample: one level from each third of each
// world and the boss stages, with one seed. The bot plays like a person: it answers what it sees
// only after a reaction time, and a seed replays the same game.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "bot/Bot.h"
#include "engine/input/Input.h"
#include "engine/media/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Ui.h"
#include "support/WorldHarness.h"

#if defined(__SANITIZE_ADDRESS__)
#define EMBER_BOT_SAMPLE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EMBER_BOT_SAMPLE 1
#endif
#endif

namespace {

using emberstone::app::Bot;
using emberstone::app::BotResult;

struct Played {
  BotResult result;
  int record = -1;       // PREFIX + N + "_lifeScoreCount" after the run (-1: absent)
  int unlocked = -1;     // PREFIX + (N + 1) after the run
  int results = 0;       // "_lifeScoreCount" keys in the store after the run
  bool crowned = false;  // the world's level list then shows the stage's tile as beaten
  std::vector<std::string> log;
  std::string error;
};

struct Case {
  std::string scene;
  uint64_t seed;
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.scene << " seed " << c.seed;
}

Played play(const Case& c, int player = 0) {
  Played out;
  ember::Engine w({EMBER_CONTENT_DIR, "", c.seed});
  if (!w.loadContent(out.error)) return out;
  if (player) w.prefs().setInt("currentPlayer", player);
  if (!w.loadSceneNow(c.scene, out.error)) return out;
  Bot bot(w);
  while (bot.beforeFrame()) w.frame();
  out.result = bot.result();
  const size_t digits = c.scene.find_first_of("0123456789");
  const std::string prefix = c.scene.substr(0, digits);
  const int n = std::stoi(c.scene.substr(digits));
  out.record = w.prefs().getInt(c.scene + "_lifeScoreCount", -1);
  out.unlocked = w.prefs().getInt(prefix + std::to_string(n + 1), 0);
  for (const auto& e : w.prefs().entries())
    out.results += e.first.find("_lifeScoreCount") != std::string::npos;
  out.log = w.log().lines();
  if (n == 29 &&
      w.loadSceneNow(prefix == "Level" ? "SelectLevelEarth" : "SelectLevelFire", out.error)) {
    w.frame();
    for (ember::GameObject* b : w.findAllWithTag("LevelButton"))
      if (b->child("Label")->label->text == "29") out.crowned = b->child("Beaten")->activeSelf();
  }
  return out;
}

std::vector<Case> cases() {
  std::vector<Case> out;
#ifdef EMBER_BOT_SAMPLE
  for (const char* s :
       {"Level5", "Level15", "Level25", "Fire5", "Fire15", "Fire25", "Level29", "Fire29"})
    out.push_back({s, 1});
#else
  for (const char* prefix : {"Level", "Fire"})
    for (int n = 1; n <= 29; ++n)
      for (uint64_t seed = 1; seed <= 5; ++seed) out.push_back({prefix + std::to_string(n), seed});
#endif
  return out;
}

class BotPlays : public ::testing::TestWithParam<Case> {};

TEST_P(BotPlays, FinishesWithALifeLeft) {
  const Case& c = GetParam();
  const Played p = play(c);
  ASSERT_TRUE(p.error.empty()) << p.error;
  RecordProperty("lives", p.result.lives);
  RecordProperty("frames", static_cast<int>(p.result.frames));
  EXPECT_EQ(p.result.scene, c.scene);
  EXPECT_TRUE(p.result.finished) << p.result.frames << " frames, " << p.result.lives << " lives";
  EXPECT_GE(p.result.lives, 1);
  // The result screen unlocked the number after the stage. An ordinary level's exit stored the
  // lives as its record; a boss stage keeps none, and its win shows on the level list.
  EXPECT_EQ(p.unlocked, 1);
  // The ninja played at its full size: a collider without area is said in the log.
  for (const std::string& line : p.log) EXPECT_EQ(line.find("no area"), std::string::npos) << line;
  const bool boss = c.scene.size() > 2 && c.scene.substr(c.scene.size() - 2) == "29";
  if (boss) {
    EXPECT_EQ(p.results, 0) << "a boss stage writes no result";
    EXPECT_TRUE(p.crowned) << "the beaten boss's tile";
  } else {
    EXPECT_EQ(p.record, p.result.lives);
  }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, BotPlays, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.scene + "_seed" + std::to_string(info.param.seed);
                         });

// The curve: on the touch controls, the lives the bot loses rise through each world by thirds
// (levels 1-9, 10-19, 20-28), and the last third costs it something. The figures over 30 seeds,
// with the bosses' and the keyboard's, come from tools/level_curve.py; five seeds keep this
// cheap and still tell the thirds apart. Too slow for the sanitizer builds.
#ifndef EMBER_BOT_SAMPLE
TEST(BotCurve, LivesLostRiseThroughEachWorldByThirds) {
  for (const char* prefix : {"Level", "Fire"}) {
    SCOPED_TRACE(prefix);
    double lost[3] = {};
    int runs[3] = {};
    for (int n = 1; n <= 28; ++n)
      for (uint64_t seed = 1; seed <= 5; ++seed) {
        const Played p = play({prefix + std::to_string(n), seed});
        ASSERT_TRUE(p.error.empty()) << p.error;
        const int third = n <= 9 ? 0 : n <= 19 ? 1 : 2;
        lost[third] += 3 - std::max(p.result.lives, 0);
        ++runs[third];
      }
    for (int t = 0; t < 3; ++t) lost[t] /= runs[t];
    EXPECT_LT(lost[0], lost[1]);
    EXPECT_LT(lost[1], lost[2]);
    EXPECT_GE(lost[2], 0.8) << "the last third costs a good player something";
    EXPECT_LE(lost[2], 2.0) << "and leaves them the level";
    RecordProperty(
        std::string(prefix) + "Thirds",
        std::to_string(lost[0]) + " " + std::to_string(lost[1]) + " " + std::to_string(lost[2]));
  }
}
#endif

// The second ninja plays too: in the fire world her portal sensor opens the fire exit, and her
// thrown weapons find her by name (no run-time miss names a ninja).
TEST(BotPlaysSecondNinja, FinishesEarthAndFireLevels) {
  for (const char* scene : {"Level8", "Fire8"}) {
    const Played p = play({scene, 2}, 1);
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_TRUE(p.result.finished) << scene;
    EXPECT_GE(p.result.lives, 1) << scene;
    EXPECT_EQ(p.record, p.result.lives) << scene;
    ASSERT_FALSE(p.log.empty());
    EXPECT_EQ(p.log.front(), "player1");
    for (const std::string& line : p.log)
      EXPECT_EQ(line.find("\"Player"), std::string::npos) << scene << ": " << line;
  }
}

// A stone rolled at the ninja's height during the start screen, when nothing else moves: the bot
// throws only once it has been in view (x < 8.9) for a reaction time of at least 0.2 s, and no
// later than a reaction (0.3 s), the wait for its next decision (0.25 s) and the throw's delay
// (0.1 s) allow; on the touch controls the throw is the fire control's release, a tap of up to
// 0.1 s later.
TEST(BotReacts, ToAHazardInViewAfterAPersonsReactionTime) {
  struct Mode {
    emberstone::app::BotInput input;
    long latest;  // frames from in view to the throw, at most
  };
  for (const Mode m :
       {Mode{emberstone::app::BotInput::Keys, 40}, Mode{emberstone::app::BotInput::Touch, 46}}) {
    for (uint64_t seed = 1; seed <= 5; ++seed) {
      SCOPED_TRACE(m.input == emberstone::app::BotInput::Keys ? "keys" : "touch");
      testing_support::WorldHarness game(testing_support::WorldHarness::game, seed);
      ember::Engine& w = game.w;
      std::string err;
      ASSERT_TRUE(w.loadSceneNow("Fire6", err)) << err;
      Bot bot(w, Bot::kMaxFrames, m.input);
      for (int f = 0; f < 20; ++f) {
        ASSERT_TRUE(bot.beforeFrame());
        w.frame();
      }
      const ember::GameObject* tmpl = w.objects().findTemplate("LevelStoneHazard");
      ASSERT_NE(tmpl, nullptr);
      ember::GameObject& stone = w.instantiate(*tmpl, {13, -3.0f, 1}, 0);
      const ember::ObjectId id = stone.id();
      long inView = -1, thrown = -1;
      for (long f = 0; f < 150 && thrown < 0; ++f) {
        ember::GameObject* s = w.get(id);
        ASSERT_NE(s, nullptr) << "seed " << seed << ", frame " << f;
        s->body->setVelocity({-12, 0});
        if (inView < 0 && s->transform.position().x - 0.31f < 8.9f) inView = f;
        ASSERT_TRUE(bot.beforeFrame());
        const size_t before = w.audio().records().size();
        w.frame();
        for (size_t i = before; i < w.audio().records().size(); ++i)
          if (w.audio().records()[i].cue == "attack sound" && thrown < 0) thrown = f;
      }
      ASSERT_GE(inView, 0) << "seed " << seed;
      ASSERT_GE(thrown, 0) << "seed " << seed;
      EXPECT_GE(thrown - inView, 12) << "seed " << seed;
      EXPECT_LE(thrown - inView, m.latest) << "seed " << seed;
    }
  }
}

// On the touch controls the bot plays as a phone is played: it walks by the move controls, jumps
// by the jump control and throws only the chosen weapon (here the kunai, a fresh store's) by its
// fire control; it never touches a key. On the keys it presses F, which throws three weapons.
TEST(BotTouch, PlaysByTheOnScreenControlsAndTheChosenWeapon) {
  for (const char* scene : {"Level16", "Level29"}) {
    SCOPED_TRACE(scene);
    const bool boss = std::string(scene) == "Level29";  // the boss's stones are stepped from
    testing_support::WorldHarness game(testing_support::WorldHarness::game, 2);
    ember::Engine& w = game.w;
    std::string err;
    ASSERT_TRUE(w.loadSceneNow(scene, err)) << err;
    Bot bot(w);
    std::set<std::string> pressed;
    int keys = 0;
    while (bot.beforeFrame()) {
      w.frame();
      for (ember::Key k : {ember::Key::Left, ember::Key::Right, ember::Key::Up, ember::Key::F})
        if (w.input().wentDown(k)) ++keys;
      for (int p : {1, 2})
        if (const ember::GameObject* o = w.input().pressedObject(p)) pressed.insert(o->name());
    }
    EXPECT_TRUE(bot.result().finished) << bot.result().frames << " frames";
    EXPECT_EQ(keys, 0);
    for (const char* control : {"tombolkiri", "tombolkanan", "tombollompat", "FireKunai"})
      if (!boss || std::string(control) != "tombollompat") {
        EXPECT_EQ(pressed.count(control), 1u) << control;
      }
    for (const char* control : {"FireShuriken", "FireFuma", "FireKatana"})
      EXPECT_EQ(pressed.count(control), 0u) << control;
  }
}

// A person sees the level before touching it: nothing is down in the level's first frame, on
// the controls or the keys. (A move pressed then once left the ninja without width all level.)
TEST(BotStarts, PressesNothingInTheLevelsFirstFrame) {
  for (const emberstone::app::BotInput input :
       {emberstone::app::BotInput::Touch, emberstone::app::BotInput::Keys}) {
    testing_support::WorldHarness game(testing_support::WorldHarness::game, 1);
    ember::Engine& w = game.w;
    std::string err;
    ASSERT_TRUE(w.loadSceneNow("Level1", err)) << err;
    Bot bot(w, Bot::kMaxFrames, input);
    ASSERT_TRUE(bot.beforeFrame());
    w.frame();
    for (int p : {1, 2}) EXPECT_FALSE(w.input().pointerIsDown(p)) << p;
    for (ember::Key k : {ember::Key::Left, ember::Key::Right, ember::Key::Up, ember::Key::F})
      EXPECT_FALSE(w.input().held(k));
  }
}

// The bot's choices come from its own generator seeded by the run's seed: the same seed plays
// the same game frame by frame.
TEST(BotReplays, TheSameGameForTheSameSeed) {
  auto track = [](uint64_t seed) {
    ember::Engine w({EMBER_CONTENT_DIR, "", seed});
    std::string err;
    std::vector<float> xs;
    if (!w.loadContent(err) || !w.loadSceneNow("Level6", err)) return xs;
    Bot bot(w);
    while (bot.beforeFrame()) {
      w.frame();
      if (const ember::GameObject* n = w.find("Player")) xs.push_back(n->transform.position().x);
    }
    return xs;
  };
  const std::vector<float> a = track(3);
  ASSERT_GT(a.size(), 600u);
  EXPECT_EQ(track(3), a);
}

}  // namespace
