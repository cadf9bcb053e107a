/*
 * Keeps a slider, a label and a stored whole number in step: Set() carries slider moves to the
 * store, and onUpdate() carries the store back to the slider and label.
 */
#include "menus/OptionPercent.h"

#include <cmath>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"

namespace emberstone {

int OptionPercent::stored() const {
  return world().prefs().getInt(key, defaultValue);
}

void OptionPercent::onStart() {
  onUpdate();
}

void OptionPercent::Set(float percent) {
  // Rounding NaN or infinity to an integer gives no usable result, so such values are dropped.
  if (key.empty() || !std::isfinite(percent)) return;
  const int v = static_cast<int>(std::lround(percent));
  // An absent key reads as defaultValue, so setting exactly that value leaves the key absent.
  if (v != stored()) world().prefs().setInt(key, v);
}

void OptionPercent::onUpdate() {
  ember::GameObject* s = slider.get();
  int v = stored();
  if (s && s->slider) {
    // The slider holds the value within its range; the store follows it there.
    if (static_cast<float>(v) != s->slider->value()) world().ui().setSliderValue(*s, float(v));
    // Read back so that the label shows the value the slider accepted, not one outside its range.
    v = static_cast<int>(std::lround(s->slider->value()));
  }
  if (ember::GameObject* t = text.get(); t && t->label) {
    const std::string shown = std::to_string(v) + " %";
    if (t->label->text != shown) t->label->text = shown;
  }
}

EMBER_COMPONENT(OptionPercent, t) {
  t.field("key", &OptionPercent::key)
      .field("defaultValue", &OptionPercent::defaultValue)
      .field("slider", &OptionPercent::slider)
      .field("text", &OptionPercent::text)
      .op("Set", &OptionPercent::Set);
}

}  // namespace emberstone
