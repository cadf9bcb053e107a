// A percent option of the options board (the touch controls' size and opacity): its slider
// (whole numbers within the option's range) writes the store key as it moves, and follows the
// store when something else changes it (a reset, an import); its label shows "120 %".
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class OptionPercent : public ember::Component {
 public:
  std::string key;          // the store key (an int, percent)
  int defaultValue = 100;   // when the key is absent
  ember::ObjectRef slider;  // its slider, the option's range as its own
  ember::ObjectRef text;    // the label with the value

  void onStart() override;
  void onUpdate() override;
  // The slider's value-changed binding.
  void Set(float percent);

 private:
  int stored() const;
};

}  // namespace emberstone
