// Components that move or count every frame act only while the time scale is exactly 1: any
// other value (a pause at 0, a slow-motion) freezes them.
#pragma once

#include "engine/scene/World.h"

namespace emberstone {

inline bool timeRunning(const ember::World& w) {
  return w.timeScale() == 1.0f;
}

}  // namespace emberstone
