// The menu screens, the shop and the level's pause board as shipped in content/, driven in
// process by automation scripts (clicks are a press in the next frame and a release in the one
// after; the `frames` lets the buttons' waits before a scene load pass).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/content/SceneCatalogue.h"
#include "engine/media/Audio.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Ui.h"
#include "support/WorldHarness.h"

namespace {

constexpr const char* kNoScene = "-";

struct Game : testing_support::WorldHarness {
  // kNoScene starts with nothing loaded, as a script's first `load` wants.
  explicit Game(const std::string& scene = "") : WorldHarness(game) {
    if (scene == kNoScene) return;
    std::string err;
    EXPECT_TRUE(w.loadSceneNow(scene.empty() ? w.scenes().startScene() : scene, err)) << err;
  }

  std::vector<std::string> loads() const {
    std::vector<std::string> names;
    for (auto& l : w.loads()) names.push_back(l.scene);
    return names;
  }
  bool active(const std::string& path) const {
    ember::GameObject* o = w.objects().findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->activeInHierarchy();
  }
  std::string text(const std::string& path) const {
    ember::GameObject* o = w.objects().findPath(path);
    return o && o->label ? o->label->text : "<no label at " + path + ">";
  }
  // The log less the ad placement's event lines ("... event received"), which the screens with
  // a rewarded-video offer write as their video loads: what is left are misses.
  std::vector<std::string> misses() {
    std::vector<std::string> out;
    const std::string ad = " event received";
    for (const std::string& l : w.log().lines())
      if (l.size() < ad.size() || l.compare(l.size() - ad.size(), ad.size(), ad) != 0)
        out.push_back(l);
    return out;
  }
};

TEST(ContentMenus, FromTheSplashThroughTheMenusIntoTheFirstLevel) {
  Game g;  // the catalogue's start
  ASSERT_EQ(g.w.sceneName(), "Splash");
  g.run("frames 150");  // the splash's timer calls Splash after 2 s
  ASSERT_EQ(g.w.sceneName(), "Main");
  g.run("click Canvas/Menu/Start\nframes 30");
  ASSERT_EQ(g.w.sceneName(), "SelectWorld");
  g.run("click Canvas/Worlds/Earth\nframes 45");
  ASSERT_EQ(g.w.sceneName(), "SelectLevelEarth");
  EXPECT_TRUE(g.misses().empty()) << g.misses().front();
  g.run("click Canvas/Spacer/LevelButton\nframes 5");  // level 1, the only one open
  EXPECT_EQ(g.w.sceneName(), "Level1");
  EXPECT_EQ(g.loads(), (std::vector<std::string>{"Splash", "Main", "SelectWorld",
                                                 "SelectLevelEarth", "Level1"}));
}

TEST(ContentMenus, EveryOtherNavigationButtonLoadsItsScene) {
  const struct {
    const char* scene;
    const char* button;
    const char* loads;  // "" for a quit
  } cases[] = {
      {"Main", "Canvas/Menu/Shop", "Shop"},
      {"Main", "Canvas/Menu/Exit", ""},
      {"SelectWorld", "Canvas/Back", "Main"},
      {"Shop", "Canvas/Back", "Main"},
      {"SelectLevelEarth", "Canvas/Back", "SelectWorld"},
      {"SelectLevelFire", "Canvas/Back", "SelectWorld"},
  };
  for (const auto& c : cases) {
    Game g(c.scene);
    g.run(std::string("click ") + c.button + "\nframes 75");
    if (*c.loads) {
      EXPECT_EQ(g.w.sceneName(), c.loads) << c.scene << " " << c.button;
    } else {
      EXPECT_TRUE(g.w.quitRequested()) << c.scene << " " << c.button;
      EXPECT_EQ(g.w.sceneName(), c.scene);
    }
    EXPECT_TRUE(g.misses().empty()) << c.scene << ": " << g.misses().front();
  }
  // Escape on the main menu quits at once.
  Game g("Main");
  g.run("frames 2\nkey down escape\nframes 1");
  EXPECT_TRUE(g.w.quitRequested());
}

TEST(ContentMenus, TheFireWorldOpensOnceTheStoneBossStageIsUnlocked) {
  for (const bool unlocked : {false, true}) {
    Game g(kNoScene);
    if (unlocked) g.w.prefs().setInt("Level29", 1);
    g.run("load SelectWorld\nframes 2");
    EXPECT_EQ(g.active("Canvas/Worlds/Fire"), unlocked);
    EXPECT_EQ(g.active("Canvas/Worlds/FireLocked"), !unlocked);
    if (!unlocked) continue;
    g.run("click Canvas/Worlds/Fire\nframes 45");
    EXPECT_EQ(g.w.sceneName(), "SelectLevelFire");
  }
}

TEST(ContentMenus, OptionsBoardSlidersSetTheStoredVolumesAndCloseBringsTheMenuBack) {
  Game g("Main");
  g.run("frames 2\nclick Canvas/Menu/Options\nframes 3");
  EXPECT_TRUE(g.active("Canvas/OptionBoard"));
  for (const char* b : {"Start", "Shop", "Options", "Exit"})
    EXPECT_FALSE(g.active(std::string("Canvas/Menu/") + b)) << b;
  // An empty store puts both sliders at their lowest value, above 0.
  EXPECT_GT(g.w.prefs().getFloat("BgmVolume", -1), 0.0f);
  g.run(
      "slider Canvas/OptionBoard/Sound/MusicSlider 0.25\n"
      "slider Canvas/OptionBoard/Sound/EffectsSlider 0.75\nframes 1");
  EXPECT_FLOAT_EQ(g.w.prefs().getFloat("BgmVolume", -1), 0.25f);
  EXPECT_FLOAT_EQ(g.w.prefs().getFloat("SfxVolume", -1), 0.75f);
  // The menu's sources read the store before the sliders were written back: a frame later.
  const ember::AudioSource& music = *g.w.objects().findPath("Sounds/Music")->audio;
  const ember::AudioSource& click = *g.w.objects().findPath("Sounds/button sound")->audio;
  EXPECT_FLOAT_EQ(music.volume, 1.0f);
  g.run("frames 1");
  EXPECT_FLOAT_EQ(music.volume, 0.25f);
  EXPECT_FLOAT_EQ(click.volume, 0.75f);
  // Heard once: no mixer applies the setting to them again.
  EXPECT_FLOAT_EQ(g.w.audio().effectiveVolume(music), 0.25f);
  EXPECT_FLOAT_EQ(g.w.audio().effectiveVolume(click), 0.75f);
  g.run("click Canvas/OptionBoard/Close\nframes 3");
  EXPECT_FALSE(g.active("Canvas/OptionBoard"));
  for (const char* b : {"Start", "Shop", "Options", "Exit"})
    EXPECT_TRUE(g.active(std::string("Canvas/Menu/") + b)) << b;
  EXPECT_TRUE(g.misses().empty()) << g.misses().front();
}

// One ninja runs beside the loadout: the one in use. Mei's figure, shown once she is bought,
// shows only while she is chosen, and the choice made in the shop changes the figure at once.
TEST(ContentMenus, TheLoadoutShowsOnlyTheNinjaInUse) {
  const std::string kage = "Canvas/Loadout/Runners/Kage/KageRun",
                    mei = "Canvas/Loadout/Runners/Mei/MeiRun";
  Game g(kNoScene);
  g.run("store set Ninja2Sold int 1\nload Shop\nframes 3");
  EXPECT_TRUE(g.active(kage));
  EXPECT_FALSE(g.active(mei));
  g.run(
      "click Canvas/Loadout/Ninja\nframes 3\nclick Canvas/Loadout/NinjaPanel/Ninja2Entry\nframes "
      "3");
  EXPECT_EQ(g.w.prefs().getInt("currentPlayer", -1), 1);
  EXPECT_FALSE(g.active(kage));
  EXPECT_TRUE(g.active(mei));
  EXPECT_TRUE(g.misses().empty()) << g.misses().front();
}

TEST(ContentMenus, TheShopSellsChoosesAndOpensTheChest) {
  Game g(kNoScene);
  g.run("store set CoinsAmount int 250\nload Shop\nframes 3");
  EXPECT_EQ(g.text("Canvas/Coins/Text"), "250 G");
  EXPECT_TRUE(g.w.objects().findPath("Canvas/Items/KunaiCard/Buy")->button->pressable);
  EXPECT_FALSE(g.w.objects().findPath("Canvas/Items/KatanaCard/Buy")->button->pressable);

  g.run("click Canvas/Items/KunaiCard/Buy\nframes 3");
  EXPECT_EQ(g.w.prefs().getInt("KunaiSold", 0), 1);
  EXPECT_EQ(g.w.prefs().getInt("CoinsAmount", 0), 150);
  EXPECT_EQ(g.text("Canvas/Coins/Text"), "150 G");
  EXPECT_EQ(g.text("Canvas/Items/KunaiCard/Price"), "Sold!");
  EXPECT_FALSE(g.active("Canvas/Items/KunaiCard/Buy"));
  EXPECT_FALSE(
      g.w.objects().findPath("Canvas/Items/ShurikenCard/Buy")->button->pressable);  // 200 G

  // The bought kunai is the one weapon on offer in the weapon panel; choosing it stores it.
  g.run("click Canvas/Loadout/Weapon\nframes 3");
  EXPECT_TRUE(g.active("Canvas/Loadout/WeaponPanel/KunaiEntry"));
  EXPECT_FALSE(g.active("Canvas/Loadout/WeaponPanel/ShurikenEntry"));
  g.run("click Canvas/Loadout/WeaponPanel/KunaiEntry\nframes 3");
  EXPECT_EQ(g.w.prefs().getInt("currentWeapon", 0), 1);
  EXPECT_FALSE(g.active("Canvas/Loadout/WeaponPanel"));
  EXPECT_TRUE(g.active("Canvas/Loadout/Weapon/Marker1"));

  // The chest is free at first; it pays 25 coins a second after the click, then counts down.
  EXPECT_EQ(g.text("Canvas/Chest/Timer"), "Free");
  g.run("click Canvas/Chest\nframes 75");
  EXPECT_EQ(g.w.prefs().getInt("CoinsAmount", 0), 175);
  EXPECT_FALSE(g.w.objects().findPath("Canvas/Chest")->button->pressable);
  EXPECT_NE(g.text("Canvas/Chest/Timer"), "Free");
  EXPECT_TRUE(g.misses().empty()) << g.misses().front();
}

// One setting sounds the same in every scene: every source hears its setting once, either set to
// it by the scene's audio component or through its mixer group (which the main menu's sliders
// set), never both, in a run through the menus and in a run that starts in a level. Music and
// effects differ, so a source at their product, at full volume or at the other setting fails.
TEST(ContentMenus, EverySourceHearsItsSettingOnceInEveryScene) {
  const char* const scenes[] = {"Main",   "SelectWorld", "Shop",    "SelectLevelEarth",
                                "Level1", "Level20",     "Level29", "SelectLevelFire",
                                "Fire1",  "Fire25",      "Fire29"};
  struct Settings {
    float music, effects;
  };
  for (Settings set : {Settings{0.5f, 0.1f}, Settings{0.1f, 0.5f}}) {
    SCOPED_TRACE(set.music);
    Game g(kNoScene);
    g.run("store set BgmVolume float " + std::to_string(set.music) +
          "\nstore set SfxVolume float " + std::to_string(set.effects) + "\nload Splash\nframes 2");
    for (const char* s : scenes) {
      g.run(std::string("load ") + s + "\nframes 2");
      const ember::GameObject* m = g.w.objects().findPath("Sounds/Music");
      ASSERT_NE(m, nullptr) << s;
      EXPECT_NEAR(g.w.audio().effectiveVolume(*m->audio), set.music, 1e-6) << s;
      for (const ember::GameObject* o : g.w.objects().sceneOrder()) {
        if (!o->audio) continue;
        const float v = g.w.audio().effectiveVolume(*o->audio);
        EXPECT_TRUE(std::abs(v - set.music) < 1e-6f || std::abs(v - set.effects) < 1e-6f)
            << s << ": " << o->path() << " is heard at " << v;
      }
    }
    Game level("Level1");
    level.w.prefs().setFloat("BgmVolume", set.music);
    level.run("load Level1\nframes 2");
    EXPECT_NEAR(level.w.audio().effectiveVolume(*level.w.objects().findPath("Sounds/Music")->audio),
                set.music, 1e-6);
  }
}

TEST(ContentMenus, TheShopsChoiceBoardsFitWhatTheyShowAndARefusedBuyIsHeard) {
  Game g(kNoScene);
  g.run("load Shop\nframes 3\nclick Canvas/Items/KatanaCard/Buy\nframes 3");
  EXPECT_TRUE(g.active("Canvas/Items/Message"));
  size_t refusals = 0;
  for (const auto& s : g.w.audio().records())
    refusals += s.cue == "buttonback" && s.action == "play";
  EXPECT_EQ(refusals, 1u) << "a refused buy is heard";

  // One weapon shown: the board is as wide as its title needs, the entry in its middle and the
  // close button at the panel's corner, clear of the title.
  const std::string board = "Canvas/Loadout/WeaponPanel/";
  auto x = [&](const std::string& p) {
    return g.w.objects().findPath(board + p)->transform.localPosition().x;
  };
  g.run("click Canvas/Loadout/Weapon\nframes 2");
  EXPECT_FLOAT_EQ(g.w.objects().findPath(board + "Panel")->rect->size.x, 660);
  EXPECT_FLOAT_EQ(x("KunaiEntry"), 0);
  EXPECT_FLOAT_EQ(x("Back"), 316);
  EXPECT_FLOAT_EQ(g.w.objects().findPath(board + "Back")->transform.localPosition().y, 146);

  // All four: one row of them, centred, and the board grown to hold it.
  g.run(
      "store set ShurikenSold int 1\nstore set FumaSold int 1\nstore set KatanaSold int 1\n"
      "load Shop\nframes 3\nclick Canvas/Loadout/Weapon\nframes 2");
  EXPECT_FLOAT_EQ(g.w.objects().findPath(board + "Panel")->rect->size.x, 810);
  EXPECT_FLOAT_EQ(x("KunaiEntry"), -270);
  EXPECT_FLOAT_EQ(x("ShurikenEntry"), -90);
  EXPECT_FLOAT_EQ(x("KatanaEntry"), 270);
  EXPECT_FLOAT_EQ(x("Back"), 391);
  EXPECT_TRUE(g.misses().empty()) << g.misses().front();
}

// The boss stage's tile shows its boss, and a crown once the boss is beaten: the boss stage
// keeps no stars, its win unlocks the number after it (stage 29's writes "Level30" = 1), and
// only a 1 there counts, as for any unlock.
TEST(ContentMenus, LevelListsNameTheirWorldAndCrownTheBossOnceItIsBeaten) {
  struct Case {
    const char* after;  // the stored flag of the number after the boss stage ("" = none)
    bool beaten;
  };
  const Case cases[] = {{"", false}, {"int 1", true}, {"int 0", false}, {"int 2", false}};
  for (const char* world : {"Level", "Fire"})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(world) + " 30 " + c.after);
      Game g(kNoScene);
      const bool earth = world == std::string("Level");
      std::string script = std::string("store set ") + world + "29 int 1\n";
      if (*c.after) script += std::string("store set ") + world + "30 " + c.after + "\n";
      g.run(script + "load " + (earth ? "SelectLevelEarth" : "SelectLevelFire") + "\nframes 2");
      EXPECT_EQ(g.text("Canvas/Title"), earth ? "Earth" : "Fire");
      ember::GameObject* boss = nullptr;
      ember::GameObject* last = nullptr;
      ember::GameObject* first = nullptr;
      for (ember::GameObject* b : g.w.findAllWithTag("LevelButton")) {
        if (b->child("Label")->label->text == "29") boss = b;
        if (b->child("Label")->label->text == "28") last = b;
        if (b->child("Label")->label->text == "1") first = b;
      }
      ASSERT_NE(boss, nullptr);
      ASSERT_NE(last, nullptr);
      ASSERT_NE(first, nullptr);
      // Empty star places on a level that can be played; a locked one shows its lock there.
      EXPECT_TRUE(first->child("Slots")->activeSelf());
      EXPECT_FALSE(last->child("Slots")->activeSelf());
      EXPECT_FALSE(boss->child("Slots")->activeSelf()) << "a boss stage keeps no stars";
      EXPECT_TRUE(boss->child("Portrait")->activeSelf());
      EXPECT_FALSE(boss->child("Label")->activeSelf()) << "the portrait stands for the number";
      EXPECT_TRUE(boss->button->pressable);
      EXPECT_EQ(boss->child("Beaten")->activeSelf(), c.beaten);
      EXPECT_FALSE(boss->child("Star1")->activeSelf()) << "a boss stage has no stars";
      EXPECT_FALSE(last->child("Beaten")->activeSelf()) << "only the boss is crowned";
      EXPECT_FALSE(g.w.prefs().hasKey(std::string(world) + "29_lifeScoreCount"));
      EXPECT_TRUE(g.misses().empty()) << g.misses().front();
    }
}

TEST(ContentMenus, PauseFreezesLevel1AndResumeBringsBackTheChosenNinjasControls) {
  Game g(kNoScene);
  // The second ninja: its control set must stay the one shown across pause and resume.
  g.run("store set currentPlayer int 1\nload Level1\nframes 240");
  ASSERT_EQ(g.w.sceneName(), "Level1");
  ASSERT_TRUE(g.active("Canvas/Touch/Controls2"));
  g.run("click Canvas/ButtonPause\nframes 20");
  EXPECT_EQ(g.w.timeScale(), 0.0f);
  EXPECT_TRUE(g.active("Canvas/PauseBoard"));
  EXPECT_FALSE(g.active("Canvas/ButtonPause"));
  EXPECT_FALSE(g.active("Canvas/Touch/Controls2"));

  g.run("click Canvas/PauseBoard/ResumeButton\nframes 3");
  EXPECT_EQ(g.w.timeScale(), 1.0f);
  EXPECT_FALSE(g.active("Canvas/PauseBoard"));
  EXPECT_TRUE(g.active("Canvas/ButtonPause"));
  EXPECT_TRUE(g.active("Canvas/Touch/Controls2"));
  EXPECT_FALSE(g.active("Canvas/Touch/Controls"));

  // From a frozen game, the board's home button goes back to the level list.
  g.run("click Canvas/ButtonPause\nframes 20\nclick Canvas/PauseBoard/HomeButton\nframes 30");
  EXPECT_EQ(g.w.sceneName(), "SelectLevelEarth");
  EXPECT_EQ(g.w.timeScale(), 1.0f);
}

}  // namespace
