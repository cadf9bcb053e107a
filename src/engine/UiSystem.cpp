// Placeholder until the controls land: clicks and sliders without hit testing.
#include "engine/UiSystem.h"

#include "engine/TypeRegistry.h"

namespace ember {

Ui::Ui(World& world) : world_(world) {}

void Ui::invoke(const Binding& b, const Value& dynamicArg) {
  GameObject* t = b.target.get();
  if (!t) return;
  const Value& arg = std::holds_alternative<std::monostate>(b.argument) ? dynamicArg : b.argument;
  for (size_t i = 0; i < t->components().size(); ++i) {
    Component& c = *t->components()[i];
    if (!b.component.empty() && c.type().name != b.component) continue;
    if (TypeRegistry::call(c, b.operation, arg) && !b.component.empty()) return;
  }
}

void Ui::click(GameObject& o) {
  if (!o.button || !o.button->pressable || !o.activeInHierarchy()) return;
  auto bindings = o.button->onClick;
  for (auto& b : bindings) invoke(b);
  auto listeners = o.button->listeners;
  for (auto& l : listeners) l();
}

void Ui::setSliderValue(GameObject& o, float v) {
  if (!o.slider) return;
  Slider& s = *o.slider;
  if (v < s.minValue) v = s.minValue;
  if (v > s.maxValue) v = s.maxValue;
  if (v == s.value_) return;
  s.value_ = v;
  auto bindings = s.onValueChanged;
  for (auto& b : bindings) invoke(b, v);
  auto listeners = s.listeners;
  for (auto& l : listeners) l(v);
}

GameObject* Ui::controlAt(Vec2) const { return nullptr; }
bool Ui::screenRect(const GameObject&, Vec2&, Vec2&) const { return false; }

}  // namespace ember
