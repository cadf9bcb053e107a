// The press-animated button that every menu and in-level button shares: it keeps its object's
// local scale from before its first frame as its base scale (`x`, `y`), shrinks or enlarges on
// press, restores on release, and may load a scene after a wait of scaled time.
//
// Every scale it sets has a depth component of 0.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

class PressAnimatedButton : public ember::Component {
 public:
  float x = 0;  // base scale, horizontal (read before the first frame)
  float y = 0;  // base scale, vertical

  void onStart() override { storeBaseScale(); }

 protected:
  // The press divides the base scale by this; an enlarge press doubles the shrunk scale.
  static constexpr float kPressShrink = 1.1f;

  // Keeps the local scale as the base scale, once: at the first scale change or before the
  // first frame, whichever comes first (a hover can reach a button that appeared this frame
  // before its first frame does, and must not become its base scale).
  void storeBaseScale();
  void shrink();                      // (x / 1.1, y / 1.1, 0)
  void enlarge();                     // (2x / 1.1, 2y / 1.1, 0)
  void restore();                     // (x, y, 0)
  void setScale(float sx, float sy);  // an absolute scale, depth 0

  // Switches a referenced object; an unset or vanished reference is logged once and skipped.
  void show(const ember::ObjectRef& ref, std::string_view field);
  void hide(const ember::ObjectRef& ref, std::string_view field);

  // Plays the sound cue of that exact name (a missing cue is logged once and skipped).
  void playCue(std::string_view cue);

  // Sets the time scale to 1 and starts the sequence `name` that waits `seconds` of scaled time
  // and then loads `scene` (an unknown name is logged by the scene loader, nothing loads).
  void startSceneLoad(std::string_view name, double seconds, std::string scene);

 private:
  ember::Task loadAfter(double seconds, std::string scene);
  bool baseStored_ = false;
  void setActive(const ember::ObjectRef& ref, bool on, std::string_view field);
};

// Registers `x` and `y` after a button's own fields.
template <class T>
ember::TypeBuilder<T>& baseScaleFields(ember::TypeBuilder<T>& t) {
  return t.template field<float>("x", &T::x).template field<float>("y", &T::y);
}

}  // namespace emberstone
