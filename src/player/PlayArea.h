// Keeps the ninja's box inside the play area, which is inside the picture of every screen shape
// (x -8.85..8.85, y up to 4.95: the reference picture less a hair). The level's walls and ceiling
// hold the ninja as solids, but the controllers move its transform directly, 0.1 unit a frame
// for each input that walks it (a key, a held control, every finger on a push button), and the
// physics pushes a body back out of a wall only over its next steps: a key and two fingers sink
// the ninja half a unit into a wall for a few frames. This component, after the controllers on
// the ninja's object, puts the box back at the wall's face in the same frame, and stops a rise
// at the ceiling. Inside the area it does nothing.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

class PlayArea : public ember::Component {
 public:
  float halfWidth = 8.85f;  // the box stays within -halfWidth..halfWidth, world units
  float top = 4.95f;        // and below this height

  void onUpdate() override;
  static void describe(ember::TypeBuilder<PlayArea>& t);
};

}  // namespace emberstone
