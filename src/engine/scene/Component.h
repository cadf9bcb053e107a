// The base of every game component. The engine creates components from scene data through the
// type registry and calls them: when created, before their first frame, every frame, and on
// contacts and pointer events.
#pragma once

#include <string_view>

#include "engine/scene/Ref.h"
#include "engine/scene/Sequence.h"

namespace ember {

class World;
class GameObject;
struct TypeInfo;

struct PointerEvent {
  int pointer = 0;     // 0 = mouse, 1.. = touches, in the order they went down
  float x = 0, y = 0;  // screen position in reference-resolution units
};

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Lifecycle. onCreate runs once when the object is first active (enabled or not); onStart once
  // before the first onUpdate; onUpdate every frame while enabled on an active object.
  virtual void onCreate() {}
  virtual void onStart() {}
  virtual void onUpdate() {}

  // Contacts and pointer events reach disabled components too, never inactive objects.
  virtual void onTriggerEnter(GameObject& /*other*/) {}
  virtual void onTriggerExit(GameObject& /*other*/) {}
  virtual void onCollisionEnter(GameObject& /*other*/) {}
  virtual void onCollisionExit(GameObject& /*other*/) {}
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerHeld(const PointerEvent&) {}  // every frame while that press lasts
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerEnter(const PointerEvent&) {}
  virtual void onPointerHover(const PointerEvent&) {}  // every frame the pointer is over it
  virtual void onPointerLeave(const PointerEvent&) {}
  // The app lost focus (window, phone's background, hidden page; Focus.h), on enabled components
  // of active objects, at that moment, between frames: a level opens its pause board. A replay
  // calls it at the same point of its input.
  virtual void onFocusLost() {}

  GameObject& gameObject() const { return *object_; }
  World& world() const;
  const TypeInfo& type() const { return *type_; }
  // Null for a component made outside the type registry (tests, tools).
  const TypeInfo* registeredType() const { return type_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

  // Timed sequences owned by this component.
  SequenceHandle startSequence(std::string_view name, Task task,
                               SequenceLife life = SequenceLife::UntilDeactivated);
  void stopSequence(std::string_view name);
  void stopSequence(SequenceHandle h);
  void stopAllSequences();
  // Calls the operation `op` (no argument) by name after `seconds` of scaled time.
  SequenceHandle invoke(std::string_view op, double seconds);
  void cancelInvoke(std::string_view op) { stopSequence(op); }

 private:
  friend class Engine;
  friend class GameObject;
  friend class ObjectTable;
  friend class TypeRegistry;
  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
};

template <class T>
Ref<T>::Ref(T* comp) : object_(comp ? &comp->gameObject() : nullptr), comp_(comp) {}

}  // namespace ember
