/*
 * Builds the table that ties moments of the game to drawn effects. Each row pairs a trigger and
 * the cue or component name it watches with a list of names, an effect and, in some rows, a
 * palette. startFeedback hands the finished table to ember::Feedback, so changing a look means
 * changing a row or a palette here.
 */
#include "app/Feedback.h"

#include <string>

#include "core/Cues.h"

namespace emberstone::app {

namespace {

using ember::EffectKind;
using ember::FeedbackRule;
using ember::Palette;
using ember::rgb;
using On = FeedbackRule::On;

// The hurt flash every struck thing starts (hazards, bosses, the ninja): the moment of a counted
// hit, on the struck object.
constexpr const char* kHurtFlash = "Hurtcolor";

// Debris in the colours of each hazard's own art (content/art/sprites.json).
constexpr Palette kWood{{rgb(0x5e3b22), rgb(0x8a5a32), rgb(0xe8e0d0)}};
constexpr Palette kSteel{{rgb(0x6c707b), rgb(0x9aa4ae), rgb(0xe4eaf0)}};
constexpr Palette kRock{{rgb(0x6b5b4a), rgb(0x8c7a66), rgb(0xad9a84)}};
constexpr Palette kFlame{{rgb(0xd8321e), rgb(0xff7a1a), rgb(0xffc43d)}};
// Shares its last two colours with kFlame; only the dark first one differs.
constexpr Palette kEmber{{rgb(0x5b4440), rgb(0xff7a1a), rgb(0xffc43d)}};
constexpr Palette kStoneBoss{{rgb(0x5e4f40), rgb(0xad9a84), rgb(0xffb030)}};
constexpr Palette kWizard{{rgb(0x4a2a7a), rgb(0x6a40a8), rgb(0xfff1a8)}};
constexpr Palette kPortal{{rgb(0x8a6af0), rgb(0xb9a4ff), rgb(0xffffff)}};  // its light

}  // namespace

std::vector<FeedbackRule> feedbackRules() {
  // These ten names all get sparks, and the BrokenAfter rows below split the same ten by material,
  // so a new hazard belongs both here and in one of those rows.
  const std::vector<std::string> hazards = {"arrow",      "block",       "fire",     "fireball",
                                            "kunai",      "meteor",      "shuriken", "stone",
                                            "wizardfire", "wizardmeteor"};
  // Rows that name no palette leave that field to FeedbackRule's own default.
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
