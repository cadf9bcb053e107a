// Reaching the audio source of a referenced object; an unset reference or an object without
// an audio source is logged once and the step skipped.
#pragma once

#include <string>
#include <string_view>

#include "engine/media/Audio.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace emberstone {

// `who` names the component and field for the log ("Audiomanager.theme").
inline ember::AudioSource* audioSourceOf(ember::World& w, const ember::ObjectRef& ref,
                                         std::string_view who) {
  ember::GameObject* o = ref.get();
  if (o && o->audio) return o->audio.get();
  w.log().once(std::string(who) +
               (o ? " has no audio source; give that object an \"audio\" part"
                  : " is not set (or its object is gone); its volume is not applied"));
  return nullptr;
}

}  // namespace emberstone
