// Sound cues: scene objects with an audio source, found by their exact name. A missing cue is
// reported once in the log and the sound is skipped, never a crash.
#pragma once

#include <string_view>

#include "engine/media/Audio.h"
#include "engine/scene/World.h"

namespace emberstone::cues {

// Names the cues and drives their audio sources. Each helper hands the world and a cue name to the
// engine's lookup on every call and acts on the source it gets back, so callers keep no pointer to
// a source and this header holds no state of its own.
inline constexpr std::string_view kJump = "jump sound";
inline constexpr std::string_view kRun = "run sound";
inline constexpr std::string_view kHit = "hit sound";
inline constexpr std::string_view kAttack = "attack sound";
inline constexpr std::string_view kExplosion = "explosion sound";
inline constexpr std::string_view kArrow = "arrow sound";
inline constexpr std::string_view kFire = "fire sound";
inline constexpr std::string_view kFireball = "fireball sound";
inline constexpr std::string_view kKunai = "kunai sound";
inline constexpr std::string_view kShuriken = "shuriken sound";
inline constexpr std::string_view kMeteor = "meteor sound";
inline constexpr std::string_view kFirestone = "firestone sound";
// Not every cue ends in "sound". The lookup matches the text exactly, so a value changes only
// together with the name of its scene object.
inline constexpr std::string_view kRockThrow = "rocktrow";
inline constexpr std::string_view kBossStoneHurt = "BossStoneHurt";
inline constexpr std::string_view kWarning = "warning sound";
inline constexpr std::string_view kBossWizard1 = "bosswizard1";
inline constexpr std::string_view kBossWizard2 = "bosswizard2";
inline constexpr std::string_view kBossWizard3 = "bosswizard3";
inline constexpr std::string_view kBossWizardHurt = "bosswizardhurt";
inline constexpr std::string_view kEnterPortal = "enterportal sound";
inline constexpr std::string_view kPortal = "portal sound";
inline constexpr std::string_view kReady = "ready sound";
// The coin components repeat this text as a literal in their registration, so change both
// together.
inline constexpr std::string_view kCoin = "coin sound";
inline constexpr std::string_view kCash = "cash sound";
inline constexpr std::string_view kButton = "button sound";
inline constexpr std::string_view kButtonBack = "buttonback";
// A different object from "enterportal sound" and "portal sound": the three names are not
// interchangeable.
inline constexpr std::string_view kPortalEnter = "PortalEnter sound";

// A null from the lookup means no source, and the call then does nothing.
inline void play(ember::World& w, std::string_view cue) {
  if (auto* s = ember::soundCue(w, cue)) s->play();
}
inline void stop(ember::World& w, std::string_view cue) {
  if (auto* s = ember::soundCue(w, cue)) s->stop();
}
inline void pause(ember::World& w, std::string_view cue) {
  if (auto* s = ember::soundCue(w, cue)) s->pause();
}
// Looks the cue up afresh, so pass the same world and name that were given to pause().
inline void resume(ember::World& w, std::string_view cue) {
  if (auto* s = ember::soundCue(w, cue)) s->resume();
}

}  // namespace emberstone::cues
