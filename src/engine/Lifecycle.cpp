// The components' lifecycle: objects made in the scene or put into it whole (creation, first
// frame, activation, the listeners), copies, and objects leaving it (destruction at the end of the
// frame, a scene unloaded). The object table (ObjectTable.cpp) makes, links and frees them.
#include <algorithm>

#include "engine/media/Animator.h"
#include "engine/media/Audio.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TypeRegistry.h"

namespace ember {

GameObject& Engine::createObject(std::string name, GameObject* parent) {
  GameObject& o = objects_.create(std::move(name), parent);
  if (o.activeInHierarchy_) notifyActivated(o);
  return o;
}

GameObject& World::instantiate(const GameObject& original) {
  GameObject& root = objects_.copy(original);
  engine(*this).attach(root);
  return root;
}

GameObject& World::instantiate(const GameObject& original, Vec3 position, float rotationDeg) {
  GameObject& root = objects_.copy(original, position, rotationDeg);
  engine(*this).attach(root);
  return root;
}

void Engine::attach(GameObject& root) {
  attachAll({&root});
}

void Engine::attachAll(const std::vector<GameObject*>& roots) {
  objects_.enterScene(roots);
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


void Engine::destroyPending() {
  const std::vector<GameObject*> all = objects_.beginDestruction(time_.clock.scaled);
  if (all.empty()) return;
  // Leave the scene first (listeners, sequences), then free.
  for (auto* o : all) {
    for (auto* l : listeners_) l->objectDestroyed(*o);
    o->activeInHierarchy_ = false;
    o->inScene_ = false;
  }
  scheduler_.endInactive();
  auto inAll = [&](Component* c) { return c->object_->destroyPending_; };
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), inAll),
                    startQueue_.end());
  objects_.finishDestruction();
}

void Engine::unloadScene() {
  objects_.destroyScene();
  destroyPending();
  // Scene-local templates go with the scene; the shared ones (content/templates) stay.
  objects_.releaseSceneTemplates();
  scheduler_.clear();
  startQueue_.clear();
}

}  // namespace ember
