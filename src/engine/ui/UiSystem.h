// Behaviour of the on-screen controls: button clicks through their bindings and listeners,
// slider values with their change events, and hit testing of controls in screen space.
//
// Screen space: reference-resolution units, (0, 0) at the centre of the screen, y up. The
// outermost canvas is the screen; its own transform is not applied. Controls are axis-aligned
// boxes (their rotation is ignored for hit testing).
//
// The screen's shape (ScreenLayout) places anchored objects and sizes touch controls. Headless
// runs keep the 1280x720 reference screen unless told otherwise, so nothing moves there.
#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Ui.h"

namespace ember {

class Ui {
 public:
  explicit Ui(World& world);

  // --- the screen
  // The back end tells the shape, safe area and density of what it draws into (every frame; a
  // change takes effect at once, for drawing and for the pointers alike).
  void setScreen(const ScreenMetrics& metrics);
  const ScreenLayout& screen() const { return screen_; }
  // The player's touch style: touch controls (and their previews) grow by `size` past what a
  // finger needs and, left-handed, swap sides: each set of them kept to a corner or side (the
  // siblings with one anchor) goes to the opposite one as it is, in the same order and at the
  // same gap from the edge (the move controls to the bottom right, jump and fire to the bottom
  // left).
  void setTouchStyle(const TouchStyle& style) { touchStyle_ = style; }
  const TouchStyle& touchStyle() const { return touchStyle_; }

  // Runs a button's click handlers (bindings in order, then listeners), only while it is
  // pressable and its object active; a click on one that is not pressable runs its onRefused
  // bindings instead.
  void click(GameObject& buttonObject);
  // Sets a slider's value clamped to its range (rounded when it takes whole numbers); raises
  // value-changed with the new value on every change. A NaN is ignored.
  void setSliderValue(GameObject& sliderObject, float value);
  // The value a press at `screenX` gives the slider: its minimum at the left edge of its box,
  // its maximum at the right edge (before rounding).
  float sliderValueAt(const GameObject& sliderObject, float screenX) const;
  // --- pointers on controls. Input says where the fingers are and on which object a press went
  // down; the controls' state (the pressed look, a slider's value, press and release bindings,
  // the click) changes here, in the input phase, in this order around the object's own calls:
  //   pressing (look, slider) -> the components' press -> pressed (press bindings);
  //   dragged (slider) while down;
  //   let go (look) -> the components' release -> released (release bindings, then the click
  //   when the pointer is still over the control).
  // `screenX` is the pointer's screen position; a press that automation attached to the object
  // (`atPointer` false) leaves a slider's value alone.
  void pointerPressing(GameObject& control, float screenX, bool atPointer);
  void pointerPressed(GameObject& control);
  void pointerDragged(GameObject& control, float screenX);
  // The pressed look stays while another pointer still holds a pressable control.
  void pointerLetGo(GameObject& control, bool heldByAnother);
  void pointerReleased(GameObject& control, bool over);
  // Controls that follow the thumb: a touch control (tagged "TouchControl", or inside one: the
  // move, jump and fire controls) takes a finger that slides onto it, as a press, and lets go of
  // one that slides off, as a release that is no click. Menu buttons keep press-then-release:
  // a finger that slides off and back still clicks on release over them.
  bool followsThumb(const GameObject& control) const;

  // Calls one binding (argument: its own, or `dynamicArg` when it has none). A target that is
  // gone or lost the operation is logged once and skipped.
  void invoke(const Binding& b, const Value& dynamicArg = {});
  void invokeAll(const std::vector<Binding>& bindings, const Value& dynamicArg = {});

  // Hit testing. A control is an active on-screen object (below a canvas, not a canvas itself)
  // with a rect, an image, a button, a slider or a collider. The topmost is the one of the
  // highest canvas sort order (the nearest canvas above it), then the last in scene order.
  // A touch control also takes touches in a margin around its box (kTouchMargin of its size on
  // each side); a point in no control's own box goes to the touch control whose centre is
  // nearest among those whose margin holds it.
  static constexpr float kTouchMargin = 0.25f;
  GameObject* controlAt(Vec2 screen) const;
  // Screen-space box of an on-screen object: centre = its placement (below); half = box size x
  // |scale| / 2 (and a "fill" object's growth). Box size: the rect's, else the collider's (with
  // its offset), else the default rect. False for objects that are not on screen (or are a
  // canvas root).
  bool screenRect(const GameObject& obj, Vec2& centre, Vec2& half) const;
  // Where an on-screen object sits: its position, rotation (degrees) and scale composed through
  // its parents below the outermost canvas, which it returns too. False off screen or for the
  // canvas itself. Hit testing and drawing both place controls through this.
  // On the way down the chain, an anchored object moves with its edge of the safe area (its
  // children with it), a "fill" object grows to cover the view, and the first touch control with
  // a box, or an anchored button, grows to a finger's size (an anchored one away from its corner,
  // keeping its gaps); touch controls follow the touch style as well.
  struct Placement {
    Vec2 position{};
    float rotation = 0;
    Vec2 scale{1, 1};
    Vec2 boxScale{1, 1};  // the object's own box only (a "fill" object's growth)
    const GameObject* canvas = nullptr;
    bool touch = false;  // a touch control, or inside one
  };
  bool placement(const GameObject& obj, Placement& out) const;
  // Sort order of the canvas nearest above `obj` (0 when none).
  int canvasSortOrder(const GameObject& obj) const;

 private:
  static void boxOf(const GameObject& obj, const Placement& pl, Vec2& centre, Vec2& half);
  World& world_;
  ScreenLayout screen_;
  TouchStyle touchStyle_;
};

}  // namespace ember
