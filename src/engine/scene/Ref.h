// Handles that never dangle. An ObjectId names a slot of the world's object table and the
// generation the slot had when the object was made; once the object is destroyed the slot's
// generation moves on and every old id reads as empty.
#pragma once

#include <cstdint>

namespace ember {

class World;
class GameObject;
class Component;

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never used by a live object: a default id is empty
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

// A reference from a component to a scene object (or to a template object).
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(GameObject* obj);  // NOLINT: a reference is made from the object it names
  GameObject* get() const;
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  World* world() const { return world_; }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.id_ == b.id_; }

 private:
  World* world_ = nullptr;
  ObjectId id_;
};

// A reference to a component of type T on some object; empty once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* comp);  // NOLINT: defined in Component.h
  T* get() const { return object_.get() ? comp_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectRef object() const { return object_; }

 private:
  ObjectRef object_;
  T* comp_ = nullptr;
};

}  // namespace ember
