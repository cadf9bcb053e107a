// The table of built-in parts, and an object's life with them: the one file that knows every part's
// type (each part's entry sits beside its struct, in the group that owns it).
#include "engine/media/Animator.h"
#include "engine/media/Audio.h"
#include "engine/media/Sprite.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Parts.h"
#include "engine/ui/Ui.h"

namespace ember {

// An object's life with its parts, here where every part's type is complete: the scene model
// holds the parts by pointer only.
GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
  transform.owner_ = this;
}
GameObject::~GameObject() = default;

std::span<const PartOps* const> builtInParts() {
  static const PartOps* const parts[] = {&kSpritePart, &kBodyPart,   &kColliderPart, &kAnimatorPart,
                                         &kAudioPart,  &kCanvasPart, &kRectPart,     &kLabelPart,
                                         &kImagePart,  &kButtonPart, &kSliderPart};
  return parts;
}

const PartOps* findPart(std::string_view key) {
  for (const PartOps* p : builtInParts())
    if (p->key == key) return p;
  return nullptr;
}

}  // namespace ember
