// Level star records: the best number of lives left at the exit, never lowered, saved at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "core/LevelCount.h"
#include "engine/scene/TypeRegistry.h"
#include "fixtures/progress/Harness.h"
#include "player/Damage.h"
#include "progress/StarRecord.h"

using progress_test::Harness;
using namespace emberstone;

namespace {

using L5 = StarRecord<StarWorld::Earth, 5>;
using L27 = StarRecord<StarWorld::Earth, 27>;
using L28 = StarRecord<StarWorld::Earth, 28>;
using F12 = StarRecord<StarWorld::Fire, 12>;

// Unlike the level-select fixture, the constructor loads nothing. The stored best is read when the
// level starts, so a test writes the store first, then calls start() and finish().
struct RecordLevel : Harness {
  RecordLevel() : Harness({{"Level5", "star_record.json"}}) {}
  void start() {
    load("Level5");
    frames(1);
  }
  // The ninja reaches the exit `exitName` with `lives` left (copied in the frame before).
  void finish(int lives, const char* exitName = "Portalnextstage") {
    // The record works from its own copy of the lives, which the frame refreshes from Damage.
    // Without that frame the contact would use the previous number. The handler is called directly
    // on the Level5 record, so the other records on the player don't see this contact.
    comp<Damage>("Player").lifeScoreCount = lives;
    frames(1);
    at("Player").get<L5>()->onTriggerEnter(at(exitName));
  }
};

}  // namespace

// Looks each record type up by its registered name and checks its field order as well as its
// operations. For n = 5, both StarL5 and Fire5 must list highscore5 first and lifescore second.
TEST(StarRecords, AllFiftySixRegisterWithTheirOwnFieldAndNoOther) {
  auto& reg = ember::TypeRegistry::global();
  for (int n = 1; n <= emberstone::kLevelCount; ++n)
    for (const char* family : {"StarL", "Fire"}) {
      const std::string name = family + std::to_string(n);
      const ember::TypeInfo* t = reg.find(name);
      // Ends the test on a missing type, because the pointer is dereferenced right after.
      ASSERT_NE(t, nullptr) << name;
      ASSERT_EQ(t->fields.size(), 2u) << name;
      EXPECT_EQ(t->fields[0].name, "highscore" + std::to_string(n)) << name;
      EXPECT_EQ(t->fields[1].name, "lifescore") << name;
      EXPECT_NE(t->op("calculate"), nullptr) << name;
      EXPECT_NE(t->op("DeleteAll"), nullptr) << name;
    }
  // The boss stages keep no record.
  EXPECT_EQ(reg.find("StarL" + std::to_string(emberstone::kBossStage)), nullptr);
  EXPECT_EQ(reg.find("Fire" + std::to_string(emberstone::kBossStage)), nullptr);
}

TEST(StarRecords, ABestIsKeptAndNeverLowered) {
  struct Case {
    std::optional<int> stored;
    int lives;
    std::optional<int> after;
  };
  const Case cases[] = {
      {std::nullopt, 2, 2},             // first finish
      {1, 2, 2},                        // a better one
      {3, 1, 3},                        // a worse one leaves the record
      {2, 2, 2},                        // an equal one too
      {std::nullopt, 0, std::nullopt},  // 0 lives never beats the default 0: nothing written
      {5, 3, 5},                        // out-of-range stored values compare like any other
  };
  for (const Case& c : cases) {
    // Each case gets its own level and store, and the stored value goes in before start() so that
    // the record loads it.
    RecordLevel h;
    if (c.stored) h.store().setInt("Level5_lifeScoreCount", *c.stored);
    h.start();
    h.finish(c.lives);
    // getInt alone could not tell a missing key from a stored 0, so the key's presence is checked
    // separately.
    EXPECT_EQ(h.store().hasKey("Level5_lifeScoreCount"), c.after.has_value()) << c.lives;
    if (c.after) {
      EXPECT_EQ(h.store().getInt("Level5_lifeScoreCount"), *c.after) << c.lives;
    }
  }
}

TEST(StarRecords, UsesTheLivesCopiedInTheLastFrame) {
  RecordLevel h;
  h.start();
  h.finish(2);
  // Lives change after the last copy: the contact still records what was copied (2, not 3).
  h.comp<Damage>("Player").lifeScoreCount = 3;
  // No frame runs between the change to 3 and this second contact, so the record still compares 2
  // with 2 and writes nothing.
  h.at("Player").get<L5>()->onTriggerEnter(h.at("Portalnextstage"));
  EXPECT_EQ(h.store().getInt("Level5_lifeScoreCount"), 2);
  EXPECT_EQ(h.at("Player").get<L5>()->highscore, 2);
}

TEST(StarRecords, ExitNamesAreObjectNamesAndLevel28UsesKeystore) {
  RecordLevel h;
  h.start();
  h.comp<Damage>("Player").lifeScoreCount = 3;
  h.frames(1);
  auto& player = h.at("Player");
  auto touchAll = [&](const char* exitName) {
    // Passes the contact to every component on the player, so records for several levels and both
    // worlds see the same exit and each has to decide by the exit's name whether it counts.
    for (auto& c : player.components()) c->onTriggerEnter(h.at(exitName));
  };
  touchAll("Hazard");  // tagged, not named, "Portalnextstage"
  EXPECT_FALSE(h.store().hasKey("Level27_lifeScoreCount"));

  touchAll("Portalnextstage");
  EXPECT_EQ(h.store().getInt("Level5_lifeScoreCount"), 3);
  EXPECT_EQ(h.store().getInt("Level27_lifeScoreCount"), 3);
  // The ordinary exit has just raised levels 5 and 27; level 28 must stay without a key until the
  // Keystore contact below.
  EXPECT_FALSE(h.store().hasKey("Level28_lifeScoreCount"));

  touchAll("Keystore");
  EXPECT_EQ(h.store().getInt("Level28_lifeScoreCount"), 3);
  // Each world writes only its own keys.
  EXPECT_EQ(h.store().getInt("Fire12_lifeScoreCount"), 3);
  // Level12 and Fire5 share their numbers with the Fire12 and Level5 records on the player, so a
  // record using the wrong world's prefix would leave one of these keys behind.
  EXPECT_FALSE(h.store().hasKey("Level12_lifeScoreCount"));
  EXPECT_FALSE(h.store().hasKey("Fire5_lifeScoreCount"));
}

TEST(StarRecords, WithoutDamageBesideItNoResultIsEverStored) {
  // Against a stored 0, the scene's 3 would be a new best. Against -1, even the replaced lifescore
  // of 0 would be higher, so this case shows that the record stores nothing at all without Damage.
  for (int stored : {0, -1}) {
    RecordLevel h;
    h.store().setInt("Level5_lifeScoreCount", stored);
    h.start();
    h.frames(1);
    auto* record = h.at("Loner").get<L5>();
    // Tries both ways into the record: the contact with the exit and the direct call.
    record->onTriggerEnter(h.at("Portalnextstage"));
    record->calculate();
    EXPECT_EQ(h.store().getInt("Level5_lifeScoreCount", 99), stored) << "scene data said 3";
    EXPECT_EQ(record->lifescore, 0) << "the scene's value is replaced before use";
  }
}

TEST(StarRecords, LoadsTheStoredBestBeforeTheFirstFrame) {
  RecordLevel h;
  h.store().setInt("Level5_lifeScoreCount", 2);
  h.store().setInt("Fire12_lifeScoreCount", 1);
  h.start();
  // Two records on one object each load their own key: 2 for Level5 and 1 for Fire12.
  EXPECT_EQ(h.at("Player").get<L5>()->highscore, 2);
  EXPECT_EQ(h.at("Player").get<F12>()->highscore, 1);
  EXPECT_EQ(h.at("Player").get<L5>()->lifescore, 3);  // Damage starts with three lives
}

TEST(StarRecords, DeleteAllWipesTheWholeStore) {
  RecordLevel h;
  h.store().setInt("CoinsAmount", 40);
  h.store().setFloat("BgmVolume", 0.5f);
  h.store().setString("LastRewardOpen", "123");
  h.start();
  // Called on the level 28 record, yet it clears coins, volume and text entries too. Afterwards
  // the missing numbers read as 0.
  h.at("Player").get<L28>()->DeleteAll();
  EXPECT_TRUE(h.store().entries().empty());
  EXPECT_EQ(h.store().getInt("CoinsAmount"), 0);
  EXPECT_EQ(h.store().getFloat("BgmVolume"), 0.0f);
}

TEST(StarRecords, ANewBestIsCommittedToTheStoreFileAtOnce) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's directory.
  // Clearing it first removes files left by a run that ended early.
  const fs::path dir = fs::temp_directory_path() / ("ember_records_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    // Built directly rather than through the harness, because this test needs a store with a real
    // data directory. The enclosing block destroys the engine before the directory is removed.
    ember::Engine w({"", dir.string(), 1});
    ASSERT_FALSE(w.prefs().path().empty()) << "the store has no file in its data directory";
    w.scenes().add("Level5", progress_test::fixture("star_record.json"));
    std::string err;
    ASSERT_TRUE(w.loadSceneNow("Level5", err)) << err;
    w.frame();
    // Counted after the load and the first frame, so that files already written by then are not
    // taken for the record's save.
    const uint64_t before = w.prefs().filesWritten();
    w.objects().findPath("Player")->get<Damage>()->lifeScoreCount = 2;
    w.frame();
    w.objects().findPath("Player")->get<L5>()->onTriggerEnter(
        *w.objects().findPath("Portalnextstage"));
    // No scene load, no exit: only the record's own save can put it on disk.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls every 5 ms for up to 5 seconds, since the file may be written a little after the
    // contact returns. The steady clock keeps the limit right if the system time changes.
    while (w.prefs().filesWritten() == before && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(w.prefs().filesWritten(), before);
    // Opens a second store on the same directory while the engine is still alive, so the 2 must
    // come from the file and not from a save at shutdown.
    ember::Prefs reread(dir.string());
    EXPECT_EQ(reread.getInt("Level5_lifeScoreCount"), 2);
  }
  fs::remove_all(dir);
}
