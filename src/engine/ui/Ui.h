// On-screen controls. Objects below a Canvas live in screen space: their positions are in the
// canvas's reference-resolution units with (0, 0) at the centre and y up. The back end fits the
// reference picture into the screen and extends the view across the rest (ScreenLayout.h);
// anchored objects follow the screen's edges.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Keys.h"
#include "engine/base/Math.h"
#include "engine/base/ScreenLayout.h"
#include "engine/base/Value.h"
#include "engine/scene/Binding.h"
#include "engine/scene/Parts.h"
#include "engine/scene/Ref.h"

namespace ember {

// Tags the engine gives a meaning on screen. The on-screen move and fire controls (and their
// children) grow to a finger's size, take touches a little beyond their drawn box and are not
// drawn while a keyboard or gamepad is in use; keyboard hints are drawn only while one is.
inline constexpr const char* kTouchControlTag = "TouchControl";
inline constexpr const char* kKeyboardHintTag = "KeyboardHint";
// A picture of the touch controls (the options board's preview): sized, placed and drawn as the
// touch controls are (TouchStyle), but always drawn and never a control under the thumb.
inline constexpr const char* kTouchPreviewTag = "TouchPreview";

// How the player likes the touch controls (the options, PlayerOptions.h).
struct TouchStyle {
  float size = 1;           // their size, 0.8 to 1.5 (never below a finger's floor)
  float opacity = 1;        // drawing only, 0.3 to 1
  bool leftHanded = false;  // mirrored about the screen's centre line
  friend bool operator==(const TouchStyle&, const TouchStyle&) = default;
};

struct Canvas {
  Vec2 referenceResolution{1280, 720};
  int sortOrder = 0;  // canvases draw above the world, in ascending sort order
};

// The screen-space box of a control, centred on its transform position (scaled by its scale).
// A control without one (a bare image, button or slider) counts as a box of the default size;
// an on-screen object with a collider and no rect uses the collider's box.
struct RectBox {
  Vec2 size{100, 100};
  Anchor anchor = Anchor::None;  // the screen edge or corner it keeps its distance from
};

struct Label {
  std::string text;
  float fontSize = 32;
  Color color{};
  int align = 0;  // -1 left, 0 centre, 1 right
};

struct Image {
  std::string sprite;
  Color color{};
  bool filled = false;  // a fill image: draws `fill` of its width from the left
  float fill() const { return fill_; }
  // Kept within 0..1; a NaN reads as empty.
  void setFill(float f) { fill_ = !(f > 0) ? 0 : (f > 1 ? 1 : f); }

 private:
  float fill_ = 1;
};

// A click is a press and a release over the same button, by the same pointer, while pressable.
struct Button {
  bool pressable = true;         // the "interactable" flag: clicks do nothing while false
  std::vector<Binding> onClick;  // from scene data, run first, in order
  std::vector<std::function<void()>> listeners;  // added by code, run after the bindings
  // Pointer bindings (a held on-screen control: `PlayerMoveLeft` true on press, false on
  // release). They run whatever `pressable` says, after the components' own pointer calls.
  std::vector<Binding> onPress;
  std::vector<Binding> onRelease;
  // A click while not pressable (a buy with too few coins): says why nothing happened.
  std::vector<Binding> onRefused;
  // A key that clicks it (P for the level's pause button): the first active button with the key,
  // in scene order, is pressed in the frame the key goes down and released in the next.
  std::optional<Key> shortcut;
  bool pressedLook = false;  // a pointer is down on it while pressable (drawn darker)
  // The look while not pressable (both optional art names): the button's image drawn with
  // `lockedSprite` instead of its own, and `lockedIcon` drawn over its lower half.
  std::string lockedSprite;
  std::string lockedIcon;
};

// A horizontal slider: a press or drag sets the value from the pointer's x across its box, the
// minimum at the left edge.
struct Slider {
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  std::vector<Binding> onValueChanged;
  std::vector<std::function<void(float)>> listeners;
  float value() const { return value_; }
  float value_ = 0;  // written through Ui::setSliderValue so that the event is raised
};

// Scene data and the dump (UiParts.cpp):
//   "canvas": {"referenceResolution": [w, h], "sortOrder"}   "rect": {"size": [w, h], "anchor"}
//   "label": {"text", "fontSize", "color", "align": -1|0|1}, dump "text"
//   "image": {"sprite", "color", "filled", "fill": 0..1}, dump "fill" (fill images)
//   "button": {"pressable", "lockedSprite", "lockedIcon", "shortcut": KEY, "onClick",
//              "onPress", "onRelease", "onRefused": [BINDING, ...]}, dump "pressable"
//   "slider": {"min", "max", "value", "wholeNumbers", "onValueChanged": [BINDING, ...]},
//             dump "value"
// BINDING: {"target": PATH, "component": TYPE, "operation": NAME, "argument": VALUE}.
extern const PartOps kCanvasPart;
extern const PartOps kRectPart;
extern const PartOps kLabelPart;
extern const PartOps kImagePart;
extern const PartOps kButtonPart;
extern const PartOps kSliderPart;

}  // namespace ember
