/*
 * Polls the shared rewarded video each frame and switches the bound control on or off to match its
 * load state.
 */
#include "ads/RewardVideoOffer.h"

#include "engine/ads/Ads.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "progress/Switch.h"

namespace emberstone {

void RewardVideoOffer::onUpdate() {
  ember::GameObject* b = button.get();
  // Hiding its own object would stop these updates, and nothing here could show the control again.
  if (b == &gameObject())
    return world().log().once("RewardVideoOffer: put it above its control, not on it");
  setActive(world(), button, world().ads().rewardedVideo().isLoaded(), "RewardVideoOffer.button");
}

}  // namespace emberstone

using emberstone::RewardVideoOffer;

EMBER_COMPONENT(RewardVideoOffer, t) {
  t.field("button", &RewardVideoOffer::button);
}
