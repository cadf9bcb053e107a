// Behaviour of the on-screen controls: button clicks through their bindings and listeners,
// slider values with their change events, and hit testing of controls in screen space.
//
// Screen space: reference-resolution units, (0, 0) at the centre of the screen, y up. The
// outermost canvas is the screen; its own transform is not applied. Controls are axis-aligned
// boxes (their rotation is ignored for hit testing).
#pragma once

#include <string_view>
#include <vector>

#include "engine/Ui.h"
#include "engine/World.h"

namespace ember {

class Ui {
 public:
  explicit Ui(World& world);
  // Runs a button's click handlers (bindings in order, then listeners), only while it is
  // pressable and its object active.
  void click(GameObject& buttonObject);
  // Sets a slider's value clamped to its range (rounded when it takes whole numbers); raises
  // value-changed with the new value on every change. A NaN is ignored.
  void setSliderValue(GameObject& sliderObject, float value);
  // The value a press at `screenX` gives the slider: its minimum at the left edge of its box,
  // its maximum at the right edge (before rounding).
  float sliderValueAt(const GameObject& sliderObject, float screenX) const;
  // Calls one binding (argument: its own, or `dynamicArg` when it has none). A target that is
  // gone or lost the operation is logged once and skipped.
  void invoke(const Binding& b, const Value& dynamicArg = {});
  void invokeAll(const std::vector<Binding>& bindings, const Value& dynamicArg = {});

  // Hit testing. A control is an active on-screen object (below a canvas, not a canvas itself)
  // with a rect, an image, a button, a slider or a collider. The topmost is the one of the
  // highest canvas sort order (the nearest canvas above it), then the last in scene order.
  GameObject* controlAt(Vec2 screen) const;
  // Screen-space box of an on-screen object: centre = its position composed through the
  // transforms below the outermost canvas; half = box size x |scale| / 2 (scale composed the same
  // way). Box size: the rect's, else the collider's (with its offset), else the default rect.
  // False for objects that are not on screen (or are a canvas root).
  bool screenRect(const GameObject& obj, Vec2& centre, Vec2& half) const;
  // Where an on-screen object sits: its position, rotation (degrees) and scale composed through
  // its parents below the outermost canvas, which it returns too. False off screen or for the
  // canvas itself. Hit testing and drawing both place controls through this.
  struct Placement {
    Vec2 position{};
    float rotation = 0;
    Vec2 scale{1, 1};
    const GameObject* canvas = nullptr;
  };
  static bool placement(const GameObject& obj, Placement& out);
  // Sort order of the canvas nearest above `obj` (0 when none).
  int canvasSortOrder(const GameObject& obj) const;

 private:
  World& world_;
};

}  // namespace ember
