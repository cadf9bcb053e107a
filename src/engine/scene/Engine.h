// The engine itself: the scene's object table (ObjectTable.cpp: slots, lookups, copies,
// destruction, unloading), the frame loop and the components' lifecycle (FrameLoop.cpp), scene
// loads, content and the services. The loader, the back ends, the automation, the app and the
// tests drive it; game components see it only as World (World.h), whose calls it answers.
//
// One frame: read input -> fixed physics steps (contacts after each) -> per-frame calls in scene
// order -> the ad client's queued events -> due timed sequences in start order -> clip advance
// and events -> end-of-frame destruction -> a requested scene load -> the store's autosave.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/World.h"
#include "engine/scene/WorldListener.h"

namespace ember {

class AnimationSystem;
class Notices;
class PrefsWriter;
class Assets;
class SceneCatalogue;
class RecordSink;
struct Remap;

struct WorldConfig {
  std::string contentDir;  // content/ (scenes, templates, controllers, art, sound)
  std::string dataDir;     // where the preferences store lives; empty: no file (in memory only)
  uint64_t seed = 1;
  // Makes the store's writer for the open data directory; empty: the build's own (natively a
  // writer thread). The seam for a build without threads, and for tests.
  std::function<std::unique_ptr<PrefsWriter>(int dirFd)> prefsWriter;
};

class Engine final : public World {
 public:
  explicit Engine(WorldConfig config);
  ~Engine();

  const WorldConfig& config() const { return config_; }
  // Reads the catalogues under config().contentDir: art and sound names, shared templates,
  // animation controllers and the scene catalogue. False with an error that names the file.
  bool loadContent(std::string& error);

  // --- what World offers the game (World.h says what each does)
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  float timeScale() const { return time_.timeScale; }
  void setTimeScale(float s) {
    time_.timeScale = !(s > 0) ? 0 : (s > Time::kMaxTimeScale ? Time::kMaxTimeScale : s);
  }
  WallClock& wallClock() { return wallClock_; }
  GameObject* get(ObjectId id) const;
  GameObject* find(std::string_view nameOrPath) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  const std::vector<GameObject*>& sceneOrder() const;
  GameObject& instantiate(const GameObject& original, Vec3 position, float rotationDeg);
  GameObject& instantiate(const GameObject& original);
  void destroy(GameObject& obj, double delay = 0);
  Random& random() { return random_; }
  Log& log() { return log_; }
  Physics& physics() { return *physics_; }
  Audio& audio() { return *audio_; }
  Input& input() { return *input_; }
  Ui& ui() { return *ui_; }
  Prefs& prefs() { return *prefs_; }
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  const std::string& sceneName() const { return sceneName_; }
  int sceneIndex() const { return sceneIndex_; }
  void quit() { quit_ = true; }

  // --- the object table (ObjectTable.cpp)
  // A new object in the scene (active; under `parent` when given). Its components' onCreate runs
  // when they are added while the object is active in the scene.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // A new template object: kept out of the scene, never updated, only copied.
  GameObject& createTemplate(std::string name, GameObject* parent = nullptr);
  // An object by path from the scene root, active or not.
  GameObject* findPath(std::string_view path) const;
  GameObject* findTemplate(std::string_view name) const;
  const std::vector<GameObject*>& roots() const { return roots_; }

  // --- services the game does not reach
  Scheduler& scheduler() { return scheduler_; }
  AnimationSystem& animation() { return *animation_; }
  Notices& notices() { return *notices_; }  // problems for the player (stderr, screen)
  Assets& assets() { return *assets_; }
  SceneCatalogue& scenes() { return *scenes_; }
  void addListener(WorldListener* l) { listeners_.push_back(l); }
  void removeListener(WorldListener* l);
  // The session's recorder (null when the run is not recorded): the input layer and the
  // automation report what comes from outside the frame loop to it.
  RecordSink* recorder() const { return recorder_; }
  void setRecorder(RecordSink* r) { recorder_ = r; }
  // True while frame() runs: input the game feeds itself from inside a frame is not recorded,
  // since a replay makes it again.
  bool inFrame() const { return inFrame_; }

  // --- scenes
  // Loads at once (start-up, automation, tests), recorded like a request; false with `error`
  // when the scene data is invalid (the old scene then stays).
  bool loadSceneNow(std::string_view name, std::string& error);
  struct LoadRecord {
    uint64_t frame;
    std::string scene;
  };
  const std::vector<LoadRecord>& loads() const { return loads_; }
  bool quitRequested() const { return quit_; }

  // --- the frame (FrameLoop.cpp)
  void frame();

  // --- for the scene loader: trees are built detached, then attached (or released) whole
  // A new object out of the scene, under `parent` (built with it) when given.
  GameObject& buildObject(std::string name, GameObject* parent, bool asTemplate);
  void release(GameObject& obj);  // frees the slot and the object, with its children
  // Shared templates a load built first: kept for the rest of the run.
  void keepTemplates(const std::vector<GameObject*>& templates);
  // The shared templates built so far (content/templates, each built when a scene first uses it).
  const std::vector<GameObject*>& sharedTemplates() const { return templates_; }

  // --- lifecycle plumbing for GameObject, Component and the scene loader
  void attach(GameObject& obj);  // puts a built object tree into the scene (activation rules)
  // Puts several built trees into the scene at once: every object is in place before any
  // component's onCreate runs, so creation-time lookups see the whole scene.
  void attachAll(const std::vector<GameObject*>& roots);
  void componentEnabled(Component& c);
  void activeChanged(GameObject& obj, bool wasActive);
  // Component::onFocusLost on the enabled components of active objects that have had their
  // onStart (a scene not yet begun has nothing to pause, and its start would undo it).
  void tellFocusLost();

 private:
  friend class World;  // reaches runState_
  friend class GameObject;
  GameObject& allocate(std::string name);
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
  RecordSink* recorder_ = nullptr;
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

// Every reference's read goes through here: kept inline, so World::get is one call.
inline GameObject* Engine::get(ObjectId id) const {
  if (!id || id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  return s.generation == id.generation ? s.object.get() : nullptr;
}

// Every World is an Engine: the engine's own code reaches the plumbing from a World& here.
inline Engine& engine(World& w) {
  return static_cast<Engine&>(w);
}
inline const Engine& engine(const World& w) {
  return static_cast<const Engine&>(w);
}

}  // namespace ember
