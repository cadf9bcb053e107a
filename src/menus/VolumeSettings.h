// The two volume settings, music and sound effects: floats within their sliders' bounds (1 is
// full volume), kept in the store under "BgmVolume" and "SfxVolume".
//
// A setting reaches the sound once, as the gain of its mixer group: the "Music" group follows the
// exposed parameter "VolumeBGM" (20 x log10 of the music setting), "SFX" follows "VolumeFX". A
// source keeps its own volume from scene data (its level in the mix) and sounds at that times its
// group's gain, so one setting sounds the same in every scene. (Writing the setting into the
// sources as well, as the menu once did, applied it twice: 0.5 came out at 0.25 in the menu.)
//
// `Audiomanager` (on the main menu's options board) puts the stored values on the sliders before
// its first frame and then writes the sliders back to the store every frame. `settingsound`
// turns a slider value into decibels on its mixer at once (scene data binds each slider's
// value-changed event to `SetBGM` or `SetFX`). Every scene's audio component (SceneAudio.h) sets
// both mixers from the store when the scene starts.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ember {
class World;
}

namespace emberstone {

class Audiomanager : public ember::Component {
 public:
  ember::ObjectRef theme;                             // audio source: menu music (music volume)
  ember::ObjectRef kunai, shuriken, run, zovivuzave;  // audio sources (effects volume)
  ember::ObjectRef BGM;                               // slider: music volume
  ember::ObjectRef SFX;                               // slider: effects volume

  // Puts its sources in their settings' groups, the mixers and the sliders at the stored values.
  void onStart() override;
  void onUpdate() override { VolumePrefs(); }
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
  // The mixers at the stored settings from the scene's first frame (the splash carries one, so
  // that the menu's music starts at the player's volume).
  void onStart() override;
  void SetBGM(float volumeBGM);
  void SetFX(float volumeFX);

  static constexpr std::string_view kMusicParameter = "VolumeBGM";
  static constexpr std::string_view kEffectsParameter = "VolumeFX";
};

// 20 x log10(volume) in single precision: 1 -> 0 dB, 0.1 -> -20 dB, 0 -> minus infinity.
float volumeToDecibels(float volume);

// The mixer groups of the two settings: music sources are in "Music", effects in "SFX".
inline constexpr std::string_view kMusicGroup = "Music";
inline constexpr std::string_view kEffectsGroup = "SFX";

// Binds the two groups to their parameters and sets both from the stored settings.
void applyStoredVolumes(ember::World& w);

}  // namespace emberstone
