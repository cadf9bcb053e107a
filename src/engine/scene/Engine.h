// The engine itself: the services (made here, the game's reached through World), the
// components' lifecycle and the frame loop (FrameLoop.cpp), scene loads and content. The object
// table is World's (ObjectTable.h); the engine puts trees into the scene and takes them out. The
// loader, the back ends, the automation, the app and the tests drive it; game components see it
// only as World (World.h).
//
// One frame: read input -> fixed physics steps (contacts after each) -> per-frame calls in scene
// order -> the ad client's queued events -> due timed sequences in start order -> clip advance
// and events -> end-of-frame destruction -> a requested scene load -> the store's autosave.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/World.h"
#include "engine/scene/WorldListener.h"

namespace ember {

class Ads;
class AnimationSystem;
class Notices;
class PrefsWriter;
class Assets;
class SceneCatalogue;
class RecordSink;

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

  // The time to write to, for the plumbing and the tests (the game reads World::time()).
  Time& mutableTime() { return time_; }

  // --- the object table, for the loader, the automation and the tests
  ObjectTable& objects() { return objects_; }
  const ObjectTable& objects() const { return objects_; }
  // A new object in the scene (active; under `parent` when given). Its components' onCreate runs
  // when they are added while the object is active in the scene.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);

  // --- services the game does not reach
  Scheduler& scheduler() { return scheduler_; }
  AnimationSystem& animation() { return *animation_; }
  Notices& notices() { return *notices_; }  // problems for the player (stderr, screen)
  Assets& assets() { return *assets_; }
  SceneCatalogue& scenes() { return *scenes_; }
  Ads& adService() { return *adsService_; }  // a back end or a test puts its own client in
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
  // The scene loads requested, oldest first: at least the latest kKeptLoads; older ones dropped
  // and counted.
  static constexpr size_t kKeptLoads = 1000;
  const std::vector<LoadRecord>& loads() const { return loads_; }
  uint64_t loadsDropped() const { return loadsDropped_; }
  bool quitRequested() const { return quit_; }

  // --- the frame (FrameLoop.cpp)
  void frame();

  // Counts the scenes put in place (loads that succeeded): a back end sees a new scene by it.
  uint64_t scenesLoaded() const { return scenesLoaded_; }

  // --- lifecycle plumbing for GameObject, Component and the scene loader (Lifecycle.cpp)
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
  friend class World;  // instantiate and loadScene put trees into the scene, request loads
  friend class GameObject;
  void createComponents(GameObject& obj);  // onCreate for active objects, recursively
  void runStarts();
  void runUpdates();
  void destroyPending();
  void unloadScene();
  bool performLoad(std::string_view name, std::string& error);
  void notifyActivated(GameObject& obj);
  void notifyDeactivated(GameObject& obj);

  WorldConfig config_;
  Scheduler scheduler_{time_.clock};
  std::vector<Component*> startQueue_;
  std::vector<GameObject*> updateScratch_;
  std::vector<WorldListener*> listeners_;
  RecordSink* recorder_ = nullptr;
  bool inFrame_ = false;

  // Made in this order and freed in the reverse: the store reports to the notices.
  std::unique_ptr<Physics> physicsService_;
  std::unique_ptr<AnimationSystem> animation_;
  std::unique_ptr<Audio> audioService_;
  std::unique_ptr<Input> inputService_;
  std::unique_ptr<Ui> uiService_;
  std::unique_ptr<Notices> notices_;
  std::unique_ptr<Prefs> prefsService_;
  std::unique_ptr<Haptics> hapticsService_;
  std::unique_ptr<Ads> adsService_;
  std::unique_ptr<ProgressTransfer> progressService_;
  std::unique_ptr<WatchDesk> watchService_;
  std::unique_ptr<Assets> assets_;
  std::unique_ptr<SceneCatalogue> scenes_;

  std::string pendingScene_;
  bool hasPendingScene_ = false;
  std::vector<LoadRecord> loads_;
  uint64_t loadsDropped_ = 0;
  void recordLoad(std::string scene);
  uint64_t scenesLoaded_ = 0;
};

// Every World is an Engine: the engine's own code reaches the plumbing from a World& here.
inline Engine& engine(World& w) {
  return static_cast<Engine&>(w);
}
inline const Engine& engine(const World& w) {
  return static_cast<const Engine&>(w);
}

}  // namespace ember
