// The two volume settings, music and sound effects: floats within their sliders' bounds (1 is
// full volume), kept in the store under "BgmVolume" and "SfxVolume".
//
// `Audiomanager` (on the main menu's options board) puts the stored values on the sliders
// before its first frame, then every frame sets its own sources to the stored values and writes
// the sliders back to the store. `settingsound` turns a slider value into decibels on the exposed
// mixer parameters "VolumeBGM" and "VolumeFX" (scene data binds each slider's value-changed
// event to `SetBGM` or `SetFX`).
//
// A setting must be heard once, so scene data routes each source one way: a source that an
// audio component sets from the store (these two and SceneAudio.h) is in no mixer group, and
// every other source is in its setting's group ("Music" or "SFX"), whose gain the sliders set.
// At full volume in scene data, a source comes out at its setting either way, in every scene.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class Audiomanager : public ember::Component {
 public:
  ember::ObjectRef theme;                             // audio source: menu music (music volume)
  ember::ObjectRef kunai, shuriken, run, zovivuzave;  // audio sources (effects volume)
  ember::ObjectRef BGM;                               // slider: music volume
  ember::ObjectRef SFX;                               // slider: effects volume

  void onStart() override;
  void onUpdate() override;
  // Writes both slider values to the store and saves it.
  void VolumePrefs();
};

class settingsound : public ember::Component {
 public:
  // Mixers are named by their group ("Music", "SFX"): the group whose gain follows the
  // exposed parameter. Audio sources join a group in scene data.
  std::string audiomixer;    // its parameter "VolumeBGM"
  std::string soundfxMixer;  // its parameter "VolumeFX"

  void onCreate() override;
  void SetBGM(float volumeBGM);
  void SetFX(float volumeFX);

  static constexpr std::string_view kMusicParameter = "VolumeBGM";
  static constexpr std::string_view kEffectsParameter = "VolumeFX";
};

// 20 x log10(volume) in single precision: 1 -> 0 dB, 0.1 -> -20 dB, 0 -> minus infinity.
float volumeToDecibels(float volume);

}  // namespace emberstone
