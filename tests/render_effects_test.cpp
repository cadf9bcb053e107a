// Hits land with feedback: the game's moments start their drawn-only effects, which end, draw the
// same particles for the same seed, shake the world's picture only while the option allows, and
// never change what the game does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/Feedback.h"
#include "bot/Bot.h"
#include "engine/automation/StateDump.h"
#include "engine/content/Assets.h"
#include "engine/input/Input.h"
#include "engine/media/Audio.h"
#include "engine/render/ArtTable.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/Effects.h"
#include "engine/render/Feedback.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "hazards/Hazard.h"
#include "player/Damage.h"

using ember::EffectKind;

namespace {

// A level of the game with the game's own feedback table hooked in.
struct Level {
  explicit Level(const std::string& scene, uint64_t seed = 1) : w({EMBER_CONTENT_DIR, "", seed}) {
    std::string err;
    EXPECT_TRUE(w.loadContent(err)) << err;
    feedback = std::make_unique<ember::Feedback>(w, emberstone::app::feedbackRules());
    EXPECT_TRUE(w.loadSceneNow(scene, err)) << err;
    w.frame();
  }
  ~Level() { feedback.reset(); }
  ember::Effects& fx() { return feedback->effects(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.frame();
  }
  ember::GameObject& at(const std::string& path) {
    ember::GameObject* o = w.objects().findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // A contact as the physics delivers it: every component of `o` hears `other`.
  void touch(ember::GameObject& o, ember::GameObject& other) {
    for (const auto& c : o.components()) c->onTriggerEnter(other);
  }
  ember::GameObject& weapon(const std::string& tag) {
    ember::GameObject& o = w.createObject("Weapon");
    o.setTag(tag);
    return o;
  }
  // A hazard of the level at `x`, with `health` left.
  ember::GameObject& hazard(int health, float x = 0) {
    ember::GameObject& h =
        w.instantiate(*w.objects().findTemplate("LevelArrowHazard"), {x, 2, 1}, 0);
    w.frame();
    h.get<emberstone::Hazard>()->health = health;
    return h;
  }
  // Only the effects' items, as a 1280x720 picture would have them now.
  ember::DrawList effectItems() {
    ember::DrawList out;
    out.outW = 1280, out.outH = 720;
    const ember::ScreenLayout::PixelRect v = lay.viewPixels();
    const uint16_t clip = out.clip({static_cast<int>(v.x), static_cast<int>(v.y),
                                    static_cast<int>(v.w), static_cast<int>(v.h)});
    const ember::DrawView view{&lay, w.input().cameraCenter, w.input().pixelsPerUnit, clip};
    fx().append(view, out);
    return out;
  }

  ember::Engine w;
  std::unique_ptr<ember::Feedback> feedback;
  ember::ScreenLayout lay{ember::ScreenMetrics{1280, 720}};
};

}  // namespace

TEST(Feedback, EachMomentShowsItsEffectUntilItEnds) {
  struct Moment {
    const char* what;
    const char* scene;
    std::function<void(Level&)> happen;
    std::vector<EffectKind> shows;  // after the frame it happens in
  };
  const Moment moments[] = {
      {"a hazard struck that holds",
       "Level1",
       [](Level& l) { l.touch(l.hazard(3), l.weapon("shoot")); },
       {EffectKind::Sparks}},
      // The sparks of a hit that breaks it become its debris: one effect, not two.
      {"a hazard broken",
       "Level1",
       [](Level& l) { l.touch(l.hazard(3), l.weapon("shoot2")); },
       {EffectKind::Debris}},
      {"a hazard touched by no weapon",
       "Level1",
       [](Level& l) { l.touch(l.hazard(1), l.weapon("enemy")); },
       {}},
      {"a coin collected",
       "Level1",
       [](Level& l) {
         ember::GameObject& c =
             l.w.instantiate(*l.w.objects().findTemplate("Coin"), {0, -3.1f, 1}, 0);
         l.frames(1);
         l.touch(c, l.at("Player"));
       },
       {EffectKind::Pop}},
      {"the ninja loses a life, then is hit again while protected",
       "Level1",
       [](Level& l) {
         l.at("Player").get<emberstone::Damage>()->DealDamage();
         l.at("Player").get<emberstone::Damage>()->DealDamage();
       },
       {EffectKind::Hurt}},
      {"the exit portal opens",
       "Level1",
       [](Level& l) { l.at("Portalnextstage").setActive(true); },
       {EffectKind::Portal}},
      {"the stone boss struck",
       "Level29",
       [](Level& l) { l.touch(l.at("StoneBoss"), l.weapon("shoot")); },
       {EffectKind::Burst}},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    Level l(m.scene);
    l.frames(30);
    EXPECT_TRUE(l.fx().showing().empty());  // a level that only runs shows none
    m.happen(l);
    l.frames(1);
    EXPECT_EQ(l.fx().showing(), m.shows);
    if (m.shows.empty()) continue;
    // Each logic frame of it is a new picture: a window that presents on change keeps presenting.
    const ember::DrawList first = l.effectItems();
    EXPECT_FALSE(first.items.empty());
    l.frames(1);
    EXPECT_NE(l.effectItems(), first);
    const int lasts = static_cast<int>(ember::Effects::seconds(m.shows[0]) * 60);
    l.frames(lasts - 3);
    EXPECT_EQ(l.fx().showing(), m.shows);  // still there a moment before its end
    l.frames(3);
    EXPECT_TRUE(l.fx().showing().empty());
    EXPECT_TRUE(l.effectItems().items.empty());  // an ended effect leaves the picture as it was
  }
}

TEST(Feedback, CoinsCollectedInARowCountUpOnOnePop) {
  Level l("Level1");
  const ember::GameObject* coin = l.w.objects().findTemplate("Coin");
  for (int i = 0; i < 3; ++i) {
    ember::GameObject& c = l.w.instantiate(*coin, {0, -3.1f, 1}, 0);
    l.frames(1);
    l.touch(c, l.at("Player"));
    l.frames(10);  // a sixth of a second between coins
  }
  // The three pops' glints, and one "+3": fewer items than three "+1"s and their glints.
  const size_t together = l.effectItems().items.size();
  Level apart("Level1");
  ember::GameObject& c = apart.w.instantiate(*coin, {0, -3.1f, 1}, 0);
  apart.frames(1);
  apart.touch(c, apart.at("Player"));
  apart.frames(1);
  EXPECT_EQ(l.fx().showing().size(), 3u);
  EXPECT_LT(together, 3 * apart.effectItems().items.size());
}

TEST(Feedback, TheSameSeedDrawsTheSameParticles) {
  // Two hazards broken in one frame, drawn at a few ages.
  auto pictures = [](uint64_t seed) {
    Level l("Level1", seed);
    l.touch(l.hazard(1, -2), l.weapon("shoot"));
    l.touch(l.hazard(1, 2), l.weapon("shoot"));
    std::vector<ember::DrawList> shots;
    int ran = 0;
    for (int age : {1, 4, 12, 30}) {
      l.frames(age - ran);
      ran = age;
      shots.push_back(l.effectItems());
    }
    return shots;
  };
  const auto a = pictures(7), b = pictures(7), c = pictures(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Each of the two has particles of its own, not a copy moved over.
  Level l("Level1", 7);
  l.touch(l.hazard(1, 0), l.weapon("shoot"));
  l.touch(l.hazard(1, 0), l.weapon("shoot"));
  l.frames(4);
  const ember::DrawList both = l.effectItems();
  ASSERT_EQ(both.items.size() % 2, 0u);
  const size_t half = both.items.size() / 2;
  EXPECT_FALSE(
      std::equal(both.items.begin(), both.items.begin() + half, both.items.begin() + half));
}

TEST(Feedback, TheScreenShakesOnlyWhileTheOptionAllowsAndOnlyTheWorld) {
  for (bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "shake on (the default)" : "ScreenShake 0");
    Level l("Level1");
    if (!allowed) l.w.prefs().setInt("ScreenShake", 0);
    ember::ArtTable art;
    art.load(l.w.assets());
    ember::DrawListBuilder builder(art, nullptr);
    auto build = [&](bool withEffects) {
      if (withEffects) builder.addLayer(&l.fx());
      ember::DrawList out;
      builder.build(l.w, l.lay, {}, nullptr, ember::DrawListBuilder::Clock::now(), out);
      builder.removeLayer(&l.fx());
      return out;
    };
    l.at("Player").get<emberstone::Damage>()->DealDamage();
    l.frames(3);
    const ember::Vec2 offset = l.fx().cameraOffset();
    EXPECT_EQ(offset.x != 0 || offset.y != 0, allowed);
    // The first item past the clear and the world's first sprite: the sky moves with the shake.
    const ember::DrawList still = build(false), shaken = build(true);
    ASSERT_GT(still.items.size(), 2u);
    EXPECT_EQ(still.items[1].dst == shaken.items[1].dst, !allowed);
    // The red edge shows either way.
    EXPECT_GT(shaken.items.size(), still.items.size());
    l.frames(static_cast<int>(ember::Effects::kShakeSeconds * 60) + 1);
    EXPECT_EQ(l.fx().cameraOffset(), ember::Vec2{});
  }
}

TEST(Feedback, APlayedLevelEndsInTheSameStateWithEffectsDrawnOrNot) {
  // The bot's run through Level28 (seed 5) loses a life within its first 1700 frames, breaks
  // hazards and collects coins on the way.
  auto play = [](bool effects, std::set<EffectKind>* seen) {
    ember::Engine w({EMBER_CONTENT_DIR, "", 5});
    std::string err;
    EXPECT_TRUE(w.loadContent(err)) << err;
    std::unique_ptr<ember::Feedback> feedback;
    ember::ArtTable art;
    art.load(w.assets());
    ember::DrawListBuilder builder(art, nullptr);
    if (effects) {
      feedback = std::make_unique<ember::Feedback>(w, emberstone::app::feedbackRules());
      builder.addLayer(&feedback->effects());
    }
    w.ui().setScreen(ember::ScreenMetrics{1280, 720});  // the bot sees what the game's run shows
    EXPECT_TRUE(w.loadSceneNow("Level28", err)) << err;
    emberstone::app::Bot bot(w, 1700);
    const ember::ScreenLayout lay{ember::ScreenMetrics{1280, 720}};
    ember::DrawList picture;
    while (bot.beforeFrame()) {
      w.frame();
      if (!effects) continue;
      builder.build(w, lay, {}, nullptr, ember::DrawListBuilder::Clock::now(), picture);
      for (EffectKind k : feedback->effects().showing()) seen->insert(k);
    }
    builder.removeLayer(feedback ? &feedback->effects() : nullptr);
    feedback.reset();
    // Gone, it leaves the engine's hooks as a headless run has them.
    EXPECT_EQ(w.scheduler().watcher(), nullptr);
    EXPECT_EQ(w.audio().watcher(), nullptr);
    w.frame();
    return ember::stateDumpText(w, 0);
  };
  std::set<EffectKind> seen;
  const std::string drawn = play(true, &seen), plain = play(false, nullptr);
  EXPECT_EQ(drawn, plain);
  for (EffectKind k : {EffectKind::Debris, EffectKind::Pop, EffectKind::Hurt})
    EXPECT_EQ(seen.count(k), 1u) << static_cast<int>(k);
}
