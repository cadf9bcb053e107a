// The scene's object table: every object of the run in a slot with a generation (so that an old
// id reads as empty), the name index, the scene's roots and order, the templates (shared and the
// scene's own), deep copies, and destruction at the end of the frame. It makes and frees objects
// and links them; putting a tree into the scene and taking it out (activation, onCreate, the
// listeners) is the engine's lifecycle (Engine.h), which drives it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace ember {

class World;
struct Remap;

class ObjectTable {
 public:
  explicit ObjectTable(World& world);
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  // --- lookups (World.h says what the game's ones do)
  GameObject* get(ObjectId id) const;
  GameObject* find(std::string_view nameOrPath) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  const std::vector<GameObject*>& sceneOrder() const;
  // An object by path from the scene root, active or not.
  GameObject* findPath(std::string_view path) const;
  // A template by name: the scene's own first, then the shared ones.
  GameObject* findTemplate(std::string_view name) const;
  const std::vector<GameObject*>& roots() const { return roots_; }
  // The shared templates built so far (content/templates, each built when a scene first uses it).
  const std::vector<GameObject*>& sharedTemplates() const { return templates_; }
  // The templates the active scene's data defines.
  const std::vector<GameObject*>& sceneTemplates() const { return sceneTemplates_; }

  // --- making and freeing
  // A new object in the scene, active, under `parent` (in the scene or not) when given; the
  // engine then tells its listeners (Engine::createObject).
  GameObject& create(std::string name, GameObject* parent);
  // A new object out of the scene, under `parent` (built with it) when given: the scene loader
  // builds trees detached, then the engine attaches (or the loader releases) them whole.
  GameObject& build(std::string name, GameObject* parent, bool asTemplate);
  // A new template object: kept out of the scene, never updated, only copied.
  GameObject& createTemplate(std::string name, GameObject* parent = nullptr);
  // Shared templates a load built first: kept for the rest of the run.
  void keepTemplates(const std::vector<GameObject*>& templates);
  // The templates of a scene's own data: they go with the scene (releaseSceneTemplates).
  void keepSceneTemplates(const std::vector<GameObject*>& templates);
  // A deep copy of `original`, detached and without a parent; references into the original point
  // into the copy. A scene object's copy keeps its world placement.
  GameObject& copy(const GameObject& original);
  // The same at a world position and rotation (degrees).
  GameObject& copy(const GameObject& original, Vec3 position, float rotationDeg);
  // Marks built trees as in the scene (not templates) and files the parentless ones as roots.
  void enterScene(const std::vector<GameObject*>& roots);
  void release(GameObject& obj);  // frees the slot and the object, with its children

  // --- destruction at the end of the frame
  // Takes effect at the end of the frame, or at the end of the frame in which scaled time reaches
  // `at` (seconds, the scaled clock) when given.
  void destroy(GameObject& obj, double at = -1);
  // The due delayed destructions, then every object leaving (the pending trees, each marked):
  // the engine lets them leave the scene, then calls finishDestruction. Empty when none goes.
  std::vector<GameObject*> beginDestruction(double now);
  // Out of the sibling lists and freed.
  void finishDestruction();
  // Every root of the scene to go at the next destruction; no delayed ones left.
  void destroyScene();
  void releaseSceneTemplates();
  void releaseSharedTemplates();

 private:
  friend class GameObject;  // renames, moves in the hierarchy
  struct Slot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
  };

  GameObject& allocate(std::string name);
  // The name index: every object, in the scene or not, filed under the hash of its name.
  void file(GameObject& obj);
  void unfile(GameObject& obj);
  void markOrderDirty() { orderDirty_ = true; }
  void cloneInto(const GameObject& src, GameObject& dst, Remap& remap);
  void copyFields(const GameObject& src, GameObject& dst, const Remap& remap);

  World& world_;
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
  std::vector<GameObject*> leaving_;  // the pending roots between begin- and finishDestruction
};

// Every reference's read goes through here: kept inline, so World::get is one call.
inline GameObject* ObjectTable::get(ObjectId id) const {
  if (!id || id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  return s.generation == id.generation ? s.object.get() : nullptr;
}

}  // namespace ember
