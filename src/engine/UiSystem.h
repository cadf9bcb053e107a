// Behaviour of the on-screen controls: button clicks through their bindings and listeners,
// slider values with their change events, and hit testing of controls in screen space.
#pragma once

#include <string_view>

#include "engine/Ui.h"
#include "engine/World.h"

namespace ember {

class Ui {
 public:
  explicit Ui(World& world);
  // Runs a button's click handlers in order, only while it is pressable.
  void click(GameObject& buttonObject);
  // Sets a slider's value clamped to its range; raises value-changed on every change.
  void setSliderValue(GameObject& sliderObject, float value);
  // Calls one binding (argument: its own, or `dynamicArg` when it has none).
  void invoke(const Binding& b, const Value& dynamicArg = {});
  // The topmost active control (button, slider, or image/label with a rect) at a screen point.
  GameObject* controlAt(Vec2 screen) const;
  // Screen-space rectangle of a control: centre and half extents.
  bool screenRect(const GameObject& obj, Vec2& centre, Vec2& half) const;

 private:
  World& world_;
};

}  // namespace ember
