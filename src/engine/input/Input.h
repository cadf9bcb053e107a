// Keyboard and pointer input. Back ends (SDL, the automation harness, the bot) feed raw events;
// the frame's input phase turns them into key states and pointer events on colliders and
// on-screen controls.
//
// Keys: every source (keyboard, gamepad, on-screen layout, automation) holds a key on its own;
// the game sees a key held while any source holds it. A key pressed and released between two
// input phases reports both wentDown and wentUp in the next frame and ends not held. A key that
// goes down also clicks the first active button whose shortcut it is (Button::shortcut).
//
// Pointers: every pointer id is independent (0 = the mouse, 1.. = touches). In each input phase,
// in this order:
//   1. the queued pointer events, in the order they came: a move updates what the pointer is over
//      (leave, then enter), and a pointer down that moves between controls that follow the thumb
//      (Ui::followsThumb) lets go of the one it leaves and presses the one it reaches; a press
//      goes to the object under the pointer (enter first), a release to the object the press
//      went down on (then the button's click, when it is still the object under the pointer); a
//      lifted touch then leaves what it was over;
//   2. held: every pointer that is down, on the object its press went down on, wherever it is;
//   3. hover: what every pointer is over is looked at again (objects move under a still pointer),
//      then every pointer's object gets its hover call.
// A press goes to the topmost control under the pointer, else to the topmost enabled collider
// (sprite sorting layer, order in layer, then scene order). It is handed up from a bare child
// (no components, no button, no slider) to the nearest ancestor that has any, never to a canvas.
// Every call reaches all components of the object, enabled or not, and stops as soon as the
// object is inactive. A pressed or hovered object that becomes inactive or is destroyed is let go
// silently: no further calls for that press, not even the release.
//
// The mouse keeps hovering after a release; a touch exists only while down.
//
// Input only says where the fingers are and what they press; what a press does to an on-screen
// control (its pressed look, a slider's value, its bindings, the click) is the UI system's
// (UiSystem.h, "pointers on controls"), told at the points of the order above.
//
// Everything fed from outside the frame loop is also handed to the world's recorder, when the
// session is recorded; a replay feeds the recorded events back through the same calls.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Keys.h"
#include "engine/base/Math.h"
#include "engine/input/KeyBindings.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldListener.h"

namespace ember {

class Input : public WorldListener {
 public:
  static constexpr int kMouse = 0;
  // Pointers of key shortcuts (Button::shortcut), one per key, clear of any touch.
  static constexpr int kShortcutPointer = 1000;

  explicit Input(World& world);
  ~Input() override;

  // --- keys, as the game reads them this frame
  bool held(Key k) const;
  bool wentDown(Key k) const;  // pressed in this frame
  bool wentUp(Key k) const;    // released in this frame

  // --- feeding (applied at the next input phase, in order)
  void keyEvent(Key k, bool down, KeySource source = KeySource::Keyboard);
  // Lets go of every key that `source` holds (window lost focus, gamepad unplugged).
  void releaseKeys(KeySource source);
  // Pointer at a screen position in reference-resolution units ((0,0) centre, y up), kept to
  // 1/16 of a unit (far below what a finger or a mouse can point at; a recording stores such
  // positions in a byte or two).
  void pointerDown(int pointer, Vec2 screen);
  void pointerMove(int pointer, Vec2 screen);
  void pointerUp(int pointer, Vec2 screen);
  // Presses straight on an object (automation): its control or collider, wherever it is. The
  // pointer stays on the object while down; its release counts as over the object (a button
  // clicks); then the pointer is lifted (leave). A slider's value is not changed by such a press.
  void pointerDownOn(int pointer, GameObject& target);
  // `phasesAhead` 2: the release waits one input phase more (a click's); 1 or 2.
  void pointerUpOn(int pointer, unsigned phasesAhead = 1);
  // Moves a pointer that is up onto an object (automation's hover): it stays over the object,
  // wherever the object goes, until it moves or leaves.
  void pointerOverOn(int pointer, GameObject& target);
  // The pointer leaves the picture (the mouse out of the window): it is over nothing.
  void pointerLeave(int pointer);

  // --- a device key for a binding (the options board)
  // Until the next key of `d` goes down, the back end hands that key's name to captured()
  // instead of working a game key with it.
  void captureNext(KeyDevice d) { capturing_ = d; }
  void stopCapture() { capturing_.reset(); }
  std::optional<KeyDevice> capturing() const { return capturing_; }
  // The back end's (or the automation's `rawkey`): the key taken for the capture, by its device
  // name; recorded. It is the frame's captured key from the next input phase on, and the capture
  // ends there.
  void captured(KeyDevice d, std::string_view name);
  // The key captured in this frame's input phase, if any.
  const std::optional<std::pair<KeyDevice, std::string>>& capturedKey() const {
    return capturedNow_;
  }

  // The app lost focus or got it back (window, phone's background). Keys the devices held are
  // let go by their back end; this marks the moment for the recording, and a loss is told to the
  // components at once (Component::onFocusLost).
  void focusChanged(bool focused);
  bool focused() const { return focused_; }
  // The gamepad in play was unplugged: to the game a moment away (a level pauses, as consoles
  // do), recorded as focus lost and back.
  void controllerLost() {
    focusChanged(false);
    focusChanged(true);
  }

  // --- automation on free touch ids (the harness's press, release and click)
  // Presses on `target` with the lowest touch id not in use; returns it.
  int pressOn(GameObject& target);
  // Releases the press that pressOn made on `target`; false when there is none.
  bool releaseOn(const GameObject& target);
  // A click: the press in the next input phase, the release in the one after, so that the press,
  // one held call and the release all happen. Returns the touch id used.
  int clickOn(GameObject& target);

  // The input phase of the frame: key edges, then pointer events.
  void beginFrame();

  // --- what the pointers are on (after this frame's input phase)
  // The object a press at this screen point would go to; null over nothing.
  GameObject* objectAt(Vec2 screen) const;
  GameObject* pressedObject(int pointer) const;  // null when up, or pressed on nothing
  GameObject* hoveredObject(int pointer) const;
  bool pointerIsDown(int pointer) const;
  Vec2 screenToWorld(Vec2 screen) const { return cameraCenter + screen * (1.0f / pixelsPerUnit); }
  Vec2 worldToScreen(Vec2 w) const { return (w - cameraCenter) * pixelsPerUnit; }

  void objectDeactivated(GameObject&) override;
  void objectDestroyed(GameObject&) override;

  // Maps a screen position to world units (the camera); set by the level's camera.
  Vec2 cameraCenter{0, 0};
  float pixelsPerUnit = 72;  // reference-resolution units per world unit

 private:
  friend class PointerPhase;
  void pressShortcuts();
  struct Impl;
  void enqueue(PointerOp op, int pointer, Vec2 screen, ObjectId target, unsigned phasesAhead);
  std::unique_ptr<Impl> impl_;
  World& world_;
  bool focused_ = true;
  std::optional<KeyDevice> capturing_;
  std::optional<std::pair<KeyDevice, std::string>> capturedQueued_, capturedNow_;
};

}  // namespace ember
