/*
 * Rebinds actions from a menu. Listen notes the action and device and starts a capture, onUpdate
 * watches for the captured key, and take tries to bind it and reports the outcome. waiting_ is the
 * action being asked for, null when idle, and device_ has meaning only while it is set. Each
 * update ends with refresh, which rereads the store, so the labels need no notice of a change.
 */
#include "menus/KeyBindingsPanel.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Ui.h"

namespace emberstone {

namespace {
void setText(const ember::ObjectRef& ref, const std::string& text) {
  // A missing object or label is skipped without a log, and equal text is not written again, since
  // refresh comes through here every frame.
  if (ember::GameObject* o = ref.get(); o && o->label && o->label->text != text)
    o->label->text = text;
}

const char* deviceWord(ember::KeyDevice d) {
  return d == ember::KeyDevice::Keyboard ? "key" : "button";
}
}  // namespace

void KeyBindingsPanel::say(const std::string& text) {
  setText(message, text);
}

void KeyBindingsPanel::Listen(std::string what) {
  const size_t space = what.find(' ');
  ember::KeyDevice d;
  const ember::BindableKey* b = ember::findBindable(what.substr(0, space));
  // Without a space, space + 1 wraps to 0 and the whole text would be read as a device, so the
  // npos test has to come before parseKeyDevice.
  if (!b || space == std::string::npos || !ember::parseKeyDevice(what.substr(space + 1), d)) {
    world().log().once("KeyBindingsPanel.Listen takes \"ACTION keyboard|gamepad\", not \"" + what +
                       "\"");
    return;
  }
  waiting_ = b;
  device_ = d;
  world().input().captureNext(d);
  say(std::string("Press a ") + (d == ember::KeyDevice::Keyboard ? "key" : "gamepad button") +
      " for " + b->label);
}

void KeyBindingsPanel::ResetToDefaults() {
  // Dropping the capture and waiting_ together keeps a pending request from binding a key over the
  // restored defaults.
  world().input().stopCapture();
  waiting_ = nullptr;
  ember::resetBindings(world().prefs());
  say("Keys and buttons are back to their defaults");
}

void KeyBindingsPanel::take(ember::KeyDevice d, const std::string& name) {
  const ember::BindableKey* b = waiting_;
  // Cleared before the outcome is known, so a refused key ends the request too and Listen must be
  // called again.
  waiting_ = nullptr;
  const std::string shown = ember::displayName(d, name);
  const ember::BindableKey* holder = nullptr;
  switch (ember::bind(world().prefs(), d, *b, name, &holder)) {
    case ember::BindOutcome::Bound:
    case ember::BindOutcome::Unchanged:
      say(std::string(b->label) + ": " + shown);
      break;
    case ember::BindOutcome::Taken:
      say(shown + " is already " + holder->label + ": not changed");
      break;
    case ember::BindOutcome::Reserved:
      say(shown + " stays as it is: choose another " + deviceWord(d));
      break;
    case ember::BindOutcome::Unknown:
      say(std::string("That ") + deviceWord(d) + " cannot be used: choose another");
      break;
  }
}

void KeyBindingsPanel::refresh() {
  const ember::Prefs& store = world().prefs();
  for (size_t i = 0; i < ember::kBindableKeys.size(); ++i) {
    const ember::BindableKey& b = ember::kBindableKeys[i];
    for (ember::KeyDevice d : {ember::KeyDevice::Keyboard, ember::KeyDevice::Gamepad}) {
      const auto& labels = d == ember::KeyDevice::Keyboard ? keyboardLabels : gamepadLabels;
      // Labels pair with kBindableKeys by position; a shorter list leaves the remaining actions
      // without a label.
      if (i >= labels.size()) continue;
      const bool asking = waiting_ == &b && device_ == d;
      setText(labels[i], asking ? "..." : ember::boundText(store, d, b));
    }
  }
}

void KeyBindingsPanel::onUpdate() {
  ember::Input& in = world().input();
  if (waiting_) {
    // The captured key is looked at before the capture state, so a key that has arrived is taken
    // even if capturing has ended.
    if (const auto& got = in.capturedKey(); got && got->first == device_)
      take(got->first, got->second);
    else if (in.capturing() != device_)
      waiting_ = nullptr;  // stopped elsewhere (another page, the board closed)
  }
  refresh();
}

EMBER_COMPONENT(KeyBindingsPanel, t) {
  t.field("keyboardLabels", &KeyBindingsPanel::keyboardLabels)
      .field("gamepadLabels", &KeyBindingsPanel::gamepadLabels)
      .field("message", &KeyBindingsPanel::message)
      .op("Listen", &KeyBindingsPanel::Listen)
      .op("ResetToDefaults", &KeyBindingsPanel::ResetToDefaults);
}

}  // namespace emberstone
