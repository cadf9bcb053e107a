/*
 * Owns the game objects and drives them frame by frame. Objects live in slots addressed by index
 * and generation, while the other lists hold plain pointers that must be purged before release
 * frees an object. Copied or loaded trees are built detached; attachAll then puts them into the
 * scene, and activeChanged tells the listeners, runs onCreate and queues onStart for runStarts.
 * destroy only queues, and destroyPending frees near the end of the frame, so pointers held during
 * updates stay usable. A requested scene load waits until after that step, while loadSceneNow
 * swaps the scene at once.
 */
#include "engine/World.h"

#include <algorithm>
#include <cmath>

#include "engine/Ads.h"
#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Notices.h"
#include "engine/Parts.h"
#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "engine/Recorder.h"
#include "engine/SceneCatalogue.h"
#include "engine/SceneLimits.h"
#include "engine/SceneLoader.h"
#include "engine/Sprite.h"
#include "engine/TypeRegistry.h"
#include "engine/Ui.h"
#include "engine/UiSystem.h"

namespace ember {

World::World(WorldConfig config) : config_(std::move(config)), random_(config_.seed) {
  slots_.reserve(1024);
  // The order matters: the store is handed the notices, and physics and input must exist before
  // they are registered as listeners below.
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

World::~World() {
  // Unloading calls the listeners, so it has to run while physics and input still exist. Shared
  // templates survive an unload and are released separately.
  unloadScene();
  for (auto* t : templates_) release(*t);
  templates_.clear();
  if (prefs_) prefs_->commit();
  listeners_.clear();
}

bool World::loadContent(std::string& error) {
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

void World::removeListener(WorldListener* l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

// --- objects

GameObject& World::allocate(std::string name) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[index];
  s.object = std::make_unique<GameObject>(*this, std::move(name));
  // The generation ties the id to this occupant of the slot. An id kept from an earlier occupant
  // no longer matches in get().
  s.object->id_ = {index, s.generation};
  file(*s.object);
  return *s.object;
}

void World::file(GameObject& o) {
  // The key is stored so that unfile finds the right bucket without hashing the name again. Names
  // whose hashes collide share a bucket, which is why find() also compares the name itself.
  o.nameKey_ = std::hash<std::string_view>{}(o.name_);
  byName_[o.nameKey_].push_back(&o);
}

void World::unfile(GameObject& o) {
  auto it = byName_.find(o.nameKey_);
  if (it == byName_.end()) return;
  auto& v = it->second;
  v.erase(std::remove(v.begin(), v.end(), &o), v.end());
  if (v.empty()) byName_.erase(it);
}

GameObject& World::createObject(std::string name, GameObject* parent) {
  GameObject& o = allocate(std::move(name));
  // Under a parent that is outside the scene, the new object stays outside too: it is neither
  // activated nor added to the roots, and enters the scene when its tree is attached.
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
    if (parent->inScene_) {
      o.inScene_ = true;
      o.refreshActive(parent->activeInHierarchy_);
      if (o.activeInHierarchy_) notifyActivated(o);
    }
  } else {
    o.inScene_ = true;
    roots_.push_back(&o);
    o.refreshActive(true);
    notifyActivated(o);
  }
  markOrderDirty();
  return o;
}

GameObject& World::createTemplate(std::string name, GameObject* parent) {
  GameObject& o = allocate(std::move(name));
  o.template_ = true;
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  } else {
    // Only the top of a template tree is listed; its children are reached, and released, through
    // it.
    templates_.push_back(&o);
  }
  return o;
}

GameObject* World::get(ObjectId id) const {
  // If slot 5 is released at generation 1 it moves on to generation 2, so a lookup of the old id
  // {5, 1} gives null even after the slot is reused.
  if (!id || id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  return s.generation == id.generation ? s.object.get() : nullptr;
}

const std::vector<GameObject*>& World::sceneOrder() const {
  // Rebuilt only when the hierarchy has changed, depth first. Roots and children are pushed in
  // reverse so that they pop in order: root A with children B and C, then root D, gives A, B, C,
  // D. The same vector is refilled each time, so a caller that runs game code while iterating
  // needs a copy.
  if (orderDirty_) {
    order_.clear();
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      o->orderIndex_ = static_cast<uint32_t>(order_.size());
      order_.push_back(o);
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    orderDirty_ = false;
  }
  return order_;
}

GameObject* World::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    // A path: the first active object whose path matches.
    for (auto* o : sceneOrder())
      if (o->activeInHierarchy_ && o->path() == nameOrPath) return o;
    return nullptr;
  }
  // By the name index: of the active objects with that name, the first in scene order.
  auto it = byName_.find(std::hash<std::string_view>{}(nameOrPath));
  if (it == byName_.end()) return nullptr;
  GameObject* first = nullptr;
  bool ordered = false;
  for (GameObject* o : it->second) {
    if (!o->activeInHierarchy_ || o->name_ != nameOrPath) continue;
    // A single match needs no ordering. The possible rebuild of the scene order is paid for only
    // when a second active object has the same name.
    if (first && !ordered) {
      sceneOrder();  // brings every object's place up to date
      ordered = true;
    }
    if (!first || o->orderIndex_ < first->orderIndex_) first = o;
  }
  return first;
}

GameObject* World::findPath(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (auto* r : roots_)
    if (r->name_ == head)
      return slash == std::string_view::npos ? r : r->findPath(path.substr(slash + 1));
  return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto* o : sceneOrder())
    if (o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o);
  return out;
}

GameObject* World::findTemplate(std::string_view name) const {
  // A template defined by the scene hides a shared one of the same name.
  for (auto* t : sceneTemplates_)
    if (t->name_ == name) return t;
  for (auto* t : templates_)
    if (t->name_ == name) return t;
  return nullptr;
}

// First pass of a copy: builds the whole tree and notes in `remap` which copy stands for which
// original. Component fields wait for copyFields, because a reference can point at an object whose
// copy does not exist yet.
void World::cloneInto(const GameObject& src, GameObject& dst, Remap& remap) {
  remap.objects[&src] = &dst;
  dst.tag_ = src.tag_;
  dst.layer_ = src.layer_;
  dst.activeSelf_ = src.activeSelf_;
  dst.transform.localPos_ = src.transform.localPos_;
  dst.transform.localRot_ = src.transform.localRot_;
  dst.transform.localScale_ = src.transform.localScale_;
  for (const PartOps* part : builtInParts())
    if (part->present(src)) part->copy(src, dst);
  for (auto& c : src.components_) {
    auto copy = c->type_->create();
    copy->type_ = c->type_;
    copy->enabled_ = c->enabled_;
    copy->object_ = &dst;
    dst.components_.push_back(std::move(copy));
  }
  for (auto* ch : src.children_) {
    GameObject& d = allocate(ch->name_);
    d.template_ = dst.template_;
    d.parent_ = &dst;
    dst.children_.push_back(&d);
    cloneInto(*ch, d, remap);
  }
}

// Second pass of a copy. Components and children are paired by index, so both trees must still
// have the shape cloneInto gave them; no game callback may run between the two passes.
void World::copyFields(const GameObject& src, GameObject& dst, const Remap& remap) {
  for (size_t i = 0; i < src.components_.size(); ++i) {
    const Component& s = *src.components_[i];
    Component& d = *dst.components_[i];
    for (auto& f : s.type_->fields) f.copy(d, s, remap);
  }
  for (const PartOps* part : builtInParts())
    if (part->remap && part->present(dst)) part->remap(dst, remap);
  for (size_t i = 0; i < src.children_.size(); ++i)
    copyFields(*src.children_[i], *dst.children_[i], remap);
}

GameObject& World::instantiate(const GameObject& original) {
  Remap remap;
  GameObject& root = allocate(original.name_);
  cloneInto(original, root, remap);
  copyFields(original, root, remap);
  // A copy of a scene object keeps its world placement.
  if (original.parent_ && !original.template_) {
    // The copy has no parent, so its local values are its world values: an original at local (2,
    // 0) under an unrotated, unscaled parent at (10, 0) is copied to (12, 0).
    root.transform.localPos_ = original.transform.position();
    root.transform.localRot_ = original.transform.rotation();
  }
  attach(root);
  return root;
}

GameObject& World::instantiate(const GameObject& original, Vec3 position, float rotationDeg) {
  Remap remap;
  GameObject& root = allocate(original.name_);
  cloneInto(original, root, remap);
  copyFields(original, root, remap);
  // Set before attach, so that listeners and onCreate already see the requested placement.
  root.transform.localPos_ = position;
  root.transform.localRot_ = rotationDeg;
  attach(root);
  return root;
}

void World::attach(GameObject& root) {
  attachAll({&root});
}

void World::attachAll(const std::vector<GameObject*>& roots) {
  // Flags and active states are settled for all the trees before the second loop runs any
  // callback, so an onCreate in the first tree can find objects of the last one.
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
  // Must precede the activation below, since onCreate may ask for the scene order.
  markOrderDirty();
  for (GameObject* root : roots)
    if (root->activeInHierarchy_) activeChanged(*root, false);
}

void World::notifyActivated(GameObject& o) {
  for (auto* l : listeners_) l->objectActivated(o);
}
void World::notifyDeactivated(GameObject& o) {
  for (auto* l : listeners_) l->objectDeactivated(o);
}

void World::createComponents(GameObject& obj) {
  if (!obj.activeInHierarchy_) return;
  // Runs by index and reads the size each time, because onCreate may add components and so
  // reallocate the vector.
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component* c = obj.components_[i].get();
    if (c->created_) continue;
    // Set before the call, so that a nested pass over this object does not create the component
    // twice.
    c->created_ = true;
    c->onCreate();
    // A component that is disabled here is queued later, by componentEnabled or by the next
    // activation of its object.
    if (c->enabled_) startQueue_.push_back(c);
    if (!obj.activeInHierarchy_) return;  // onCreate may deactivate its own object
  }
}

// Carries a change of active state through the tree. On activation the listeners hear of all the
// collected objects before the first onCreate, so physics and input know them by then; sounds and
// animators follow after creation.
void World::activeChanged(GameObject& obj, bool wasActive) {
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
      // A component created just now may be queued a second time by the loop below. That is
      // harmless, because runStarts skips those already started.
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
      // A child switched off by itself was inactive before, so its branch gets no second
      // notification.
      for (auto* c : o->children_)
        if (c->activeSelf_) stack.push_back(c);
    }
    scheduler_.endInactive();
  }
}

void World::componentEnabled(Component& c) {
  // Without a prior onCreate nothing is queued; createComponents does it once the component has
  // been created.
  if (c.created_ && !c.started_ && c.object_->activeInHierarchy_) startQueue_.push_back(&c);
}

void World::destroy(GameObject& obj, double delay) {
  if (obj.destroyPending_ || obj.template_) return;
  if (delay > 0) {
    const double at = time_.clock.scaled + delay;
    // The earliest time wins: a delay of 5 asked for at time 10 sets 15, and a delay of 2 asked
    // for at 11 moves it to 13. A negative destroyAt_ means not listed yet, which keeps the object
    // from being listed twice.
    if (obj.destroyAt_ < 0 || at < obj.destroyAt_) {
      if (obj.destroyAt_ < 0) delayedDestroy_.push_back(&obj);
      obj.destroyAt_ = at;
    }
    return;
  }
  obj.destroyPending_ = true;
  pendingDestroy_.push_back(&obj);
}

void World::release(GameObject& obj) {
  // Without recursion: a tree built by code may be deeper than scene data allows.
  std::vector<GameObject*> stack{&obj};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (auto* c : o->children_) {
      // The children are freed after their parent, so their link to it is cut first.
      c->parent_ = nullptr;
      stack.push_back(c);
    }
    o->children_.clear();
    unfile(*o);
    Slot& s = slots_[o->id_.index];
    // Invalidates the ids handed out for this object. On wrap-around the counter skips 0, as slots
    // start at generation 1.
    if (++s.generation == 0) s.generation = 1;
    freeSlots_.push_back(o->id_.index);
    s.object.reset();
  }
}

void World::destroyPending() {
  if (!delayedDestroy_.empty()) {
    // Compacts the list in place: `it` marks where the next kept entry goes. The destroy call
    // below has no delay, so it appends to the other list and leaves these iterators valid.
    auto it = delayedDestroy_.begin();
    for (auto jt = delayedDestroy_.begin(); jt != delayedDestroy_.end(); ++jt) {
      GameObject* o = *jt;
      // The small tolerance absorbs rounding in the summed clock, so a delay of 1 s ends after 60
      // frames at scale 1 even if the sum falls a hair short.
      if (time_.clock.scaled + 1e-9 >= o->destroyAt_) {
        o->destroyAt_ = -1;
        destroy(*o);
      } else {
        *it++ = o;
      }
    }
    delayedDestroy_.erase(it, delayedDestroy_.end());
  }
  if (pendingDestroy_.empty()) return;
  // Taken out first, so that a destroy requested by a listener below goes into a fresh list for
  // the next call instead of changing the one being walked.
  auto pending = std::move(pendingDestroy_);
  pendingDestroy_.clear();
  // Leave the scene first (listeners, sequences), then free.
  std::vector<GameObject*> all;
  for (auto* root : pending) {
    if (root->parent_ && root->parent_->destroyPending_) continue;  // freed with its parent
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      // Marks the whole tree, not just its root. The purges and the freeing below rely on this
      // mark to recognise descendants.
      o->destroyPending_ = true;
      all.push_back(o);
      for (auto* c : o->children_) stack.push_back(c);
    }
  }
  // The listeners are told while the objects are still allocated and linked to their parents;
  // nothing is freed before the last loop.
  for (auto* o : all) {
    for (auto* l : listeners_) l->objectDestroyed(*o);
    o->activeInHierarchy_ = false;
    o->inScene_ = false;
  }
  scheduler_.endInactive();
  // Queued components belong to objects about to be freed, and runStarts would otherwise follow
  // dangling pointers. The delayed list is purged for the same reason.
  auto inAll = [&](Component* c) { return c->object_->destroyPending_; };
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), inAll),
                    startQueue_.end());
  delayedDestroy_.erase(std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(),
                                       [](GameObject* o) { return o->destroyPending_; }),
                        delayedDestroy_.end());
  // Out of their sibling lists in one pass per list, so that unloading n roots is linear.
  std::vector<std::vector<GameObject*>*> lists;
  for (auto* root : pending)
    if (!root->parent_ || !root->parent_->destroyPending_)
      lists.push_back(root->parent_ ? &root->parent_->children_ : &roots_);
  // Unloading 500 roots collects the address of roots_ 500 times; sorting and removing duplicates
  // leaves a single pass over it.
  std::sort(lists.begin(), lists.end());
  lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
  for (auto* l : lists)
    l->erase(std::remove_if(l->begin(), l->end(), [](GameObject* o) { return o->destroyPending_; }),
             l->end());
  for (auto* root : pending) {
    // The marks now cover whole trees, so an entry queued before its own grandparent is also
    // caught here. It is freed with that tree and not a second time.
    if (root->parent_ && root->parent_->destroyPending_) continue;
    root->parent_ = nullptr;
    release(*root);
  }
  markOrderDirty();
}

// Sends the roots through the normal destruction path, so listeners are told as for any other
// destroyed object. Roots already pending are not queued again.
void World::unloadScene() {
  for (auto* r : roots_) {
    if (!r->destroyPending_) {
      r->destroyPending_ = true;
      pendingDestroy_.push_back(r);
    }
  }
  delayedDestroy_.clear();
  destroyPending();
  // Scene-local templates go with the scene; the shared ones (content/templates) stay.
  for (auto* t : sceneTemplates_) release(*t);
  sceneTemplates_.clear();
  scheduler_.clear();
  startQueue_.clear();
}

// --- scenes

bool World::loadScene(std::string_view name) {
  const int index = scenes_->indexOf(name);
  if (index < 0) {
    log_.line("scene '" + std::string(name) + "' is not in the scene catalogue; nothing loads");
    return false;
  }
  return loadScene(index);
}

bool World::loadScene(int buildIndex) {
  const SceneCatalogue::Entry* e = scenes_->at(buildIndex);
  if (!e) {
    log_.line("scene index " + std::to_string(buildIndex) +
              " is not in the scene catalogue; nothing loads");
    return false;
  }
  // A later request in the same frame replaces this one, yet both stay in the load record.
  pendingScene_ = e->name;
  hasPendingScene_ = true;
  loads_.push_back({time_.clock.frame, e->name});
  return true;
}

bool World::loadSceneNow(std::string_view name, std::string& error) {
  // Recorded before the attempt, so a load that fails appears in the record too.
  loads_.push_back({time_.clock.frame, std::string(name)});
  return performLoad(name, error);
}

bool World::performLoad(std::string_view name, std::string& error) {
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
  // Leaving here keeps the old scene running, since nothing of it has been touched yet.
  if (!loader.build(scenes_->fileOf(index), built, error)) return false;
  unloadScene();
  // Templates, name and index are in place before attachAll, because onCreate runs inside it and
  // may look them up.
  for (auto* t : built.templates) sceneTemplates_.push_back(t);
  sceneName_ = std::string(name);
  sceneIndex_ = index;
  attachAll(built.roots);
  return true;
}

// --- frame

void World::runStarts() {
  if (startQueue_.empty()) return;
  // Components queued by an onStart land in the emptied list and wait for the next call.
  auto queue = std::move(startQueue_);
  startQueue_.clear();
  for (Component* c : queue) {
    // Conditions may have changed since queueing. A component dropped for being disabled or
    // inactive is queued again when that state is reversed, and started_ filters out double
    // entries.
    if (c->started_ || !c->enabled_ || !c->object_->activeInHierarchy_ ||
        c->object_->destroyPending_)
      continue;
    c->started_ = true;
    c->onStart();
  }
}

void World::runUpdates() {
  const auto& order = sceneOrder();
  // A copy, because onUpdate may create objects and so cause the order to be rebuilt. Objects
  // passed to destroy() meanwhile stay allocated until destroyPending.
  updateScratch_.assign(order.begin(), order.end());
  for (GameObject* o : updateScratch_) {
    if (!o->activeInHierarchy_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      // A component created during this pass has not started yet, so its first onUpdate comes
      // after the next runStarts.
      if (c->enabled_ && c->started_) c->onUpdate();
      if (!o->activeInHierarchy_) break;
    }
  }
}

void World::frame() {
  inFrame_ = true;
  auto& clock = time_.clock;
  ++clock.frame;
  setTimeScale(time_.timeScale);  // the field is public: a value set past the setter is bounded
  const double dt = Time::kFrame * time_.timeScale;
  clock.scaled += dt;
  // Real time moves by a fixed 1/60 s whatever the time scale; it counts frames and does not
  // measure the system clock.
  clock.real += Time::kFrame;

  input_->beginFrame();

  // At time scale 0 physics stands still, while starts and updates below still run, with a delta
  // time of 0.
  if (time_.timeScale > 0) {
    time_.physicsAccumulator += dt;
    int steps = 0;
    // At scale 1 a frame adds about 0.0167 s against a step of 0.02 s: the first frame makes no
    // step, the second makes one and keeps about 0.0133 s. Over six frames that comes to five
    // steps, and the tolerance keeps rounding from delaying the last.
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
  // Comes after starts, updates and animation, which may all still hold pointers to objects
  // destroyed in this frame.
  destroyPending();

  if (hasPendingScene_) {
    // Cleared before the load, so that a request made by the new scene's onCreate survives and is
    // served at the end of the next frame.
    hasPendingScene_ = false;
    const std::string next = std::move(pendingScene_);  // a new scene may request another load
    std::string err;
    if (!performLoad(next, err)) log_.line("scene load failed: " + err);
  }
  prefs_->autosave();  // changes no save has reach the disk within about a second
  if (draw) draw(*this);
  wallClock_.frameDone();
  // Reset before the recorder is told, so that inFrame() is already false in frameEnded.
  inFrame_ = false;
  if (recorder_) recorder_->frameEnded();
}

}  // namespace ember
