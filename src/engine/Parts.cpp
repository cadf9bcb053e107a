/*
 * Joins the separately defined part tables into one fixed list, which the key lookup scans from
 * the front.
 */
#include "engine/Parts.h"

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Physics.h"
#include "engine/Sprite.h"
#include "engine/Ui.h"

namespace ember {

std::span<const PartOps* const> builtInParts() {
  // Static because the returned span only points at this array, which must outlive the call.
  static const PartOps* const parts[] = {&kSpritePart, &kBodyPart,   &kColliderPart, &kAnimatorPart,
                                         &kAudioPart,  &kCanvasPart, &kRectPart,     &kLabelPart,
                                         &kImagePart,  &kButtonPart, &kSliderPart};
  return parts;
}

const PartOps* findPart(std::string_view key) {
  for (const PartOps* p : builtInParts())
    if (p->key == key) return p;
  // An unknown key gives null, so check before use.
  return nullptr;
}

}  // namespace ember
