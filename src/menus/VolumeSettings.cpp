#include "menus/VolumeSettings.h"

#include <cmath>

#include "engine/media/Audio.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "menus/SoundSources.h"
#include "progress/StoreKeys.h"

namespace emberstone {

float volumeToDecibels(float volume) {
  return 20.0f * std::log10(volume);
}

namespace {

ember::GameObject* sliderObject(ember::World& w, const ember::ObjectRef& ref,
                                std::string_view who) {
  ember::GameObject* o = ref.get();
  if (o && o->slider) return o;
  w.log().once(std::string(who) + (o ? " has no slider; give that object a \"slider\" part"
                                     : " is not set (or its object is gone); step skipped"));
  return nullptr;
}

// Every frame, also when unchanged: the sound record shows the volume each frame was set to.
void applyVolume(ember::World& w, const ember::ObjectRef& ref, float v, std::string_view who) {
  if (ember::AudioSource* s = audioSourceOf(w, ref, who)) s->setVolume(v);
}

}  // namespace

// --- Audiomanager

void Audiomanager::onStart() {
  ember::World& w = world();
  // The slider clamps to its range; a change raises value-changed (and so SetBGM / SetFX).
  if (auto* o = sliderObject(w, BGM, "Audiomanager.BGM"))
    w.ui().setSliderValue(*o, store::read(w.prefs(), store::kBgmVolume));
  if (auto* o = sliderObject(w, SFX, "Audiomanager.SFX"))
    w.ui().setSliderValue(*o, store::read(w.prefs(), store::kSfxVolume));
}

void Audiomanager::onUpdate() {
  // Read before the sliders are written back: a slider movement reaches these sources one
  // frame later (the mixers get it at once through SetBGM / SetFX).
  ember::World& w = world();
  const float music = store::read(w.prefs(), store::kBgmVolume);
  const float effects = store::read(w.prefs(), store::kSfxVolume);
  applyVolume(w, theme, music, "Audiomanager.theme");
  applyVolume(w, kunai, effects, "Audiomanager.kunai");
  applyVolume(w, shuriken, effects, "Audiomanager.shuriken");
  applyVolume(w, run, effects, "Audiomanager.run");
  applyVolume(w, zovivuzave, effects, "Audiomanager.zovivuzave");
  VolumePrefs();
}

void Audiomanager::VolumePrefs() {
  ember::World& w = world();
  if (auto* o = sliderObject(w, BGM, "Audiomanager.BGM"))
    store::write(w.prefs(), store::kBgmVolume, o->slider->value());
  if (auto* o = sliderObject(w, SFX, "Audiomanager.SFX"))
    store::write(w.prefs(), store::kSfxVolume, o->slider->value());
  w.prefs().save();  // a save with nothing changed writes nothing
}

// --- settingsound

void settingsound::onCreate() {
  // Before any slider can raise value-changed (Audiomanager does so before its first frame).
  if (!audiomixer.empty())
    world().audio().bindGroup(audiomixer, std::string(kMusicParameter));
  else
    world().log().once("settingsound.audiomixer is not set: no mixer group follows \"VolumeBGM\"");
  if (!soundfxMixer.empty())
    world().audio().bindGroup(soundfxMixer, std::string(kEffectsParameter));
  else
    world().log().once("settingsound.soundfxMixer is not set: no mixer group follows \"VolumeFX\"");
}

void settingsound::SetBGM(float volumeBGM) {
  world().audio().setMixerParameter(kMusicParameter, volumeToDecibels(volumeBGM));
}

void settingsound::SetFX(float volumeFX) {
  world().audio().setMixerParameter(kEffectsParameter, volumeToDecibels(volumeFX));
}

}  // namespace emberstone

using emberstone::Audiomanager;
using emberstone::settingsound;

EMBER_COMPONENT(Audiomanager, t) {
  t.field("theme", &Audiomanager::theme)
      .field("kunai", &Audiomanager::kunai)
      .field("shuriken", &Audiomanager::shuriken)
      .field("run", &Audiomanager::run)
      .field("zovivuzave", &Audiomanager::zovivuzave)
      .field("BGM", &Audiomanager::BGM)
      .field("SFX", &Audiomanager::SFX)
      .op("VolumePrefs", &Audiomanager::VolumePrefs);
}
EMBER_COMPONENT(settingsound, t) {
  t.field("audiomixer", &settingsound::audiomixer)
      .field("soundfxMixer", &settingsound::soundfxMixer)
      .op("SetBGM", &settingsound::SetBGM)
      .op("SetFX", &settingsound::SetFX);
}
