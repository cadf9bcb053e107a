// The hurt flash shared in form by the ninja, the hazards and the bosses: the sprite's tint goes
// 30 % opaque, opaque white, 30 % opaque, opaque white, each held 0.1 s of scaled time. The
// first step runs inside the call that starts the sequence.
#pragma once

#include "engine/media/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Sequence.h"

namespace emberstone {

inline constexpr ember::Color kHurtTint{1, 1, 1, 0.3f};
inline constexpr ember::Color kOpaqueWhite{1, 1, 1, 1};

// Flashes the sprite of `obj` (nothing to tint: the waits still run, so timing is unchanged).
// Start it with the owner's startSequence("Hurtcolor", hurtFlash(gameObject())).
inline ember::Task hurtFlash(ember::GameObject& obj) {
  // The sequence dies with the object's deactivation or destruction, so `obj` outlives it.
  auto tint = [&obj](ember::Color c) {
    if (obj.sprite) obj.sprite->tint = c;
  };
  tint(kHurtTint);
  co_await ember::Seconds{0.1};
  tint(kOpaqueWhite);
  co_await ember::Seconds{0.1};
  tint(kHurtTint);
  co_await ember::Seconds{0.1};
  tint(kOpaqueWhite);
  co_await ember::Seconds{0.1};
}

}  // namespace emberstone
