// The running engine: the objects of the active scene and the templates, time, the services
// (physics, animation, sound, input, controls, store, random numbers, log) and the frame loop.
//
// One frame: read input -> fixed physics steps (contacts after each) -> per-frame calls in scene
// order -> due timed sequences in start order -> clip advance and events -> end-of-frame
// destruction -> a requested scene load -> drawing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sequence.h"
#include "engine/Time.h"

namespace ember {

class TypeRegistry;
class Physics;
class AnimationSystem;
class Audio;
class Input;
class Ui;
class Prefs;
class Notices;
class PrefsWriter;
class Assets;
class SceneCatalogue;
class Recorder;
struct Remap;

struct WorldConfig {
  std::string contentDir;  // content/ (scenes, templates, controllers, art, sound)
  std::string dataDir;     // where the preferences store lives; empty: no file (in memory only)
  uint64_t seed = 1;
  // Makes the store's writer for the open data directory; empty: the build's own (natively a
  // writer thread). The seam for a build without threads, and for tests.
  std::function<std::unique_ptr<PrefsWriter>(int dirFd)> prefsWriter;
};

// Services that follow objects entering and leaving the active scene (physics, pointers).
class WorldListener {
 public:
  virtual ~WorldListener() = default;
  virtual void objectActivated(GameObject&) {}
  virtual void objectDeactivated(GameObject&) {}
  virtual void objectDestroyed(GameObject&) {}
};

class World {
 public:
  explicit World(WorldConfig config);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const WorldConfig& config() const { return config_; }
  // Reads the catalogues under config().contentDir: art and sound names, shared templates,
  // animation controllers and the scene catalogue. False with an error that names the file.
  bool loadContent(std::string& error);

  // --- time
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  float timeScale() const { return time_.timeScale; }
  // Kept within 0..Time::kMaxTimeScale; not a number counts as 0.
  void setTimeScale(float s) {
    time_.timeScale = !(s > 0) ? 0 : (s > Time::kMaxTimeScale ? Time::kMaxTimeScale : s);
  }
  WallClock& wallClock() { return wallClock_; }

  // --- objects
  // A new object in the scene (active; under `parent` when given). Its components' onCreate runs
  // when they are added while the object is active in the scene.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // A new template object: kept out of the scene, never updated, only copied.
  GameObject& createTemplate(std::string name, GameObject* parent = nullptr);
  GameObject* get(ObjectId id) const;
  // First active object with this exact name (or path "A/B") in scene order; null if none.
  GameObject* find(std::string_view nameOrPath) const;
  // An object by path from the scene root, active or not.
  GameObject* findPath(std::string_view path) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  GameObject* findTemplate(std::string_view name) const;
  // Deep copy at a world position and rotation, without a parent; references into the original
  // point into the copy. The copy's components are created inside this call.
  GameObject& instantiate(const GameObject& original, Vec3 position, float rotationDeg);
  GameObject& instantiate(const GameObject& original);  // keeps the original's transform
  // Destruction takes effect at the end of the frame, or at the end of the frame in which
  // `delay` seconds of scaled time have passed.
  void destroy(GameObject& obj, double delay = 0);
  // Every object of the scene, active or not, parents before children.
  const std::vector<GameObject*>& sceneOrder() const;
  const std::vector<GameObject*>& roots() const { return roots_; }

  // --- services
  Scheduler& scheduler() { return scheduler_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  Physics& physics() { return *physics_; }
  AnimationSystem& animation() { return *animation_; }
  Audio& audio() { return *audio_; }
  Input& input() { return *input_; }
  Ui& ui() { return *ui_; }
  Prefs& prefs() { return *prefs_; }
  Notices& notices() { return *notices_; }  // problems for the player (stderr, screen)
  Assets& assets() { return *assets_; }
  SceneCatalogue& scenes() { return *scenes_; }
  void addListener(WorldListener* l) { listeners_.push_back(l); }
  // The session's recorder (null when the run is not recorded): the input layer and the
  // automation report what comes from outside the frame loop to it.
  Recorder* recorder() const { return recorder_; }
  void setRecorder(Recorder* r) { recorder_ = r; }
  // True while frame() runs: input the game feeds itself from inside a frame is not recorded,
  // since a replay makes it again.
  bool inFrame() const { return inFrame_; }
  void removeListener(WorldListener* l);

  // --- scenes
  // Requests a load at the end of the frame. A name resolves only through the catalogue; an
  // unknown name or index is logged and nothing loads. Returns whether the request was taken.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  // Loads at once (start-up, automation, tests), recorded like a request; false with `error`
  // when the scene data is invalid (the old scene then stays).
  bool loadSceneNow(std::string_view name, std::string& error);
  const std::string& sceneName() const { return sceneName_; }
  int sceneIndex() const { return sceneIndex_; }
  struct LoadRecord {
    uint64_t frame;
    std::string scene;
  };
  const std::vector<LoadRecord>& loads() const { return loads_; }
  void quit() { quit_ = true; }

  // State that lives for the whole run, across scene loads (the shared coin balance, the boss
  // health copy): one T per world, made on first use.
  template <class T>
  T& runState() {
    auto& slot = runState_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }
  bool quitRequested() const { return quit_; }

  // --- frame
  void frame();
  std::function<void(World&)> draw;  // set by a back end that draws

  // Lifecycle plumbing used by GameObject and the scene loader.
  void attach(GameObject& obj);  // puts a built object tree into the scene (activation rules)
  // Puts several built trees into the scene at once: every object is in place before any
  // component's onCreate runs, so creation-time lookups see the whole scene.
  void attachAll(const std::vector<GameObject*>& roots);
  void componentEnabled(Component& c);
  void activeChanged(GameObject& obj, bool wasActive);

 private:
  friend class GameObject;
  friend class SceneLoader;
  friend class SceneBuilder;
  GameObject& allocate(std::string name);
  void release(GameObject& obj);  // frees the slot and the object
  // The name index: every object, in the scene or not, filed under the hash of its name.
  void file(GameObject& obj);
  void unfile(GameObject& obj);
  void createComponents(GameObject& obj);  // onCreate for active objects, recursively
  void runStarts();
  void runUpdates();
  void destroyPending();
  void unloadScene();
  bool performLoad(std::string_view name, std::string& error);
  void markOrderDirty() { orderDirty_ = true; }
  void cloneInto(const GameObject& src, GameObject& dst, Remap& remap);
  void copyFields(const GameObject& src, GameObject& dst, const Remap& remap);
  void notifyActivated(GameObject& obj);
  void notifyDeactivated(GameObject& obj);

  struct Slot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
  };

  WorldConfig config_;
  Time time_;
  WallClock wallClock_;
  Scheduler scheduler_{time_.clock};
  Random random_;
  Log log_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> templates_;       // shared (content/templates), kept for the run
  std::vector<GameObject*> sceneTemplates_;  // defined by the active scene's data
  mutable std::vector<GameObject*> order_;
  mutable bool orderDirty_ = true;
  std::unordered_map<size_t, std::vector<GameObject*>> byName_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<GameObject*> delayedDestroy_;
  std::vector<Component*> startQueue_;
  std::vector<GameObject*> updateScratch_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> runState_;
  std::vector<WorldListener*> listeners_;
  Recorder* recorder_ = nullptr;
  bool inFrame_ = false;

  std::unique_ptr<Physics> physics_;
  std::unique_ptr<AnimationSystem> animation_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Ui> ui_;
  std::unique_ptr<Notices> notices_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Assets> assets_;
  std::unique_ptr<SceneCatalogue> scenes_;

  std::string sceneName_;
  int sceneIndex_ = -1;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  std::vector<LoadRecord> loads_;
  bool quit_ = false;
};

}  // namespace ember
