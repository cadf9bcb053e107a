// The frame loop and the components' lifecycle: the engine's start and content, putting built
// trees into the scene (creation, first frame, activation), scene loads and one frame.
#include <algorithm>
#include <cmath>

#include "engine/ads/Ads.h"
#include "engine/base/Notices.h"
#include "engine/base/Records.h"
#include "engine/base/SceneLimits.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneCatalogue.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Haptics.h"
#include "engine/input/Input.h"
#include "engine/input/PlayerOptions.h"
#include "engine/media/Animator.h"
#include "engine/media/Audio.h"
#include "engine/media/Sprite.h"
#include "engine/physics/Physics.h"
#include "engine/replay/WatchDesk.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RecordSink.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/store/Prefs.h"
#include "engine/store/ProgressTransfer.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"

namespace ember {

Engine::Engine(WorldConfig config) : World(config.seed), config_(std::move(config)) {
  notices_ = std::make_unique<Notices>(&log_);
  prefsService_ = std::make_unique<Prefs>(config_.dataDir, notices_.get(), config_.prefsWriter);
  assets_ = std::make_unique<Assets>();
  scenes_ = std::make_unique<SceneCatalogue>();
  physicsService_ = std::make_unique<Physics>(*this);
  animation_ = std::make_unique<AnimationSystem>(*this);
  audioService_ = std::make_unique<Audio>(*this);
  inputService_ = std::make_unique<Input>(*this);
  uiService_ = std::make_unique<Ui>(*this);
  hapticsService_ = std::make_unique<Haptics>(time_);
  progressService_ = std::make_unique<ProgressTransfer>();
  watchService_ = std::make_unique<WatchDesk>();
  physics_ = physicsService_.get();
  audio_ = audioService_.get();
  input_ = inputService_.get();
  ui_ = uiService_.get();
  prefs_ = prefsService_.get();
  haptics_ = hapticsService_.get();
  adsService_ = std::make_unique<Ads>(time_);
  ads_ = adsService_.get();
  progress_ = progressService_.get();
  watch_ = watchService_.get();
  applyPlayerOptions(*this);
  addListener(input_);  // after physics, which listens from its start
}

Engine::~Engine() {
  unloadScene();
  objects_.releaseSharedTemplates();
  if (prefs_) prefs_->commit();
  listeners_.clear();
}

bool Engine::loadContent(std::string& error) {
  const std::string& dir = config_.contentDir;
  try {
    return assets_->load(dir, error) &&
           SceneLoader::loadTemplateDir(*this, dir + "/templates", error) &&
           animation_->loadControllers(dir + "/anim", error) && scenes_->load(dir, error);
  } catch (const std::exception& e) {
    // The readers check every value's type first; this is the boundary should one slip.
    error = dir + ": the content cannot be read (" + limits::shortText(e.what(), 200) + ")";
    return false;
  }
}

void Engine::removeListener(WorldListener* l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

bool Engine::loadSceneNow(std::string_view name, std::string& error) {
  recordLoad(std::string(name));
  return performLoad(name, error);
}

bool World::loadScene(std::string_view name) {
  Engine& self = engine(*this);
  const int index = self.scenes_->indexOf(name);
  if (index < 0) {
    log_.line("scene '" + std::string(name) + "' is not in the scene catalogue; nothing loads");
    return false;
  }
  return loadScene(index);
}

bool World::loadScene(int buildIndex) {
  Engine& self = engine(*this);
  const SceneCatalogue::Entry* e = self.scenes_->at(buildIndex);
  if (!e) {
    log_.line("scene index " + std::to_string(buildIndex) +
              " is not in the scene catalogue; nothing loads");
    return false;
  }
  self.pendingScene_ = e->name;
  self.hasPendingScene_ = true;
  self.recordLoad(e->name);
  return true;
}

void Engine::recordLoad(std::string scene) {
  dropOldest(loads_, kKeptLoads, loadsDropped_);
  loads_.push_back({time_.clock.frame, std::move(scene)});
}

bool Engine::performLoad(std::string_view name, std::string& error) {
  const int index = scenes_->indexOf(name);
  if (index < 0) {
    error = "scene '" + std::string(name) + "' is not in the scene catalogue";
    return false;
  }
  // A commit point that hands the snapshot over and goes on: the writer makes it durable.
  prefs_->save();
  input_->stopCapture();  // the board that waited for a key is gone with its scene
  watch_->stop();         // and a watch with its screen
  watch_->attemptEnded(0);
  // The loader builds the new scene detached and validates all of it; the old scene goes only
  // once the new one is known to be good.
  SceneLoader loader(*this);
  SceneLoader::Built built;
  if (!loader.build(scenes_->fileOf(index), built, error)) return false;
  unloadScene();
  objects_.keepSceneTemplates(built.templates);
  sceneName_ = std::string(name);
  sceneIndex_ = index;
  attachAll(built.roots);
  ++scenesLoaded_;
  return true;
}

void Engine::runStarts() {
  if (startQueue_.empty()) return;
  auto queue = std::move(startQueue_);
  startQueue_.clear();
  for (Component* c : queue) {
    if (c->started_ || !c->enabled_ || !c->object_->activeInHierarchy_ ||
        c->object_->destroyPending_)
      continue;
    c->started_ = true;
    c->onStart();
  }
}

void Engine::runUpdates() {
  const auto& order = sceneOrder();
  updateScratch_.assign(order.begin(), order.end());
  for (GameObject* o : updateScratch_) {
    if (!o->activeInHierarchy_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->enabled_ && c->started_) c->onUpdate();
      if (!o->activeInHierarchy_) break;
    }
  }
}

void Engine::tellFocusLost() {
  const auto& order = sceneOrder();
  // A copy: a handler may activate, create or destroy (at the frame's end) objects.
  const std::vector<GameObject*> objects(order.begin(), order.end());
  for (GameObject* o : objects) {
    if (!o->activeInHierarchy_ || o->destroyPending_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->enabled_ && c->started_) c->onFocusLost();
      if (!o->activeInHierarchy_) break;
    }
  }
}

void Engine::frame() {
  inFrame_ = true;
  auto& clock = time_.clock;
  ++clock.frame;
  setTimeScale(time_.timeScale);  // the field is public: a value set past the setter is bounded
  const double dt = Time::kFrame * time_.timeScale;
  clock.scaled += dt;
  clock.real += Time::kFrame;

  applyPlayerOptions(*this);  // what changed between frames (a script, an import) counts now
  input_->beginFrame();

  if (time_.timeScale > 0) {
    time_.physicsAccumulator += dt;
    int steps = 0;
    while (time_.physicsAccumulator + 1e-9 >= Time::kPhysicsStep) {
      if (++steps > Time::kMaxPhysicsSteps) {
        // Behind by more than a frame may catch up: drop the rest rather than fall further
        // behind every frame.
        time_.physicsAccumulator = std::fmod(time_.physicsAccumulator, double(Time::kPhysicsStep));
        break;
      }
      time_.physicsAccumulator -= Time::kPhysicsStep;
      physics_->step(Time::kPhysicsStep);
    }
  }

  runStarts();
  runUpdates();
  adsService_->pump(clock.frame);  // the ad client's events reach the game on this thread
  scheduler_.resumeDue();
  animation_->update(time_.deltaTime());
  destroyPending();
  // An imported progress file replaces the store after the frame's components have written it
  // and before a scene load (the options board asks for one) reads it.
  if (std::string from; progress_->applyAccepted(*prefs_, from))
    notices_->post("Progress imported from " + from);

  if (hasPendingScene_) {
    hasPendingScene_ = false;
    const std::string next = std::move(pendingScene_);  // a new scene may request another load
    std::string err;
    audio_->beforeLongTask();
    if (!performLoad(next, err)) log_.line("scene load failed: " + err);
  }
  prefs_->autosave();         // changes no save has reach the disk within about a second
  applyPlayerOptions(*this);  // a setting changed in the frame shows in its picture
  wallClock_.frameDone();
  inFrame_ = false;
  if (recorder_) recorder_->frameEnded();
}

}  // namespace ember
