/*
 * Works out world placement from local values by walking up the parents, and keeps the parent
 * links and active flags of a tree consistent. No world value is cached, so moving a parent shows
 * in its descendants at the next read. Changes that matter outside one object are passed on:
 * renames and new parents to the object table, activation to the engine, timed sequences to the
 * scheduler. In the scene, the flags of a whole subtree are refreshed before the engine hears of
 * the change.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <unordered_set>

#include "engine/scene/Engine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace ember {

// --- Transform

void Transform::setLocalPosition(Vec3 p) {
  localPos_ = p;
  ++version_;
}
void Transform::setLocalRotation(float deg) {
  localRot_ = deg;
  ++version_;
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  ++version_;
}

// Scales the local offset, rotates it, then adds the parent's position. With a parent at x 10,
// scale 2, turned 180 degrees, local x 1 becomes 2, then -2, so world x is 8.
Vec3 Transform::position() const {
  const GameObject* p = owner_ ? owner_->parent() : nullptr;
  if (!p) return localPos_;
  const Vec3 pp = p->transform.position();
  const Vec3 ps = p->transform.lossyScale();
  const Vec2 r = rotate({localPos_.x * ps.x, localPos_.y * ps.y}, p->transform.rotation());
  return {pp.x + r.x, pp.y + r.y, pp.z + localPos_.z * ps.z};
}

// Undoes position() in reverse order: subtract, rotate back, divide. An axis with a parent scale
// of 0 gets local 0 instead of a division by zero.
void Transform::setPosition(Vec3 w) {
  const GameObject* p = owner_ ? owner_->parent() : nullptr;
  if (!p) return setLocalPosition(w);
  const Vec3 pp = p->transform.position();
  const Vec3 ps = p->transform.lossyScale();
  const Vec2 r = rotate({w.x - pp.x, w.y - pp.y}, -p->transform.rotation());
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  setLocalPosition({div(r.x, ps.x), div(r.y, ps.y), div(w.z - pp.z, ps.z)});
}

float Transform::rotation() const {
  float r = localRot_;
  for (const GameObject* p = owner_ ? owner_->parent() : nullptr; p; p = p->parent())
    r += p->transform.localRotation();
  return r;
}

// Angles are not wrapped: under a parent at 30 degrees, asking for 10 stores -20.
void Transform::setRotation(float deg) {
  const GameObject* p = owner_ ? owner_->parent() : nullptr;
  setLocalRotation(p ? deg - p->transform.rotation() : deg);
}

void Transform::translate(Vec3 d) {
  const Vec2 r = rotate({d.x, d.y}, rotation());
  translateWorld({r.x, r.y, d.z});
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const GameObject* p = owner_ ? owner_->parent() : nullptr; p; p = p->parent()) {
    const Vec3 l = p->transform.localScale();
    s = {s.x * l.x, s.y * l.y, s.z * l.z};
  }
  return s;
}

Vec2 Transform::right() const {
  return rotate({1, 0}, rotation());
}
Vec2 Transform::up() const {
  return rotate({0, 1}, rotation());
}

// --- GameObject

// The constructor and destructor make and free the built-in parts: they are defined beside the
// part table (engine/PartTable.cpp), the one place that knows every part's type.

void GameObject::setName(std::string n) {
  // Unfile first: file() overwrites the stored hash by which unfile() finds the old entry.
  engine(*world_).objects().unfile(*this);
  name_ = std::move(n);
  engine(*world_).objects().file(*this);
}

void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  // Outside the scene only the object's own flag is kept; enterScene() works out the rest later.
  if (!inScene_) return;
  const bool was = activeInHierarchy_;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
  // Under an inactive parent the effective state stays false, so the engine is not told.
  if (was != activeInHierarchy_) engine(*world_).activeChanged(*this, was);
}

void GameObject::refreshActive(bool parentActive) {
  activeInHierarchy_ = inScene_ && parentActive && activeSelf_;
  for (auto* c : children_) c->refreshActive(activeInHierarchy_);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPosition) {
  if (parent == parent_ || parent == this) return;
  // Read before the links change, since both values depend on the old parent.
  const Vec3 wp = transform.position();
  const float wr = transform.rotation();
  auto& siblings = parent_ ? parent_->children_ : engine(*world_).objects().roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = parent;
  if (parent)
    parent->children_.push_back(this);
  else if (inScene_)
    engine(*world_).objects().roots_.push_back(this);
  // Scale is not compensated: an object of local scale 1 moved under a parent of scale 2 gets a
  // world scale of 2.
  if (keepWorldPosition) {
    transform.setPosition(wp);
    transform.setRotation(wr);
  }
  engine(*world_).objects().markOrderDirty();
  if (inScene_) {
    const bool was = activeInHierarchy_;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
    if (was != activeInHierarchy_) engine(*world_).activeChanged(*this, was);
  }
}

GameObject* GameObject::child(std::string_view n) const {
  for (auto* c : children_)
    if (c->name_ == n) return c;
  return nullptr;
}

// An empty path gives this object. Each step takes the first child of that name and does not go
// back to try a sibling with the same name.
GameObject* GameObject::findPath(std::string_view path) {
  GameObject* cur = this;
  while (!path.empty() && cur) {
    const size_t slash = path.find('/');
    cur = cur->child(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return cur;
}

std::string GameObject::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

// The walk starts at this object, so an object counts as its own descendant.
bool GameObject::isDescendantOf(const GameObject& other) const {
  for (const GameObject* p = this; p; p = p->parent_)
    if (p == &other) return true;
  return false;
}

Component& GameObject::addComponent(std::unique_ptr<Component> c) {
  c->object_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  // The component is already in the list here, so its onCreate can find it through get().
  if (inScene_ && activeInHierarchy_) engine(*world_).createComponents(*this);
  return ref;
}

// Components made outside the type registry have no type and are passed over.
Component* GameObject::getByTypeName(std::string_view type) const {
  for (auto& c : components_)
    if (c->type_ && c->type_->name == type) return c.get();
  return nullptr;
}

bool GameObject::onScreen() const {
  for (const GameObject* p = this; p; p = p->parent_)
    if (p->canvas) return true;
  return false;
}

// --- Component and references

World& Component::world() const {
  return object_->world();
}

// Only switching on is reported to the engine; switching off just clears the flag.
void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (on) engine(object_->world()).componentEnabled(*this);
}

SequenceHandle Component::startSequence(std::string_view name, Task task, SequenceLife life) {
  return engine(world()).scheduler().start(*this, name, std::move(task), life);
}
void Component::stopSequence(std::string_view name) {
  engine(world()).scheduler().stop(*this, name);
}
void Component::stopSequence(SequenceHandle h) {
  engine(world()).scheduler().stop(h);
}
void Component::stopAllSequences() {
  engine(world()).scheduler().stopAll(*this);
}

namespace {
// `op` is taken by value so that the coroutine keeps its own copy through the wait. The name is
// looked up only afterwards, so an unknown operation is logged when the time is up.
Task invokeLater(Component* self, std::string op, double seconds) {
  co_await Seconds{seconds};
  if (!TypeRegistry::call(*self, op))
    self->world().log().once("invoke: " + self->type().name + " has no operation '" + op + "'");
}
}  // namespace

SequenceHandle Component::invoke(std::string_view op, double seconds) {
  // Operation names are few and fixed: interned, the sequence's name outlives the caller's text.
  static std::unordered_set<std::string> names;
  // Set elements keep their address when the set grows, so earlier names stay valid. The
  // operation's name is also the sequence's name, which is how cancelInvoke() finds it.
  const std::string& name = *names.emplace(op).first;
  return startSequence(name, invokeLater(this, name, seconds));
}

// Keeps the id rather than the pointer, so each get() looks the object up anew. A null object
// leaves the reference empty.
ObjectRef::ObjectRef(GameObject* obj) {
  if (obj) {
    world_ = &obj->world();
    id_ = obj->id();
  }
}

GameObject* ObjectRef::get() const {
  return world_ ? world_->get(id_) : nullptr;
}

}  // namespace ember
