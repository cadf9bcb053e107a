#include "engine/headless/HeadlessApp.h"

#include "engine/World.h"

namespace ember::headless {

long run(World& world, const std::function<bool(World&)>& perFrame) {
  long n = 0;
  while (perFrame(world)) {
    world.frame();
    ++n;
  }
  return n;
}

}  // namespace ember::headless
