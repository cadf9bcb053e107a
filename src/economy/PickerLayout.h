// A choice board of the shop sized to what it holds: the entries that are shown (the ninja and
// weapons bought so far) stand in one centred row, the board's panel is as wide as they need
// (and no narrower than its title), and its close button keeps to the panel's top-right
// corner, clear of the title. Laid out again whenever the number of shown entries changes.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class PickerLayout : public ember::Component {
 public:
  ember::ObjectRef panel;                 // the board's picture, sized here (a rect)
  std::vector<ember::ObjectRef> entries;  // in order; the inactive ones take no room
  ember::ObjectRef close;                 // kept at the panel's top-right corner
  float entryWidth = 150;                 // screen units
  float gap = 30;                         // between neighbouring entries
  float margin = 60;                      // from the outer entries to the panel's edges
  float minWidth = 660;                   // the title's room, with the close button beside it
  float closeInset = 14;                  // the close button's centre inside the panel's edge

  void onUpdate() override;

 private:
  int shown_ = -1;  // entries shown at the last layout
};

}  // namespace emberstone
