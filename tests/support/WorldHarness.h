// A headless world for component tests that load fixture scenes: loading, running frames and
// seconds, looking objects and components up by path (failing the test when they are missing),
// and counting sound-cue actions.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/content/SceneCatalogue.h"
#include "engine/media/Audio.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"

namespace testing_support {

struct WorldHarness {
  ember::Engine w{{"", "", 1}};

  WorldHarness() = default;
  WorldHarness(const WorldHarness&) = delete;
  WorldHarness& operator=(const WorldHarness&) = delete;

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
