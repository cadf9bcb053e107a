// What a component may ask of the engine, and nothing else: the objects of the active scene
// (lookups, copies, destruction), time, the services, scene loads and state that lives for the
// whole run. Every component reaches it through Component::world().
//
// The engine behind it (engine/scene/Engine.h) builds the scene, runs the frame and serves the loader,
// the back ends, the automation and the tests; the game never includes that.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Time.h"

namespace ember {

class Engine;
class Physics;
class Audio;
class Input;
class Ui;
class Prefs;

class World {
 public:
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- time
  Time& time();
  const Time& time() const;
  float timeScale() const;
  void setTimeScale(float s);  // kept within 0..Time::kMaxTimeScale; not a number counts as 0
  WallClock& wallClock();

  // --- objects of the active scene
  GameObject* get(ObjectId id) const;  // null once the object is gone
  // First active object with this exact name (or path "A/B") in scene order; null if none.
  GameObject* find(std::string_view nameOrPath) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  // Every object of the scene, active or not, parents before children.
  const std::vector<GameObject*>& sceneOrder() const;
  // Deep copy at a world position and rotation, without a parent; references into the original
  // point into the copy. The copy's components are created inside this call.
  GameObject& instantiate(const GameObject& original, Vec3 position, float rotationDeg);
  GameObject& instantiate(const GameObject& original);  // keeps the original's transform
  // Destruction takes effect at the end of the frame, or at the end of the frame in which
  // `delay` seconds of scaled time have passed.
  void destroy(GameObject& obj, double delay = 0);

  // --- services
  Random& random();
  Log& log();
  Physics& physics();
  Audio& audio();
  Input& input();
  Ui& ui();
  Prefs& prefs();

  // --- scenes
  // Requests a load at the end of the frame. A name resolves only through the catalogue; an
  // unknown name or index is logged and nothing loads. Returns whether the request was taken.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  const std::string& sceneName() const;
  int sceneIndex() const;  // build index of the active scene
  void quit();             // a request: the run ends after this frame

  // State that lives for the whole run, across scene loads (the shared coin balance, the boss
  // health copy): one T per world, made on first use.
  template <class T>
  T& runState() {
    auto& slot = runStateSlot(std::type_index(typeid(T)));
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

 private:
  friend class Engine;  // the only kind of World there is
  World() = default;
  ~World() = default;
  std::shared_ptr<void>& runStateSlot(std::type_index type);
  Engine& self();
  const Engine& self() const;
};

}  // namespace ember
