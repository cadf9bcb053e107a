#include "app/Feedback.h"

#include <string>

#include "core/Cues.h"

namespace emberstone::app {

namespace {

using ember::EffectKind;
using ember::FeedbackRule;
using ember::Palette;
using On = FeedbackRule::On;

constexpr ember::Rgba hex(uint32_t rgb) {
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
          static_cast<uint8_t>(rgb), 255};
}

// The hurt flash every struck thing starts (hazards, bosses, the ninja): the moment of a counted
// hit, on the struck object.
constexpr const char* kHurtFlash = "Hurtcolor";

// Debris in the colours of each hazard's own art (content/art/sprites.json).
constexpr Palette kWood{{hex(0x5e3b22), hex(0x8a5a32), hex(0xe8e0d0)}};
constexpr Palette kSteel{{hex(0x6c707b), hex(0x9aa4ae), hex(0xe4eaf0)}};
constexpr Palette kRock{{hex(0x6b5b4a), hex(0x8c7a66), hex(0xad9a84)}};
constexpr Palette kFlame{{hex(0xd8321e), hex(0xff7a1a), hex(0xffc43d)}};
constexpr Palette kEmber{{hex(0x5b4440), hex(0xff7a1a), hex(0xffc43d)}};
constexpr Palette kStoneBoss{{hex(0x5e4f40), hex(0xad9a84), hex(0xffb030)}};
constexpr Palette kWizard{{hex(0x4a2a7a), hex(0x6a40a8), hex(0xfff1a8)}};
constexpr Palette kPortal{{hex(0x8a6af0), hex(0xb9a4ff), hex(0xffffff)}};  // its light

}  // namespace

std::vector<FeedbackRule> feedbackRules() {
  const std::vector<std::string> hazards = {"arrow",    "block", "fire",       "fireball",
                                            "kunai",    "meteor", "shuriken",  "stone",
                                            "wizardfire", "wizardmeteor"};
  return {
      {On::Started, kHurtFlash, hazards, EffectKind::Sparks},
      {On::BrokenAfter, kHurtFlash, {"arrow"}, EffectKind::Debris, kWood},
      {On::BrokenAfter, kHurtFlash, {"block", "kunai", "shuriken"}, EffectKind::Debris, kSteel},
      {On::BrokenAfter, kHurtFlash, {"stone"}, EffectKind::Debris, kRock},
      {On::BrokenAfter, kHurtFlash, {"fire", "fireball", "wizardfire"}, EffectKind::Debris, kFlame},
      {On::BrokenAfter, kHurtFlash, {"meteor", "wizardmeteor"}, EffectKind::Debris, kEmber},
      {On::Started, kHurtFlash, {"StoneBossHealth"}, EffectKind::Burst, kStoneBoss},
      {On::Started, kHurtFlash, {"bosswizardhealth"}, EffectKind::Burst, kWizard},
      {On::Started, kHurtFlash, {"Damage"}, EffectKind::Hurt},
      {On::DestroyedWithCue, std::string(cues::kCoin), {"coin", "coinfinal"}, EffectKind::Pop},
      {On::CuePlayed, std::string(cues::kPortal), {}, EffectKind::Portal, kPortal},
  };
}

}  // namespace emberstone::app
