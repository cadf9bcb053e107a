// What a component may ask of the engine, and nothing else: the objects of the active scene
// (lookups, copies, destruction), time, the services, scene loads and state that lives for the
// whole run. Every component reaches it through Component::world().
//
// The World holds what it answers with: the object table (ObjectTable.h), time, the random
// numbers, the log and the services the game reaches. The engine behind it (Engine.h) makes the
// services, builds the scene, runs the frame and serves the loader, the back ends, the
// automation and the tests; the game never includes that.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTable.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Time.h"

namespace ember {

class Engine;
class Physics;
class Audio;
class Input;
class Ui;
class Prefs;
class Haptics;
class Ads;
class AdsService;
class ProgressTransfer;
class WatchDesk;

class World {
 public:
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- time
  const Time& time() const { return time_; }  // the engine alone moves it
  float timeScale() const { return time_.timeScale; }
  // Kept within 0..Time::kMaxTimeScale; not a number counts as 0.
  void setTimeScale(float s) {
    time_.timeScale = !(s > 0) ? 0 : (s > Time::kMaxTimeScale ? Time::kMaxTimeScale : s);
  }
  WallClock& wallClock() { return wallClock_; }

  // --- objects of the active scene
  GameObject* get(ObjectId id) const { return objects_.get(id); }  // null once the object is gone
  // First active object with this exact name (or path "A/B") in scene order; null if none.
  GameObject* find(std::string_view nameOrPath) const { return objects_.find(nameOrPath); }
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const {
    return objects_.findAllWithTag(tag);
  }
  // Every object of the scene, active or not, parents before children.
  const std::vector<GameObject*>& sceneOrder() const { return objects_.sceneOrder(); }
  // Deep copy at a world position and rotation, without a parent; references into the original
  // point into the copy. The copy's components are created inside this call.
  GameObject& instantiate(const GameObject& original, Vec3 position, float rotationDeg);
  GameObject& instantiate(const GameObject& original);  // keeps the original's transform
  // Destruction takes effect at the end of the frame, or at the end of the frame in which
  // `delay` seconds of scaled time have passed.
  void destroy(GameObject& obj, double delay = 0) {
    objects_.destroy(obj, delay > 0 ? time_.clock.scaled + delay : -1);
  }

  // --- services
  Random& random() { return random_; }
  Log& log() { return log_; }
  Physics& physics() { return *physics_; }
  Audio& audio() { return *audio_; }
  Input& input() { return *input_; }
  Ui& ui() { return *ui_; }
  Prefs& prefs() { return *prefs_; }
  Haptics& haptics() { return *haptics_; }
  AdsService& ads();  // banners, interstitials, rewarded videos (the run's client, Ads.h)
  ProgressTransfer& progress() { return *progress_; }  // the progress file's export, import
  WatchDesk& watch() { return *watch_; }               // the attempt watched again

  // --- scenes
  // Requests a load at the end of the frame. A name resolves only through the catalogue; an
  // unknown name or index is logged and nothing loads. Returns whether the request was taken.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  const std::string& sceneName() const { return sceneName_; }
  int sceneIndex() const { return sceneIndex_; }  // build index of the active scene
  void quit() { quit_ = true; }                   // a request: the run ends after this frame

  // State that lives for the whole run, across scene loads (the shared coin balance, the boss
  // health copy): one T per world, made on first use.
  template <class T>
  T& runState() {
    auto& slot = runState_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

 private:
  friend class Engine;  // the only kind of World there is
  explicit World(uint64_t seed) : random_(seed), objects_(*this) {}
  ~World() = default;

  Time time_;
  WallClock wallClock_;
  Random random_;
  Log log_;
  ObjectTable objects_;
  // The services the game reaches; the engine makes and owns them.
  Physics* physics_ = nullptr;
  Audio* audio_ = nullptr;
  Input* input_ = nullptr;
  Ui* ui_ = nullptr;
  Prefs* prefs_ = nullptr;
  Haptics* haptics_ = nullptr;
  Ads* ads_ = nullptr;
  ProgressTransfer* progress_ = nullptr;
  WatchDesk* watch_ = nullptr;
  std::string sceneName_;
  int sceneIndex_ = -1;
  bool quit_ = false;
  std::unordered_map<std::type_index, std::shared_ptr<void>> runState_;
};

}  // namespace ember
