// Where the level-select buttons stand: in rows under their container, left to right and top
// to bottom in list order, so that 29 buttons do not sit on top of each other. A cell is the
// first button's box plus a gap; as many columns fit as the container's box is wide (one row
// when it has no box). The rows start at the top of the container's box, centred across it.
#pragma once

#include "engine/scene/GameObject.h"

namespace emberstone {

inline constexpr float kButtonGap = 20;  // canvas units between neighbouring buttons

// Sets the local position (x, y) of every child of `container`; depth is kept.
void arrangeInGrid(ember::GameObject& container, float gap = kButtonGap);

}  // namespace emberstone
