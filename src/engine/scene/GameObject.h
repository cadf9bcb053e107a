// A scene object: name, tag, layer, active flag, place in the hierarchy, transform, the engine's
// built-in parts (sprite, body, collider, animator, audio source, on-screen controls) and the
// game's components in order.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ember {

class World;
struct Sprite;
class Body;
struct BoxCollider;
class Animator;
class AudioSource;
struct Canvas;
struct RectBox;
struct Label;
struct Image;
struct Button;
struct Slider;

class Transform {
 public:
  Vec3 localPosition() const { return localPos_; }
  void setLocalPosition(Vec3 p);
  float localRotation() const { return localRot_; }  // degrees about the depth axis
  void setLocalRotation(float deg);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);

  Vec3 position() const;  // world
  void setPosition(Vec3 p);
  float rotation() const;  // world, degrees
  void setRotation(float deg);
  // Moves by d in the object's own frame: its world rotation applies, its scale does not.
  void translate(Vec3 d);
  void translateWorld(Vec3 d) { setPosition(position() + d); }
  Vec2 right() const;  // the local x axis in world space
  // The product of the scales from this object up to the root (rotation ignored): the world
  // size factor of its sprite and collider.
  Vec3 lossyScale() const;
  Vec2 up() const;

  // Changes each time this transform (not a parent) is written; physics uses it to follow code.
  uint32_t version() const { return version_; }

 private:
  friend class GameObject;
  friend class ObjectTable;
  GameObject* owner_ = nullptr;
  Vec3 localPos_{};
  float localRot_ = 0;
  Vec3 localScale_{1, 1, 1};
  uint32_t version_ = 0;
};

class GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return *world_; }
  ObjectId id() const { return id_; }
  const std::string& name() const { return name_; }
  void setName(std::string n);
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  int layer() const { return layer_; }  // 0..31; a collider's category bit is 1 << layer
  void setLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);
  bool destroyed() const { return destroyPending_; }
  bool isTemplate() const { return template_; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  void setParent(GameObject* parent, bool keepWorldPosition = true);
  GameObject* child(std::string_view name) const;  // direct child by exact name, active or not
  GameObject* findPath(std::string_view path);     // "A/B/C" below this object
  std::string path() const;                        // names from the root joined by '/'
  bool isDescendantOf(const GameObject& other) const;

  Transform transform;

  // Components, in the order of the scene data.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component& addComponent(std::unique_ptr<Component> c);
  template <class T>
  T* get() const {
    for (auto& c : components_) {
      if constexpr (std::is_final_v<T>) {
        // Nothing derives from T: a type comparison is the cast, at a fraction of its cost.
        const Component& held = *c;  // named, so typeid reads no call (clang warns on one)
        if (typeid(held) == typeid(T)) return static_cast<T*>(c.get());
      } else if (auto* t = dynamic_cast<T*>(c.get())) {
        return t;
      }
    }
    return nullptr;
  }
  // On this object or its active descendants, depth first.
  template <class T>
  T* getInChildren() const {
    if (auto* t = get<T>()) return t;
    for (auto* ch : children_)
      if (ch->activeSelf_)
        if (auto* t = ch->getInChildren<T>()) return t;
    return nullptr;
  }
  Component* getByTypeName(std::string_view type) const;

  // Built-in parts; empty when the object has none.
  std::unique_ptr<Sprite> sprite;
  std::unique_ptr<Body> body;
  std::unique_ptr<BoxCollider> collider;
  std::unique_ptr<Animator> animator;
  std::unique_ptr<AudioSource> audio;
  std::unique_ptr<Canvas> canvas;  // a screen-space canvas: its descendants are on-screen controls
  std::unique_ptr<RectBox> rect;   // screen-space box of an on-screen control
  std::unique_ptr<Label> label;
  std::unique_ptr<Image> image;
  std::unique_ptr<Button> button;
  std::unique_ptr<Slider> slider;

  // True for objects under a canvas: their positions are screen-space units.
  bool onScreen() const;

 private:
  friend class Engine;
  friend class ObjectTable;
  friend class Transform;
  void refreshActive(bool parentActive);

  World* world_;
  ObjectId id_;
  std::string name_;
  std::string tag_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // becomes true when the world attaches it to the scene
  bool inScene_ = false;            // false for templates and objects being built
  bool template_ = false;
  bool destroyPending_ = false;
  double destroyAt_ = -1;    // game time of a delayed destroy, <0 for none
  size_t nameKey_ = 0;       // the hash it is filed under in the world's name index
  uint32_t orderIndex_ = 0;  // place in World::sceneOrder() when that was last worked out
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace ember
