/*
 * Owns the game objects in numbered slots and finds them by name, path, tag or template name. A
 * tree is either created directly in the scene or built or copied outside it and then brought in
 * by enterScene(). Destruction is in steps: destroy() marks, beginDestruction() gathers the marked
 * trees while they are still linked, and finishDestruction() unlinks and frees them, so the last
 * two must run in that order. Hierarchy changes mark the scene order dirty, and it is worked out
 * again at the next need. Active flags are set here, but no component callbacks are called
 * directly.
 */
#include "engine/scene/ObjectTable.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/Parts.h"
#include "engine/scene/TypeRegistry.h"

namespace ember {

ObjectTable::ObjectTable(World& world) : world_(world) {
  slots_.reserve(1024);
}

// Reuses the slot freed last before adding a new one. The object starts outside the scene, yet is
// already in the name index, so lookups there must check the active flag.
GameObject& ObjectTable::allocate(std::string name) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[index];
  s.object = std::make_unique<GameObject>(world_, std::move(name));
  s.object->id_ = {index, s.generation};
  file(*s.object);
  return *s.object;
}

// The hash is stored on the object so that unfile() finds the right entry whatever the name is by
// then. Different names may share an entry, so readers compare the name too.
void ObjectTable::file(GameObject& o) {
  o.nameKey_ = std::hash<std::string_view>{}(o.name_);
  byName_[o.nameKey_].push_back(&o);
}

void ObjectTable::unfile(GameObject& o) {
  auto it = byName_.find(o.nameKey_);
  if (it == byName_.end()) return;
  auto& v = it->second;
  v.erase(std::remove(v.begin(), v.end(), &o), v.end());
  if (v.empty()) byName_.erase(it);
}

// A child of a parent outside the scene stays outside as well, and inactive, until enterScene()
// takes the tree in.
GameObject& ObjectTable::create(std::string name, GameObject* parent) {
  GameObject& o = allocate(std::move(name));
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
    if (parent->inScene_) {
      o.inScene_ = true;
      o.refreshActive(parent->activeInHierarchy_);
    }
  } else {
    o.inScene_ = true;
    roots_.push_back(&o);
    o.refreshActive(true);
  }
  markOrderDirty();
  return o;
}

// Unlike create(), a parentless object goes into no list here: the caller must pass it to
// enterScene() or to one of the keep functions.
GameObject& ObjectTable::build(std::string name, GameObject* parent, bool asTemplate) {
  GameObject& o = allocate(std::move(name));
  o.template_ = asTemplate;
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  }
  return o;
}

void ObjectTable::keepTemplates(const std::vector<GameObject*>& templates) {
  templates_.insert(templates_.end(), templates.begin(), templates.end());
}

void ObjectTable::keepSceneTemplates(const std::vector<GameObject*>& templates) {
  sceneTemplates_.insert(sceneTemplates_.end(), templates.begin(), templates.end());
}

GameObject& ObjectTable::createTemplate(std::string name, GameObject* parent) {
  GameObject& o = allocate(std::move(name));
  o.template_ = true;
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  } else {
    templates_.push_back(&o);
  }
  return o;
}

// Parents come before their children, siblings in list order. Pushing in reverse makes the first
// sibling pop first: roots A (children B, C) and D give A, B, C, D with places 0 to 3.
const std::vector<GameObject*>& ObjectTable::sceneOrder() const {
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

GameObject* ObjectTable::find(std::string_view nameOrPath) const {
  // A path must match in full from the root, while a plain name matches at any depth.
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
    // The order is needed only to choose between two matches, so a unique name never pays for a
    // rebuild. Active objects are in the scene, so their places are current after this call.
    if (first && !ordered) {
      sceneOrder();  // brings every object's place up to date
      ordered = true;
    }
    if (!first || o->orderIndex_ < first->orderIndex_) first = o;
  }
  return first;
}

// Goes down from the roots and, unlike find(), returns inactive objects too. The first root with
// the right name decides, even if a later one of the same name holds the rest of the path.
GameObject* ObjectTable::findPath(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (auto* r : roots_)
    if (r->name_ == head)
      return slash == std::string_view::npos ? r : r->findPath(path.substr(slash + 1));
  return nullptr;
}

std::vector<GameObject*> ObjectTable::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto* o : sceneOrder())
    if (o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o);
  return out;
}

// Scene templates are searched first, so one hides a shared template of the same name.
GameObject* ObjectTable::findTemplate(std::string_view name) const {
  for (auto* t : sceneTemplates_)
    if (t->name_ == name) return t;
  for (auto* t : templates_)
    if (t->name_ == name) return t;
  return nullptr;
}

// First pass of a copy: makes the objects, parts and components, and notes in `remap` which copy
// stands for which original. Field values wait for copyFields(). Each component must have a
// registered type, since that type creates the copy.
void ObjectTable::cloneInto(const GameObject& src, GameObject& dst, Remap& remap) {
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
    // Growing the slots here leaves `src` and `dst` valid: a slot holds its object by pointer, so
    // the object itself does not move.
    GameObject& d = allocate(ch->name_);
    d.template_ = dst.template_;
    d.parent_ = &dst;
    dst.children_.push_back(&d);
    cloneInto(*ch, d, remap);
  }
}

// Second pass, run once the whole tree exists, so that `remap` also covers objects that come later
// in it. It pairs components and children by index, so both trees must still have the shape
// cloneInto() gave them.
void ObjectTable::copyFields(const GameObject& src, GameObject& dst, const Remap& remap) {
  for (size_t i = 0; i < src.components_.size(); ++i) {
    const Component& s = *src.components_[i];
    Component& d = *dst.components_[i];
    for (auto& f : s.type_->fields) f.copy(d, s, remap);
  }
  // These parts were copied while `remap` was still incomplete, so they are adjusted now.
  for (const PartOps* part : builtInParts())
    if (part->remap && part->present(dst)) part->remap(dst, remap);
  for (size_t i = 0; i < src.children_.size(); ++i)
    copyFields(*src.children_[i], *dst.children_[i], remap);
}

// The copy has no parent and is outside the scene, and is no template even when the original is
// one. The caller still has to bring it in.
GameObject& ObjectTable::copy(const GameObject& original) {
  Remap remap;
  GameObject& root = allocate(original.name_);
  cloneInto(original, root, remap);
  copyFields(original, root, remap);
  // A copy of a scene object keeps its world placement.
  if (original.parent_ && !original.template_) {
    // Without a parent, local values are world values: an original at local x 1 under a plain
    // parent at x 10 gives a copy at 11. The scale stays the local one.
    root.transform.localPos_ = original.transform.position();
    root.transform.localRot_ = original.transform.rotation();
  }
  return root;
}

GameObject& ObjectTable::copy(const GameObject& original, Vec3 position, float rotationDeg) {
  Remap remap;
  GameObject& root = allocate(original.name_);
  cloneInto(original, root, remap);
  copyFields(original, root, remap);
  root.transform.localPos_ = position;
  root.transform.localRot_ = rotationDeg;
  return root;
}

void ObjectTable::enterScene(const std::vector<GameObject*>& roots) {
  for (GameObject* root : roots) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      // The whole tree is flagged before refreshActive(), which reads this flag on every object
      // and would leave an unflagged one inactive.
      o->inScene_ = true;
      o->template_ = false;
      for (auto* c : o->children_) stack.push_back(c);
    }
    // A root with a parent already hangs in that parent's list and must not be a scene root too.
    if (!root->parent_) roots_.push_back(root);
    root->refreshActive(root->parent_ ? root->parent_->activeInHierarchy_ : true);
  }
  markOrderDirty();
}

// A negative `at` marks the object for the next beginDestruction(); otherwise `at` is a game time.
// The earliest time wins: 5, then 3, then 8 leaves 3, and the object is listed once.
void ObjectTable::destroy(GameObject& obj, double at) {
  if (obj.destroyPending_ || obj.template_) return;
  if (at >= 0) {
    if (obj.destroyAt_ < 0 || at < obj.destroyAt_) {
      if (obj.destroyAt_ < 0) delayedDestroy_.push_back(&obj);
      obj.destroyAt_ = at;
    }
    return;
  }
  obj.destroyPending_ = true;
  pendingDestroy_.push_back(&obj);
}

// Frees the object and everything below it, but leaves the lists that hold `obj` itself to the
// caller.
void ObjectTable::release(GameObject& obj) {
  // Without recursion: a tree built by code may be deeper than scene data allows.
  std::vector<GameObject*> stack{&obj};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (auto* c : o->children_) {
      c->parent_ = nullptr;
      stack.push_back(c);
    }
    o->children_.clear();
    unfile(*o);
    Slot& s = slots_[o->id_.index];
    // A new generation tells the slot's next object from the old one: after id {5, 2} is freed,
    // slot 5 gives {5, 3}. A counter that wraps to 0 moves on to 1.
    if (++s.generation == 0) s.generation = 1;
    freeSlots_.push_back(o->id_.index);
    s.object.reset();
  }
}

std::vector<GameObject*> ObjectTable::beginDestruction(double now) {
  if (!delayedDestroy_.empty()) {
    auto it = delayedDestroy_.begin();
    for (auto jt = delayedDestroy_.begin(); jt != delayedDestroy_.end(); ++jt) {
      GameObject* o = *jt;
      // The small margin absorbs rounding in the summed time, so a destroy due at 3 is not put off
      // when the clock reads 2.9999999999.
      if (now + 1e-9 >= o->destroyAt_) {
        o->destroyAt_ = -1;
        destroy(*o);
      } else {
        *it++ = o;
      }
    }
    delayedDestroy_.erase(it, delayedDestroy_.end());
  }
  // Kept for finishDestruction(). Destroys asked for between the two calls collect in the emptied
  // list for the next round.
  leaving_ = std::move(pendingDestroy_);
  pendingDestroy_.clear();
  std::vector<GameObject*> all;
  for (auto* root : leaving_) {
    if (root->parent_ && root->parent_->destroyPending_) continue;  // freed with its parent
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      // Marks descendants as well; finishDestruction() relies on this to tell the tops of the
      // trees from what lies below them.
      o->destroyPending_ = true;
      all.push_back(o);
      for (auto* c : o->children_) stack.push_back(c);
    }
  }
  return all;
}

void ObjectTable::finishDestruction() {
  // Descendants may have had delayed destroys of their own; these entries must go before the
  // objects are freed, or the list would keep dangling pointers.
  delayedDestroy_.erase(std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(),
                                       [](GameObject* o) { return o->destroyPending_; }),
                        delayedDestroy_.end());
  // Out of their sibling lists in one pass per list, so that unloading n roots is linear.
  std::vector<std::vector<GameObject*>*> lists;
  for (auto* root : leaving_)
    if (!root->parent_ || !root->parent_->destroyPending_)
      lists.push_back(root->parent_ ? &root->parent_->children_ : &roots_);
  // Sorting by address brings equal lists together, so each is swept once however many of its
  // objects leave.
  std::sort(lists.begin(), lists.end());
  lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
  for (auto* l : lists)
    l->erase(std::remove_if(l->begin(), l->end(), [](GameObject* o) { return o->destroyPending_; }),
             l->end());
  for (auto* root : leaving_) {
    if (root->parent_ && root->parent_->destroyPending_) continue;
    root->parent_ = nullptr;
    release(*root);
  }
  leaving_.clear();
  markOrderDirty();
}

// Only marks the roots; beginDestruction() reaches their descendants. Pending delayed destroys are
// dropped, as their objects go with the roots.
void ObjectTable::destroyScene() {
  for (auto* r : roots_) {
    if (!r->destroyPending_) {
      r->destroyPending_ = true;
      pendingDestroy_.push_back(r);
    }
  }
  delayedDestroy_.clear();
}

// Templates skip the marking steps and are freed at once, each with its whole tree. Shared
// templates stay for the next scene.
void ObjectTable::releaseSceneTemplates() {
  for (auto* t : sceneTemplates_) release(*t);
  sceneTemplates_.clear();
}

void ObjectTable::releaseSharedTemplates() {
  for (auto* t : templates_) release(*t);
  templates_.clear();
}

}  // namespace ember
