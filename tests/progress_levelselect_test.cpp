// The level-select lists: lock state from the scene and the store, stars from stored results,
// the lock state written back, and the click that starts a level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "fixtures/progress/Harness.h"
#include "progress/LevelSelect.h"
#include "support/WorldHarness.h"

using progress_test::Harness;
using namespace emberstone;

namespace {

// Registers one fixture file under three scene names, so that a click asking for Level12 or Fire12
// finds a catalogue entry to load. The constructor loads only the list scene. A test then fills
// the store and calls open(), in that order, because the lock states and stars checked afterwards
// come from what the store held when the list was built.
struct Select : Harness {
  Select()
      : Harness({{"SelectLevelEarth", "level_select.json"},
                 {"Level12", "level_select.json"},
                 {"Fire12", "level_select.json"}}) {
    load("SelectLevelEarth");
  }
  // Switches on one list manager by its object name and runs a frame, after which the buttons
  // exist. Store values meant to affect the list must be set before this call.
  void open(const char* manager) {
    at(manager).setActive(true);
    frames(1);
  }
  // The created buttons under Spacer, in order.
  const std::vector<ember::GameObject*>& buttons() { return at("Spacer").children(); }
  // The index counts from 0, so button 4 is level 5 in the Earth list. The bounds-checked at()
  // throws on a missing button instead of reading past the end.
  ember::GameObject& button(size_t i) { return *buttons().at(i); }
  bool pressable(size_t i) { return button(i).button->pressable; }
  std::string text(size_t i) { return button(i).get<LevelButtonNew>()->LevelText->label->text; }
  // Adds the three flags as 0 or 1, so the sum tells how many stars are on but not which ones.
  int stars(size_t i) {
    auto* b = button(i).get<LevelButtonNew>();
    return int{b->star1->activeSelf()} + int{b->star2->activeSelf()} + int{b->star3->activeSelf()};
  }
};

}  // namespace

TEST(LevelSelect, AFreshStoreOpensLevel1OnlyAndWritesEveryLockState) {
  Select h;
  h.open("Earth");
  // Stops the test here on a wrong count, since the loop below indexes 28 buttons.
  ASSERT_EQ(h.buttons().size(), 28u);
  for (size_t i = 0; i < 28; ++i) {
    EXPECT_EQ(h.text(i), std::to_string(i + 1));
    EXPECT_EQ(h.pressable(i), i == 0) << i;
    EXPECT_EQ(h.stars(i), 0) << i;
    EXPECT_EQ(h.button(i).tag(), "LevelButton");
  }
  EXPECT_EQ(h.store().getInt("Level1"), 1);
  // Level 1 is the only open one, so the other 27 must hold a written 0. The default of -1 and the
  // hasKey check tell that 0 apart from a key that was never stored.
  for (int n = 2; n <= 28; ++n) {
    EXPECT_TRUE(h.store().hasKey("Level" + std::to_string(n))) << n;
    EXPECT_EQ(h.store().getInt("Level" + std::to_string(n), -1), 0) << n;
  }
  EXPECT_EQ(h.keys().size(), 28u);  // no "Fire" key, no result key
}

TEST(LevelSelect, AStoredOneUnlocksAndAnythingElseIsOverwritten) {
  Select h;
  h.store().setInt("Level5", 1);
  h.store().setInt("Level7", 2);  // not an unlock
  h.open("Earth");
  // Index 4 is Level5, whose stored 1 opens it. Index 6 is Level7, whose stored 2 leaves it locked
  // and is replaced by 0.
  EXPECT_TRUE(h.pressable(4));
  EXPECT_EQ(h.button(4).get<LevelButtonNew>()->unlocked, 1);
  EXPECT_FALSE(h.pressable(6));
  EXPECT_EQ(h.store().getInt("Level5"), 1);
  EXPECT_EQ(h.store().getInt("Level7"), 0);
  // The record's change lives with the scene.
  EXPECT_EQ(h.comp<LevelManagerNew::Level>("Records/R5").Unlocked, 1);
  EXPECT_TRUE(h.comp<LevelManagerNew::Level>("Records/R5").IsInteractable);
}

TEST(LevelSelect, StarsFollowTheStoredResult) {
  struct Case {
    std::optional<int> result;
    int stars;
  };
  // The count is held between 0 and 3: a stored 4 still gives three stars, and -2 gives none, just
  // like a missing result.
  const Case cases[] = {{std::nullopt, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {-2, 0}};
  for (const Case& c : cases) {
    // A new scene and store for each case, so no result carries over to the next.
    Select h;
    if (c.result) h.store().setInt("Level3_lifeScoreCount", *c.result);
    h.open("Earth");
    // The -99 only labels the missing result in a failure message; it is never stored.
    EXPECT_EQ(h.stars(2), c.stars) << c.result.value_or(-99);
    auto* b = h.button(2).get<LevelButtonNew>();
    // Checks each star by itself, because the count alone would also accept star 3 lit in place of
    // star 1.
    EXPECT_EQ(b->star1->activeSelf(), c.stars >= 1);
    EXPECT_EQ(b->star2->activeSelf(), c.stars >= 2);
    EXPECT_EQ(b->star3->activeSelf(), c.stars >= 3);
    EXPECT_FALSE(h.pressable(2)) << "a result is no unlock";
  }
}

TEST(LevelSelect, AClickPlaysTheButtonSoundThenLoadsTheLevel) {
  Select h;
  // Level12 needs its unlock before the list opens; its button is the one at index 11.
  h.store().setInt("Level12", 1);
  h.open("Earth");
  h.w.ui().click(h.button(1));  // locked: nothing at all
  EXPECT_EQ(h.cueCount("button sound", "play"), 0);
  EXPECT_TRUE(h.loads().empty());
  h.w.ui().click(h.button(11));
  EXPECT_EQ(h.cueCount("button sound", "play"), 1);
  // The request is recorded as soon as the click returns, while the scene name is looked at only
  // after another frame has run.
  EXPECT_EQ(h.loads(), std::vector<std::string>{"Level12"});
  h.frames(1);
  EXPECT_EQ(h.w.sceneName(), "Level12");
}

TEST(LevelSelect, TheFireListUsesOnlyFireKeysAndScenes) {
  Select h;
  h.store().setInt("Fire12_lifeScoreCount", 2);
  h.open("Fire");
  ASSERT_EQ(h.buttons().size(), 1u);
  EXPECT_EQ(h.stars(0), 2);
  // Fire12 is the lock state written when the list opened, and the other key is the result stored
  // above. An exact comparison of the whole key list rules out a stray Level key.
  EXPECT_EQ(h.keys(), (std::vector<std::string>{"Fire12", "Fire12_lifeScoreCount"}));
  // The store held no unlock before the list opened, so this button is pressable through the
  // scene's own record.
  h.w.ui().click(h.button(0));
  EXPECT_EQ(h.loads(), std::vector<std::string>{"Fire12"});
}

TEST(LevelSelect, ASceneNameOutsideTheCatalogueIsLoggedAndNothingLoads) {
  Select h;
  h.open("EarthOdd");
  ASSERT_EQ(h.buttons().size(), 1u);
  h.w.ui().click(h.button(0));  // "Level../x"
  // Calls the loader directly, past the buttons, with a path and an empty name. Together with the
  // click above that makes the three refusals counted in the log below.
  h.comp<LevelManagerNew>("EarthOdd").LoadLevels("/etc/passwd");
  h.comp<LevelManagerNew>("EarthOdd").LoadLevels("");
  h.frames(1);
  EXPECT_TRUE(h.loads().empty());
  EXPECT_EQ(h.w.sceneName(), "SelectLevelEarth");
  const auto& log = h.w.log().lines();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) {
                            return l.find("not in the scene catalogue") != std::string::npos;
                          }),
            3);
  // A name in the catalogue still loads after the three refusals, so they leave the manager
  // usable.
  h.comp<LevelManagerNew>("EarthOdd").LoadLevels("Fire12");
  h.frames(1);
  EXPECT_EQ(h.w.sceneName(), "Fire12");
}

TEST(LevelSelect, DeleteAllWipesTheStore) {
  Select h;
  h.store().setInt("KatanaSold", 1);
  // Opening the list adds its own lock state, so the wipe has to remove both that and the
  // unrelated KatanaSold entry.
  h.open("Fire");
  h.comp<LevelManagerFire>("Fire").DeleteAll();
  EXPECT_TRUE(h.keys().empty());
}

TEST(LevelSelect, TheRealScreensLayTheirButtonsOutInRowsInsideTheContainer) {
  for (const char* scene : {"SelectLevelEarth", "SelectLevelFire"}) {
    testing_support::WorldHarness game(testing_support::WorldHarness::game, 1);
    ember::Engine& w = game.w;
    std::string err;
    ASSERT_TRUE(w.loadSceneNow(scene, err)) << err;
    w.frame();
    ember::GameObject* spacer = w.objects().findPath("Canvas/Spacer");
    ASSERT_TRUE(spacer && spacer->rect) << scene;
    const auto& buttons = spacer->children();
    ASSERT_EQ(buttons.size(), 29u) << scene;
    const ember::Vec2 box = spacer->rect->size;
    for (size_t i = 0; i < buttons.size(); ++i) {
      const ember::Vec3 p = buttons[i]->transform.localPosition();
      const ember::Vec2 size = buttons[i]->rect->size;
      // Positions are measured from the container's centre, so the distance from it plus half the
      // button must fit in half the box. In a box 1000 wide, a button 100 wide may sit at most 450
      // from the middle.
      EXPECT_LE(std::abs(p.x) + size.x / 2, box.x / 2) << scene << " " << i;
      EXPECT_LE(std::abs(p.y) + size.y / 2, box.y / 2) << scene << " " << i;
      if (i == 0) continue;
      // Reading order: right of the one before in the same row, or lower down in a new row.
      const ember::Vec3 q = buttons[i - 1]->transform.localPosition();
      // Heights are compared exactly: a button even slightly out of line counts as a new row and
      // must then be at least a full button height lower, so a crooked row fails.
      const bool sameRow = p.y == q.y;
      EXPECT_TRUE(sameRow ? p.x >= q.x + size.x : p.y <= q.y - size.y) << scene << " " << i;
    }
    // The loop would also accept one single long row; this requires at least one row break.
    EXPECT_LT(buttons.back()->transform.localPosition().y,
              buttons.front()->transform.localPosition().y);
  }
}
