// The shipped screens on every shape of screen: what is anchored to an edge stays inside the safe
// area, what fills the screen covers it, and a level pauses and resumes from the P or Escape key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/SceneCatalogue.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"

namespace {

ember::ScreenMetrics screen(float w, float h, ember::Insets safe = {}) {
  ember::ScreenMetrics m;
  m.width = w, m.height = h, m.safeArea = safe;
  return m;
}

TEST(ContentScreens, AnchoredObjectsStayInsideTheSafeAreaOfEveryScreen) {
  ember::Engine w{{EMBER_CONTENT_DIR, "", 1}};
  std::string err;
  ASSERT_TRUE(w.loadContent(err)) << err;
  const ember::ScreenMetrics screens[] = {
      screen(2340, 1080, {132, 0, 0, 63}),  // a notch on the left, a home bar below
      screen(2400, 1080, {0, 0, 120, 0}),   // 20:9, the notch on the right
      screen(1024, 768),                    // 4:3
  };
  int scenes = 0, levels = 0;
  for (const auto& entry : w.scenes().entries()) {
    ASSERT_TRUE(w.loadSceneNow(entry.name, err)) << err;
    ++scenes;
    int anchored = 0;
    for (const ember::ScreenMetrics& m : screens) {
      w.ui().setScreen(m);
      const ember::ScreenLayout& lay = w.ui().screen();
      for (ember::GameObject* o : w.sceneOrder()) {  // active or not: boards show later
        if (!o->rect || o->rect->anchor == ember::Anchor::None) continue;
        ember::Vec2 c, h;
        ASSERT_TRUE(w.ui().screenRect(*o, c, h)) << entry.name << " " << o->path();
        const std::string where = entry.name + " " + o->path() + " at " +
                                  std::to_string(int(m.width)) + "x" +
                                  std::to_string(int(m.height));
        if (o->rect->anchor == ember::Anchor::Fill) {
          EXPECT_GE(h.x + 0.5f, lay.viewHalf().x) << where;
          EXPECT_GE(h.y + 0.5f, lay.viewHalf().y) << where;
          continue;
        }
        ++anchored;
        EXPECT_GE(c.x - h.x, lay.safeMin().x - 0.5f) << where;
        EXPECT_LE(c.x + h.x, lay.safeMax().x + 0.5f) << where;
        EXPECT_GE(c.y - h.y, lay.safeMin().y - 0.5f) << where;
        EXPECT_LE(c.y + h.y, lay.safeMax().y + 0.5f) << where;
      }
    }
    // A level (it has a pause button): its HUD and controls are anchored, on every screen.
    if (w.objects().findPath("Canvas/ButtonPause")) {
      ++levels;
      EXPECT_GE(anchored, 3 * 20) << entry.name;
    }
  }
  EXPECT_GT(scenes, 60);
  EXPECT_GE(levels, 5);
}

bool overlap(ember::Vec2 ca, ember::Vec2 ha, ember::Vec2 cb, ember::Vec2 hb) {
  return std::fabs(ca.x - cb.x) < ha.x + hb.x && std::fabs(ca.y - cb.y) < ha.y + hb.y;
}

// A phone's browser in CSS pixels times its device pixel ratio, at `dpi` a CSS pixel (160, as the
// page takes it, or a denser phone's).
ember::ScreenMetrics phone(float cssW, float cssH, float dpr, float dpi = 160) {
  ember::ScreenMetrics m = screen(cssW * dpr, cssH * dpr);
  m.dpi = dpi * dpr;
  return m;
}

// The smallest screens: windows of 640x360 and 568x320 points, and phones of those sizes in a
// browser (where controls grow most: over twice their size on the 568x320 one).
const ember::ScreenMetrics smallScreens[] = {screen(640, 360), screen(568, 320),
                                             phone(640, 360, 2, 192), phone(568, 320, 2, 192)};

// A menu's title stays clear of what keeps to the screen's edges (the back button, the coin
// balance, the video offer, each grown to a finger's size), and the options board's rows stay
// on the board, on the phones and tablets players have.
TEST(ContentScreens, MenuTitlesAndOptionRowsStayClearOfTheEdgesAndOnTheBoard) {
  ember::Engine w{{EMBER_CONTENT_DIR, "", 1}};
  std::string err;
  ASSERT_TRUE(w.loadContent(err)) << err;
  const ember::ScreenMetrics screens[] = {
      smallScreens[0],         smallScreens[1],
      smallScreens[2],         smallScreens[3],
      phone(844, 390, 2),      phone(915, 412, 2),
      phone(844, 390, 2, 192), screen(1024, 768),
      screen(1280, 720),       screen(2340, 1080, {132, 0, 0, 63})};
  int titles = 0, rows = 0;
  for (const char* name : {"Main", "SelectWorld", "Shop", "SelectLevelEarth", "Level1"}) {
    ASSERT_TRUE(w.loadSceneNow(name, err)) << err;
    for (const ember::ScreenMetrics& m : screens) {
      w.ui().setScreen(m);
      const std::string at = std::string(name) + " at " + std::to_string(int(m.width)) + "x" +
                             std::to_string(int(m.height)) + ": ";
      ember::Vec2 tc, th, c, h;
      if (ember::GameObject* title = w.objects().findPath("Canvas/Title")) {
        ASSERT_TRUE(w.ui().screenRect(*title, tc, th));
        ++titles;
        for (ember::GameObject* o : w.sceneOrder()) {
          if (!o->rect || o->rect->anchor == ember::Anchor::None ||
              o->rect->anchor == ember::Anchor::Fill || o == title)
            continue;
          ASSERT_TRUE(w.ui().screenRect(*o, c, h));
          EXPECT_FALSE(overlap(tc, th, c, h)) << at << o->path() << " covers the title";
        }
      }
      // The options board (the main menu's, a level's behind its pause board): every row's
      // label, slider, toggle and button inside the board's panel.
      for (ember::GameObject* board : w.sceneOrder()) {
        if (board->name() != "OptionBoard") continue;
        ember::GameObject* panel = board->child("Panel");
        ASSERT_TRUE(panel && w.ui().screenRect(*panel, tc, th)) << at << board->path();
        for (ember::GameObject* o : w.sceneOrder()) {
          const std::string path = o->path();
          if (!o->rect || path.rfind(board->path() + "/", 0) != 0) continue;
          const std::string page = path.substr(board->path().size() + 1);
          if (page.rfind("Sound/", 0) && page.rfind("Touch/", 0) && page.rfind("Keys/", 0) &&
              page.rfind("Game/", 0))
            continue;  // the tabs, the title, the close button and the controls' preview
          ASSERT_TRUE(w.ui().screenRect(*o, c, h));
          ++rows;
          EXPECT_GE(c.x - h.x, tc.x - th.x) << at << path << " sticks out of the board";
          EXPECT_LE(c.x + h.x, tc.x + th.x) << at << path << " sticks out of the board";
        }
      }
    }
  }
  EXPECT_GE(titles, 4 * 10);
  EXPECT_GE(rows, 2 * 10 * 20);
}

// The video offer, grown to a finger's size, covers no words of its menu (the title, the
// worlds' names, the prices) on any screen, the smallest included.
TEST(ContentScreens, TheVideoOfferCoversNoWordsOfItsMenu) {
  ember::Engine w{{EMBER_CONTENT_DIR, "", 1}};
  std::string err;
  ASSERT_TRUE(w.loadContent(err)) << err;
  const ember::ScreenMetrics others[] = {phone(844, 390, 2, 192), screen(1024, 768),
                                         screen(1280, 720), screen(2340, 1080, {132, 0, 0, 63})};
  std::vector<ember::ScreenMetrics> screens(std::begin(smallScreens), std::end(smallScreens));
  screens.insert(screens.end(), std::begin(others), std::end(others));
  int offers = 0, labels = 0;
  for (const char* name : {"Main", "SelectWorld", "Shop", "SelectLevelEarth", "SelectLevelFire"}) {
    ASSERT_TRUE(w.loadSceneNow(name, err)) << err;
    ember::GameObject* offer = w.objects().findPath("Canvas/Video/Watch");
    if (!offer) continue;
    ++offers;
    for (const ember::ScreenMetrics& m : screens) {
      w.ui().setScreen(m);
      ember::Vec2 oc, oh, c, h;
      ASSERT_TRUE(w.ui().screenRect(*offer, oc, oh));
      for (ember::GameObject* o : w.sceneOrder()) {  // active or not: a message shows later
        if (!o->label || !o->rect || o->path().rfind(offer->path(), 0) == 0) continue;
        ASSERT_TRUE(w.ui().screenRect(*o, c, h));
        ++labels;
        EXPECT_FALSE(overlap(oc, oh, c, h))
            << name << " at " << m.width << "x" << m.height << " (" << m.dpi
            << " dpi): the video offer covers " << o->path();
      }
    }
  }
  EXPECT_EQ(offers, 2) << "the world map and the shop offer a video";
  EXPECT_GT(labels, 8 * 20);
}

TEST(ContentScreens, POrEscapePausesALevelAndResumesIt) {
  ember::Engine w{{EMBER_CONTENT_DIR, "", 1}};
  std::string err;
  ASSERT_TRUE(w.loadContent(err)) << err;
  ASSERT_TRUE(w.loadSceneNow("Level1", err)) << err;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) w.frame();
  };
  auto press = [&](ember::Key k) {
    w.input().keyEvent(k, true);
    frames(1);
    w.input().keyEvent(k, false);
    frames(20);  // the click, then the pause's 0.2 s
  };
  auto shown = [&](const char* path) { return w.objects().findPath(path)->activeInHierarchy(); };
  frames(240);
  ASSERT_EQ(w.timeScale(), 1.0f);
  press(ember::Key::P);
  EXPECT_EQ(w.timeScale(), 0.0f);
  EXPECT_TRUE(shown("Canvas/PauseBoard"));
  EXPECT_FALSE(shown("Canvas/ButtonPause"));
  press(ember::Key::P);
  EXPECT_EQ(w.timeScale(), 1.0f);
  EXPECT_FALSE(shown("Canvas/PauseBoard"));
  EXPECT_TRUE(shown("Canvas/ButtonPause"));
  // Escape, where a desktop player reaches, pauses and resumes the same way; only the menus quit
  // on it.
  press(ember::Key::Escape);
  EXPECT_EQ(w.timeScale(), 0.0f);
  EXPECT_TRUE(shown("Canvas/PauseBoard"));
  press(ember::Key::Escape);
  EXPECT_EQ(w.timeScale(), 1.0f);
  EXPECT_TRUE(shown("Canvas/ButtonPause"));
  EXPECT_FALSE(w.quitRequested());
}

// A phone's browser: CSS pixels times the device pixel ratio (the page caps it at 2), and the
// 160-per-CSS-pixel density the window back end takes for a page (and wherever the platform
// reports none).
TEST(ContentScreens, ThePauseButtonIsAFingersSizeOnEveryPhone) {
  ember::Engine w{{EMBER_CONTENT_DIR, "", 1}};
  std::string err;
  ASSERT_TRUE(w.loadContent(err)) << err;
  ASSERT_TRUE(w.loadSceneNow("Level1", err)) << err;
  struct Phone {
    float cssW, cssH, dpr;
  };
  for (const Phone p : {Phone{640, 360, 2}, Phone{844, 390, 2}, Phone{568, 320, 2},
                        Phone{915, 412, 2}, Phone{1024, 768, 1}, Phone{1280, 720, 1}}) {
    ember::ScreenMetrics m;
    m.width = p.cssW * p.dpr, m.height = p.cssH * p.dpr, m.dpi = 160 * p.dpr;
    w.ui().setScreen(m);
    ember::Vec2 c, h;
    ASSERT_TRUE(w.ui().screenRect(*w.objects().findPath("Canvas/ButtonPause"), c, h));
    const float css = 2 * std::min(h.x, h.y) * w.ui().screen().scale() / p.dpr;
    EXPECT_GE(css, 48) << p.cssW << "x" << p.cssH;
    // Still in its corner, whole, inside the view.
    EXPECT_LE(c.x + h.x, w.ui().screen().viewHalf().x + 0.5f);
    EXPECT_LE(c.y + h.y, w.ui().screen().viewHalf().y + 0.5f);
  }
}

}  // namespace
