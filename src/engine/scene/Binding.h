// A call bound in scene data: an operation by name on a component of the target object, with an
// optional fixed argument. Buttons and sliders hold them (Ui.h); the scene's part reader builds
// and checks them (PartReader::bindings).
#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/scene/Ref.h"

namespace ember {

// An empty `component` means every component that has the operation.
struct Binding {
  ObjectRef target;
  std::string component;
  std::string operation;
  Value argument;  // monostate: none (sliders pass their value when this is empty)
};

}  // namespace ember
