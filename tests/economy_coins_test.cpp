// The shared coin balance, its panel, collectable coins and the coin spawner.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "economy/Coin.h"
#include "economy/CoinsAmount.h"
#include "economy/Copycoin.h"
#include "engine/ui/Ui.h"
#include "fixtures/progress/Harness.h"

using progress_test::Harness;
using namespace emberstone;

namespace {

// Both scene names load the same coins.json, so after a switch to "Shop" the objects are built
// afresh and a kept balance must have come from outside the scene.
struct Coins : Harness {
  Coins() : Harness({{"Level4", "coins.json"}, {"Shop", "coins.json"}}) { load("Level4"); }
  std::string label() { return at("Panel/Text").label->text; }
  void touch(const char* coinPath, const char* who) {
    // Calls the trigger handler directly on the coin's components, so the tests need no physics
    // step and two touches can fall between the same two frames.
    for (auto& c : at(coinPath).components()) c->onTriggerEnter(at(who));
  }
  int coinsNamed(const char* name) {
    int n = 0;
    // Objects already marked destroyed are skipped, so a collected coin that is still listed does
    // not count.
    for (auto* o : w.sceneOrder())
      if (o->name() == name && !o->destroyed()) ++n;
    return n;
  }
};

}  // namespace

TEST(CoinLabel, PlainDecimalThenG) {
  EXPECT_EQ(coinLabel(0), "0 G");
  EXPECT_EQ(coinLabel(150), "150 G");
  EXPECT_EQ(coinLabel(-50), "-50 G");
  // The smallest int32 has no positive counterpart, so a label built by negating the value and
  // adding a sign would overflow here.
  EXPECT_EQ(coinLabel(std::numeric_limits<int32_t>::min()), "-2147483648 G");
}

TEST(CoinPanel, FreshStoreShowsZeroThenACollectedCoin) {
  Coins h;
  h.at("Panel").setActive(true);
  h.frames(1);
  EXPECT_EQ(h.label(), "0 G");
  h.touch("Coin1", "Player");
  EXPECT_EQ(h.cueCount("coin sound", "play"), 1);
  h.frames(1);
  EXPECT_EQ(h.label(), "1 G");
  EXPECT_EQ(h.store().getInt("CoinsAmount"), 1);
  EXPECT_EQ(h.w.objects().findPath("Coin1"), nullptr) << "a collected coin is gone";
}

TEST(CoinPanel, ItsStartReadsTheStoreAndANegativeBalanceKeepsItsSign) {
  Coins h;
  // The store is written before the panel is switched on, because the panel's start reads the
  // balance from it.
  h.store().setInt("CoinsAmount", -50);
  h.at("Panel").setActive(true);
  h.frames(1);
  EXPECT_EQ(coins(h.w), -50);
  EXPECT_EQ(h.label(), "-50 G");
}

// Whichever ninja plays collects; anything else (a hazard, a thrown weapon, another coin)
// passes through. The second ninja's body and her fire-world sensor touching one coin in the
// same step count it once.
TEST(Coins, WhicheverNinjaPlaysCollectsOnce) {
  struct Row {
    std::vector<const char*> touchers;
    int gained;
  };
  // The fourth row sends two touches to one coin and expects a gain of 1; the last sends another
  // coin and expects the coin to stay.
  const Row rows[] = {{{"Player"}, 1},
                      {{"Player2"}, 1},
                      {{"Playergirl"}, 1},
                      {{"Player2", "Playergirl"}, 1},
                      {{"Coin2"}, 0}};
  for (const Row& r : rows) {
    Coins h;
    // No frame runs between the touches, so the coin must itself remember that it was collected.
    for (const char* who : r.touchers) h.touch("Coin1", who);
    h.frames(1);
    EXPECT_EQ(coins(h.w), r.gained) << r.touchers.front();
    EXPECT_EQ(h.cueCount("coin sound", "play"), r.gained) << r.touchers.front();
    EXPECT_EQ(h.w.objects().findPath("Coin1") == nullptr, r.gained == 1) << r.touchers.front();
  }
  // Both kinds count, also two in the same step.
  Coins h;
  h.touch("Coin1", "Player2");
  h.touch("Coin2", "Player2");
  h.frames(1);
  EXPECT_EQ(coins(h.w), 2);
}

TEST(Coins, AGainWithNoPanelRunningReachesTheStoreAndSurvivesTheNextPanel) {
  Coins h;
  h.store().setInt("CoinsAmount", 10);
  h.at("Panel").setActive(true);
  h.frames(1);
  h.at("Panel").setActive(false);  // like a scene with no coin panel
  h.touch("Coin1", "Player");
  changeCoins(h.w, +5);  // a chest reward, say
  // 10 from the store, 1 from the coin and 5 from the reward make 16, though no panel was running
  // to carry the change.
  EXPECT_EQ(h.store().getInt("CoinsAmount"), 16) << "every change is in the store at once";
  // The next scene's panel starts from the store and shows every gain.
  h.w.loadScene("Shop");
  h.frames(1);
  h.at("Panel").setActive(true);
  h.frames(1);
  EXPECT_EQ(coins(h.w), 16);
  EXPECT_EQ(h.label(), "16 G");
}

TEST(Coins, TheBalanceSurvivesASceneLoadAndStopsAtItsLimits) {
  Coins h;
  changeCoins(h.w, 3);
  h.w.loadScene("Shop");
  h.frames(1);
  EXPECT_EQ(coins(h.w), 3);
  // 3 plus 2147483647 does not fit in int32, so the sum must stop at the limit. Taking 5 away then
  // gives 2147483642, which shows that the excess is dropped and not remembered.
  changeCoins(h.w, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(coins(h.w), std::numeric_limits<int32_t>::max());
  changeCoins(h.w, -5);
  EXPECT_EQ(h.store().getInt("CoinsAmount"), std::numeric_limits<int32_t>::max() - 5);
}

TEST(Coins, ACoinDriftsLeftOnlyWhileTheClockRunsAtOne) {
  Coins h;
  h.frames(1);
  auto pos = [&] { return h.at("Coin1").transform.localPosition(); };
  EXPECT_FLOAT_EQ(pos().x, 2 - 0.07f);
  EXPECT_FLOAT_EQ(pos().y, -3.1f);
  EXPECT_FLOAT_EQ(pos().z, 1.0f);
  h.frames(9);
  // Ten frames in total at 0.07 a frame make 0.7; the tolerance allows for rounding in the
  // repeated additions.
  EXPECT_NEAR(pos().x, 2 - 0.7f, 1e-4);
  // 0.5 is tried as well as 0 because slow motion stops the drift outright instead of scaling it.
  for (float scale : {0.0f, 0.5f}) {
    h.w.setTimeScale(scale);
    const float x = pos().x;
    h.frames(5);
    EXPECT_EQ(pos().x, x) << scale;
  }
  EXPECT_EQ(h.at("Coin2").transform.localPosition().x, 3.0f) << "coinfinal stays";
}

TEST(Copycoin, OneCoinBetween30And130SecondsAtTheSpawner) {
  // The wait is random, so several seeds are tried, and the seed is set before Copy() starts the
  // wait.
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    Coins h;
    h.w.random().seed(seed);
    h.comp<Copycoin>("Spawner").Copy();
    h.seconds(29.9);
    EXPECT_EQ(h.coinsNamed("DropCoin"), 0) << seed;
    // 29.9 + 100.2 = 130.1 seconds, just past the longest wait, so the coin must be there whatever
    // was drawn.
    h.seconds(100.2);
    ASSERT_EQ(h.coinsNamed("DropCoin"), 1) << seed;
    for (auto* o : h.w.sceneOrder())
      if (o->name() == "DropCoin") {
        EXPECT_FLOAT_EQ(o->transform.rotation(), 15.0f);
        EXPECT_LT(o->transform.position().x, 7.0f) << "dropped at the spawner, drifting left";
        EXPECT_NE(o->get<coin>(), nullptr);
      }
    h.seconds(10);
    EXPECT_EQ(h.coinsNamed("DropCoin"), 1) << "one coin per call";
  }
}

TEST(Copycoin, TheWaitEndsWithTheSpawner) {
  Coins h;
  h.comp<Copycoin>("Spawner").Copy();
  h.comp<Copycoin>("Spawner").Copy();
  h.seconds(10);
  // Both waits are still pending at 10 seconds, since the shortest is 30. The 130 seconds that
  // follow would outlast either of them if they went on.
  h.at("Spawner").setActive(false);
  h.seconds(130);
  EXPECT_EQ(h.coinsNamed("DropCoin"), 0);
}
