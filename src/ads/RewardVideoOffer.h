// The "watch a video, +1 coin" control: shown only while the rewarded video is loaded, so it is
// never offered when pressing it would do nothing. Sits on an object above the control (it keeps
// running while the control is hidden); scene data binds the control's click to
// AdsManager.DisplayRewardVideo, whose closed video grants the coin.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class RewardVideoOffer : public ember::Component {
 public:
  ember::ObjectRef button;  // the control, shown while a video is loaded

  void onUpdate() override;
};

}  // namespace emberstone
