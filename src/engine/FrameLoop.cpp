// The frame loop and the components' lifecycle: the engine's start and content, putting built
// trees into the scene (creation, first frame, activation), scene loads and one frame.
#include <algorithm>
#include <cmath>

#include "engine/ads/Ads.h"
#include "engine/base/Notices.h"
#include "engine/base/SceneLimits.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneCatalogue.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/media/Animator.h"
#include "engine/media/Audio.h"
#include "engine/media/Sprite.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RecordSink.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"

namespace ember {

Engine::Engine(WorldConfig config) : config_(std::move(config)), random_(config_.seed) {
  slots_.reserve(1024);
  notices_ = std::make_unique<Notices>(&log_);
  prefs_ = std::make_unique<Prefs>(config_.dataDir, notices_.get(), config_.prefsWriter);
  assets_ = std::make_unique<Assets>();
  scenes_ = std::make_unique<SceneCatalogue>();
  physics_ = std::make_unique<Physics>(*this);
  animation_ = std::make_unique<AnimationSystem>(*this);
  audio_ = std::make_unique<Audio>(*this);
  input_ = std::make_unique<Input>(*this);
  ui_ = std::make_unique<Ui>(*this);
  addListener(physics_.get());
  addListener(input_.get());
}

Engine::~Engine() {
  unloadScene();
  for (auto* t : templates_) release(*t);
  templates_.clear();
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

void Engine::attach(GameObject& root) {
  attachAll({&root});
}

void Engine::attachAll(const std::vector<GameObject*>& roots) {
  for (GameObject* root : roots) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      o->inScene_ = true;
      o->template_ = false;
      for (auto* c : o->children_) stack.push_back(c);
    }
    if (!root->parent_) roots_.push_back(root);
    root->refreshActive(root->parent_ ? root->parent_->activeInHierarchy_ : true);
  }
  markOrderDirty();
  for (GameObject* root : roots)
    if (root->activeInHierarchy_) activeChanged(*root, false);
}

void Engine::notifyActivated(GameObject& o) {
  for (auto* l : listeners_) l->objectActivated(o);
}

void Engine::notifyDeactivated(GameObject& o) {
  for (auto* l : listeners_) l->objectDeactivated(o);
}

void Engine::createComponents(GameObject& obj) {
  if (!obj.activeInHierarchy_) return;
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component* c = obj.components_[i].get();
    if (c->created_) continue;
    c->created_ = true;
    c->onCreate();
    if (c->enabled_) startQueue_.push_back(c);
    if (!obj.activeInHierarchy_) return;  // onCreate may deactivate its own object
  }
}

void Engine::activeChanged(GameObject& obj, bool wasActive) {
  if (obj.activeInHierarchy_ && !wasActive) {
    // Collect first: onCreate may change the hierarchy.
    std::vector<GameObject*> now;
    std::vector<GameObject*> stack{&obj};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (!o->activeInHierarchy_) continue;
      now.push_back(o);
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    for (auto* o : now) notifyActivated(*o);
    for (auto* o : now) {
      createComponents(*o);
      // Components created earlier and enabled get their onStart if they never had it.
      for (auto& c : o->components_)
        if (c->created_ && c->enabled_ && !c->started_) startQueue_.push_back(c.get());
    }
    // Sources marked to play on awake start each time their object becomes active.
    for (auto* o : now)
      if (o->audio && o->audio->playOnAwake && o->activeInHierarchy_) o->audio->play();
    if (animation_) {
      for (auto* o : now)
        if (o->animator && o->activeInHierarchy_ && !o->animator->asset_) {
          std::string err;
          if (!animation_->bind(*o->animator, err)) log_.once(err);
        }
    }
  } else if (!obj.activeInHierarchy_ && wasActive) {
    std::vector<GameObject*> stack{&obj};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      notifyDeactivated(*o);
      for (auto* c : o->children_)
        if (c->activeSelf_) stack.push_back(c);
    }
    scheduler_.endInactive();
  }
}

void Engine::componentEnabled(Component& c) {
  if (c.created_ && !c.started_ && c.object_->activeInHierarchy_) startQueue_.push_back(&c);
}

bool Engine::loadScene(std::string_view name) {
  const int index = scenes_->indexOf(name);
  if (index < 0) {
    log_.line("scene '" + std::string(name) + "' is not in the scene catalogue; nothing loads");
    return false;
  }
  return loadScene(index);
}

bool Engine::loadScene(int buildIndex) {
  const SceneCatalogue::Entry* e = scenes_->at(buildIndex);
  if (!e) {
    log_.line("scene index " + std::to_string(buildIndex) +
              " is not in the scene catalogue; nothing loads");
    return false;
  }
  pendingScene_ = e->name;
  hasPendingScene_ = true;
  loads_.push_back({time_.clock.frame, e->name});
  return true;
}

bool Engine::loadSceneNow(std::string_view name, std::string& error) {
  loads_.push_back({time_.clock.frame, std::string(name)});
  return performLoad(name, error);
}

bool Engine::performLoad(std::string_view name, std::string& error) {
  const int index = scenes_->indexOf(name);
  if (index < 0) {
    error = "scene '" + std::string(name) + "' is not in the scene catalogue";
    return false;
  }
  // A commit point that hands the snapshot over and goes on: the writer makes it durable.
  prefs_->save();
  // The loader builds the new scene detached and validates all of it; the old scene goes only
  // once the new one is known to be good.
  SceneLoader loader(*this);
  SceneLoader::Built built;
  if (!loader.build(scenes_->fileOf(index), built, error)) return false;
  unloadScene();
  for (auto* t : built.templates) sceneTemplates_.push_back(t);
  sceneName_ = std::string(name);
  sceneIndex_ = index;
  attachAll(built.roots);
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
  ads(*this).pump(clock.frame);  // the ad client's events reach the game on this thread
  scheduler_.resumeDue();
  animation_->update(time_.deltaTime());
  destroyPending();

  if (hasPendingScene_) {
    hasPendingScene_ = false;
    const std::string next = std::move(pendingScene_);  // a new scene may request another load
    std::string err;
    if (!performLoad(next, err)) log_.line("scene load failed: " + err);
  }
  prefs_->autosave();  // changes no save has reach the disk within about a second
  wallClock_.frameDone();
  inFrame_ = false;
  if (recorder_) recorder_->frameEnded();
}

}  // namespace ember
