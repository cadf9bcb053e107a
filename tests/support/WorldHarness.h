// The tests' one headless world: on fixture scenes (no content folder) or on the game's own
// content (WorldHarness::game()), loading scenes, running frames, seconds and automation
// scripts, looking objects and components up by path (failing the test when they are missing),
// and counting sound-cue actions.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/automation/Automation.h"
#include "engine/content/SceneCatalogue.h"
#include "engine/media/Audio.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"

namespace testing_support {

struct WorldHarness {
  ember::Engine w;

  // No content folder and a store in memory by default: the test adds its own scenes.
  explicit WorldHarness(ember::WorldConfig config = {"", "", 1}) : w(std::move(config)) {}
  WorldHarness(const WorldHarness&) = delete;
  WorldHarness& operator=(const WorldHarness&) = delete;

  // The game's own content with its catalogues read, a store in memory, `seed`.
  struct Game {};
  explicit WorldHarness(Game, uint64_t seed = 1) : w({EMBER_CONTENT_DIR, "", seed}) {
    std::string err;
    EXPECT_TRUE(w.loadContent(err)) << err;
  }
  static constexpr Game game{};

  // Runs an automation script's lines (text, one command a line) to their end or the game's
  // quit, a logic frame whenever the script lets one run; a bad line fails the test.
  void run(const std::string& text) {
    std::istringstream in(text);
    ember::Script script;
    std::string err;
    ASSERT_TRUE(ember::Script::parse(in, "script", script, err)) << err;
    ember::Automation a(w, &script, -1);
    for (;;) {
      const ember::Automation::Step s = a.beforeFrame(err);
      ASSERT_NE(s, ember::Automation::Step::Error) << err;
      if (s == ember::Automation::Step::Stop) return;
      w.frame();
    }
  }

  void load(std::string_view scene) {
    std::string err;
    ASSERT_TRUE(w.loadSceneNow(scene, err)) << err;
    loadsBefore_ = w.loads().size();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.frame();
  }
  // Runs whole frames until `s` seconds of game time have passed (1/60 s each at time scale 1).
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

  ember::GameObject& at(std::string_view path) {
    ember::GameObject* o = w.objects().findPath(path);
    EXPECT_NE(o, nullptr) << "no object at " << path;
    if (!o) throw std::runtime_error("no object at " + std::string(path));
    return *o;
  }
  template <class T>
  T& comp(std::string_view path) {
    T* c = at(path).get<T>();
    EXPECT_NE(c, nullptr) << "no such component on " << path;
    if (!c) throw std::runtime_error("missing component on " + std::string(path));
    return *c;
  }
  bool active(std::string_view path) { return at(path).activeInHierarchy(); }

  // How often a cue had `action` so far.
  int cueCount(std::string_view cue, std::string_view action) {
    int n = 0;
    for (auto& r : w.audio().records())
      if (r.cue == cue && r.action == action) n += static_cast<int>(r.repeat);
    return n;
  }

 protected:
  size_t loadsBefore_ = 0;  // scene loads before the test's own load()
};

}  // namespace testing_support
