// The options board's keys and gamepad page: which key and which gamepad button works move
// left, move right, jump, fire and pause, each shown on its button; a press on one waits for the
// next key (or button) and binds it, unless another of the five already has it or the game keeps
// it (a message says which), and "Reset to defaults" puts every binding back. The bindings
// themselves and their store keys: KeyBindings.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/KeyBindings.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class KeyBindingsPanel : public ember::Component {
 public:
  // The binding buttons' labels, in the order move left, move right, jump, fire, pause.
  std::vector<ember::ObjectRef> keyboardLabels;
  std::vector<ember::ObjectRef> gamepadLabels;
  ember::ObjectRef message;  // what happened, or what to do

  void onUpdate() override;
  // "jump keyboard", "pause gamepad": waits for that device's next key for that binding.
  void Listen(std::string what);
  void ResetToDefaults();

 private:
  void say(const std::string& text);
  void take(ember::KeyDevice d, const std::string& name);
  void refresh();
  const ember::BindableKey* waiting_ = nullptr;
  ember::KeyDevice device_ = ember::KeyDevice::Keyboard;
};

}  // namespace emberstone
