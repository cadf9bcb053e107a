/*
 * Ties each audio component's fields to the music or the effects setting through one constant
 * table per component. The table is used twice: to register the fields with the type registry, and
 * in onStart to give each source it finds the stored volume. Every onStart hands its table and a
 * time-scale rule to applyStoredVolumes, which does the work once and keeps nothing afterwards.
 */
#include "menus/SceneAudio.h"

#include <string>
#include <string_view>

#include "core/TimeScale.h"
#include "engine/media/Audio.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Prefs.h"
#include "menus/SoundSources.h"
#include "progress/StoreKeys.h"

namespace emberstone {

namespace {

enum class Volume { Music, Effects };
constexpr Volume M = Volume::Music;
constexpr Volume E = Volume::Effects;

// One field: its scene-data name, the member, and the setting it follows.
template <class T>
struct Slot {
  // Serves both as the field's key in scene data and as the end of its name in the log, so
  // renaming it cuts off scene data that uses the old key.
  const char* name;
  // A pointer to member, not to an object: the same constant table serves every instance, and the
  // field is picked from the instance at hand with `c.*(s.source)`.
  ember::ObjectRef T::*source;
  Volume volume;
};

enum class When { OnlyWhileRunning, Always };

// The length N is deduced from the array, so a row added to a table is applied here and registered
// by registerSlots without further edits.
template <class T, size_t N>
void applyStoredVolumes(T& c, const Slot<T> (&slots)[N], When when) {
  ember::World& w = c.world();
  // Leaves before anything is looked up, so no volume changes and no missing reference is logged.
  // There is no second try when time starts to run later, since only the onStart methods call
  // this.
  if (when == When::OnlyWhileRunning && !timeRunning(w)) return;
  const float music = store::read(w.prefs(), store::kBgmVolume);
  const float effects = store::read(w.prefs(), store::kSfxVolume);
  // A reference without a source is logged under its component and field name and skipped; the
  // remaining slots still get their volume.
  for (const Slot<T>& s : slots)
    if (ember::AudioSource* a = audioSourceOf(w, c.*(s.source), c.type().name + "." + s.name))
      a->setVolume(s.volume == Volume::Music ? music : effects);
}

template <class T, size_t N>
void registerSlots(ember::TypeBuilder<T>& t, const Slot<T> (&slots)[N]) {
  // Fields are registered in row order, so reordering a table reorders the component's fields.
  for (const Slot<T>& s : slots) t.field(s.name, s.source);
}

// The boss warnings and the victory tunes follow the music volume, like the themes.
using EL = audioearthlevel;
// The string and the member of a row are paired by hand: a mismatch still compiles, but scene data
// would then fill the wrong field. A member without a row is neither registered nor given a
// volume.
constexpr Slot<EL> kEarthLevel[] = {
    {"jump", &EL::jump, E},
    {"ready", &EL::ready, E},
    {"arrow", &EL::arrow, E},
    {"shuriken", &EL::shuriken, E},
    {"kunai", &EL::kunai, E},
    {"enterportal", &EL::enterportal, E},
    {"button", &EL::button, E},
    {"worldtheme", &EL::worldtheme, M},
    {"nextstagevictory", &EL::nextstagevictory, M},
    {"run", &EL::run, E},
    {"hit", &EL::hit, E},
    {"run2", &EL::run2, E},
    {"hit2", &EL::hit2, E},
    {"attack", &EL::attack, E},
    {"portal", &EL::portal, E},
    {"gameover", &EL::gameover, E},
    {"nextstage", &EL::nextstage, E},
    {"coin", &EL::coin, E},
    {"explosion", &EL::explosion, E},
};

using FL = audiofirelevel;
// Has the same rows as the earth table, except that fire, fireball, firestone and meteor stand in
// place of arrow, shuriken and kunai.
constexpr Slot<FL> kFireLevel[] = {
    {"jump", &FL::jump, E},
    {"ready", &FL::ready, E},
    {"fire", &FL::fire, E},
    {"fireball", &FL::fireball, E},
    {"firestone", &FL::firestone, E},
    {"meteor", &FL::meteor, E},
    {"enterportal", &FL::enterportal, E},
    {"button", &FL::button, E},
    {"worldtheme", &FL::worldtheme, M},
    {"nextstagevictory", &FL::nextstagevictory, M},
    {"run", &FL::run, E},
    {"hit", &FL::hit, E},
    {"run2", &FL::run2, E},
    {"hit2", &FL::hit2, E},
    {"attack", &FL::attack, E},
    {"portal", &FL::portal, E},
    {"gameover", &FL::gameover, E},
    {"nextstage", &FL::nextstage, E},
    {"coin", &FL::coin, E},
    {"explosion", &FL::explosion, E},
};

using EB = audioearthboss;
constexpr Slot<EB> kEarthBoss[] = {
    {"attacksound", &EB::attacksound, E},
    {"bossstonehurt", &EB::bossstonehurt, E},
    {"rocktrow", &EB::rocktrow, E},
    {"warning", &EB::warning, M},
};

using FB = Audiofireboss;
constexpr Slot<FB> kFireBoss[] = {
    {"attack", &FB::attack, E},   {"attack1", &FB::attack1, E},   {"attack2", &FB::attack2, E},
    {"attack3", &FB::attack3, E}, {"bosshurt", &FB::bosshurt, E}, {"warning", &FB::warning, M},
};

using PE = audioportalearth;
constexpr Slot<PE> kPortalEarth[] = {
    {"buttonsound", &PE::buttonsound, E},
    {"backsound", &PE::backsound, E},
    {"naturetheme", &PE::naturetheme, M},
};

using AW = audioworld;
// With music stored as 0.3 and effects as 0.8, worldtheme is set to 0.3 and the other four sources
// to 0.8.
constexpr Slot<AW> kWorld[] = {
    {"run", &AW::run, E},
    {"backsound", &AW::backsound, E},
    {"portalenter", &AW::portalenter, E},
    {"worldtheme", &AW::worldtheme, M},
    {"coin", &AW::coin, E},
};

}  // namespace

void audioearthlevel::onStart() {
  applyStoredVolumes(*this, kEarthLevel, When::OnlyWhileRunning);
}
void audiofirelevel::onStart() {
  applyStoredVolumes(*this, kFireLevel, When::OnlyWhileRunning);
}
void audioearthboss::onStart() {
  applyStoredVolumes(*this, kEarthBoss, When::OnlyWhileRunning);
}
void Audiofireboss::onStart() {
  applyStoredVolumes(*this, kFireBoss, When::OnlyWhileRunning);
}
// Applied even at time scale 0, where the level and boss components above return early.
void audioportalearth::onStart() {
  applyStoredVolumes(*this, kPortalEarth, When::Always);
}
void audioworld::onStart() {
  applyStoredVolumes(*this, kWorld, When::Always);
}

}  // namespace emberstone

using emberstone::audioearthboss;
using emberstone::audioearthlevel;
using emberstone::Audiofireboss;
using emberstone::audiofirelevel;
using emberstone::audioportalearth;
using emberstone::audioworld;

EMBER_COMPONENT(audioearthlevel, t) {
  emberstone::registerSlots(t, emberstone::kEarthLevel);
}
EMBER_COMPONENT(audiofirelevel, t) {
  emberstone::registerSlots(t, emberstone::kFireLevel);
}
EMBER_COMPONENT(audioearthboss, t) {
  emberstone::registerSlots(t, emberstone::kEarthBoss);
}
EMBER_COMPONENT(Audiofireboss, t) {
  emberstone::registerSlots(t, emberstone::kFireBoss);
}
EMBER_COMPONENT(audioportalearth, t) {
  emberstone::registerSlots(t, emberstone::kPortalEarth);
}
EMBER_COMPONENT(audioworld, t) {
  emberstone::registerSlots(t, emberstone::kWorld);
}
