// An on/off option of the options board (left-handed controls, screen shake, smooth motion,
// vibration): its button flips the store key, its label says "On" or "Off" from the store every
// frame, so a reset or an import shows at once. Keys and their defaults: PlayerOptions.h.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class OptionToggle : public ember::Component {
 public:
  std::string key;        // the store key (an int, 0 off, else on)
  ember::ObjectRef text;  // the label that says On or Off
  ember::ObjectRef mark;  // shown while on (a tick), optional

  void onUpdate() override;
  void Toggle();
  bool on() const;
};

}  // namespace emberstone
