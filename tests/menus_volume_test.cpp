// Volume settings: the sliders, the store, the mixers in decibels, and the per-scene audio
// components. The fixture routes its sources as the game's scenes do: the options component's
// own in no mixer group (it sets them to the settings), "Jingle" and "Click" in the groups.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "engine/media/Audio.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "fixtures/menus/MenusHarness.h"
#include "menus/VolumeSettings.h"
#include "progress/StoreKeys.h"

using menus_test::Harness;
using namespace emberstone;

namespace {

const char* const kEffects[] = {"Kunai", "Shuriken", "Run", "Zovivuzave"};

struct Options : Harness {
  Options() : Harness("Main", "volume.json") {}
  float volume(std::string_view cue) { return at(cue).audio->volume; }
  // What a source is heard at: its own volume times its mixer group's gain.
  float heard(std::string_view cue) { return w.audio().effectiveVolume(*at(cue).audio); }
  float stored(const store::Key<float>& k) { return store::read(w.prefs(), k); }
  void slide(std::string_view slider, float v) { w.ui().setSliderValue(at(slider), v); }
  // The volume of the latest "volume" action the sound record holds for `cue` (-1: none).
  float recorded(std::string_view cue) {
    float v = -1;
    for (const ember::SoundRecord& r : w.audio().records())
      if (r.cue == cue && r.action == "volume") v = r.volume;
    return v;
  }
};

}  // namespace

TEST(Decibels, TwentyTimesLog10InSinglePrecision) {
  struct Case {
    float volume, db;
  };
  // A factor of ten is 20 dB, so 0.1 gives -20 and 0.01 gives -40, while 0.5 gives 20 x -0.30103 =
  // -6.0206.
  for (Case c : {Case{1, 0}, Case{0.1f, -20}, Case{0.5f, -6.0206f}, Case{0.01f, -40}}) {
    SCOPED_TRACE(c.volume);
    EXPECT_NEAR(volumeToDecibels(c.volume), c.db, 1e-4);
    EXPECT_FLOAT_EQ(volumeToDecibels(c.volume), 20.0f * std::log10(c.volume));
  }
  // log10(0) is minus infinity and the function passes it on without a floor. The mixer has to
  // turn it into silence, which MixerGroupsFollowTheirParameters checks.
  EXPECT_EQ(volumeToDecibels(0), -std::numeric_limits<float>::infinity());
}

TEST(Audiomanager, EmptyStoreStartsAtFullVolume) {
  Options h;
  h.frames(1);
  // Never written: both volumes read as full, so a fresh install is not silent.
  EXPECT_FLOAT_EQ(h.at("MusicSlider").slider->value(), 1.0f);
  EXPECT_FLOAT_EQ(h.at("EffectsSlider").slider->value(), 1.0f);
  EXPECT_FLOAT_EQ(h.volume("Theme"), 1.0f);
  for (const char* c : kEffects) EXPECT_FLOAT_EQ(h.volume(c), 1.0f) << c;
  EXPECT_FLOAT_EQ(h.stored(store::kBgmVolume), 1.0f);
  EXPECT_FLOAT_EQ(h.stored(store::kSfxVolume), 1.0f);
  EXPECT_FLOAT_EQ(h.w.audio().mixerParameter("VolumeBGM"), 0.0f);  // 0 dB
  EXPECT_FLOAT_EQ(h.heard("Jingle"), 1.0f);
}

TEST(Audiomanager, AStoredZeroClampsToTheSliderMinimumAndVolumesFollowAFrameLater) {
  Options h;
  store::write(h.w.prefs(), store::kBgmVolume, 0.0f);
  store::write(h.w.prefs(), store::kSfxVolume, 0.0f);
  h.frames(1);
  EXPECT_FLOAT_EQ(h.at("MusicSlider").slider->value(), 0.05f);
  EXPECT_FLOAT_EQ(h.at("EffectsSlider").slider->value(), 0.05f);
  // First frame: the sources got the stored 0, then the sliders were written back.
  EXPECT_EQ(h.volume("Theme"), 0.0f);
  for (const char* c : kEffects) EXPECT_EQ(h.volume(c), 0.0f) << c;
  EXPECT_FLOAT_EQ(h.stored(store::kBgmVolume), 0.05f);
  EXPECT_FLOAT_EQ(h.stored(store::kSfxVolume), 0.05f);
  // The clamp raised value-changed, so the mixers took the lowest value at once.
  EXPECT_FLOAT_EQ(h.w.audio().mixerParameter("VolumeBGM"), 20 * std::log10(0.05f));
  EXPECT_FLOAT_EQ(h.w.audio().mixerParameter("VolumeFX"), 20 * std::log10(0.05f));
  EXPECT_NEAR(h.heard("Jingle"), 0.05f, 1e-6);
  EXPECT_NEAR(h.heard("Click"), 0.05f, 1e-6);

  h.frames(1);
  EXPECT_FLOAT_EQ(h.volume("Theme"), 0.05f);
  for (const char* c : kEffects) EXPECT_FLOAT_EQ(h.volume(c), 0.05f) << c;
}

TEST(Audiomanager, StoredValuesGoOnTheSlidersBeforeTheFirstFrame) {
  Options h;
  store::write(h.w.prefs(), store::kBgmVolume, 0.4f);
  store::write(h.w.prefs(), store::kSfxVolume, 2.0f);  // beyond the slider: clamped to 1
  h.frames(1);
  EXPECT_FLOAT_EQ(h.at("MusicSlider").slider->value(), 0.4f);
  EXPECT_FLOAT_EQ(h.at("EffectsSlider").slider->value(), 1.0f);
  EXPECT_FLOAT_EQ(h.volume("Theme"), 0.4f);
  for (const char* c : kEffects) EXPECT_FLOAT_EQ(h.volume(c), 1.0f) << c;  // never boosted
  EXPECT_FLOAT_EQ(h.stored(store::kSfxVolume), 1.0f);
  EXPECT_FLOAT_EQ(h.w.audio().mixerParameter("VolumeBGM"), 20 * std::log10(0.4f));
  EXPECT_FLOAT_EQ(h.w.audio().mixerParameter("VolumeFX"), 0.0f);  // the slider did not move
}

// The slider reaches the mixers at once and the options component's sources a frame later; each
// source hears the setting once (the theme at 0.1, not 0.01), in the sound record too.
TEST(Audiomanager, MovingTheMusicSliderSetsTheMixerAtOnceAndTheThemeAFrameLater) {
  Options h;
  store::write(h.w.prefs(), store::kBgmVolume, 0.8f);
  h.frames(2);
  ASSERT_FLOAT_EQ(h.volume("Theme"), 0.8f);

  h.slide("MusicSlider", 0.1f);
  EXPECT_FLOAT_EQ(h.w.audio().mixerParameter("VolumeBGM"), -20.0f);
  EXPECT_FLOAT_EQ(h.w.audio().mixerParameter("VolumeFX"), 0.0f);  // untouched
  EXPECT_NEAR(h.heard("Jingle"), 0.1f, 1e-6);
  h.frames(1);
  EXPECT_FLOAT_EQ(h.volume("Theme"), 0.8f);  // read before the slider was written back
  EXPECT_FLOAT_EQ(h.stored(store::kBgmVolume), 0.1f);
  h.frames(1);
  EXPECT_FLOAT_EQ(h.volume("Theme"), 0.1f);
  EXPECT_FLOAT_EQ(h.heard("Theme"), 0.1f);
  EXPECT_FLOAT_EQ(h.recorded("Theme"), 0.1f);

  // The effects slider drives "VolumeFX" and the four effect sources, not the theme.
  h.slide("EffectsSlider", 0.5f);
  EXPECT_NEAR(h.w.audio().mixerParameter("VolumeFX"), -6.0206f, 1e-4);
  EXPECT_NEAR(h.heard("Click"), 0.5f, 1e-6);
  h.frames(2);
  for (const char* c : kEffects) {
    EXPECT_FLOAT_EQ(h.volume(c), 0.5f) << c;
    EXPECT_FLOAT_EQ(h.heard(c), 0.5f) << c;
  }
  EXPECT_FLOAT_EQ(h.volume("Theme"), 0.1f);
  EXPECT_NEAR(h.heard("Jingle"), 0.1f, 1e-6);
  EXPECT_FLOAT_EQ(h.stored(store::kSfxVolume), 0.5f);
}

TEST(Settingsound, MixerGroupsFollowTheirParameters) {
  Options h;
  h.frames(2);
  ember::Audio& a = h.w.audio();
  // Bound operations take the slider's value through scene data.
  ASSERT_EQ(ember::TypeRegistry::callOnObject(h.at("Settings"), "SetFX", ember::Value{0.0f}), 1);
  EXPECT_EQ(a.mixerParameter("VolumeFX"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(a.effectiveVolume(*h.at("Click").audio), 0.0f);         // silence, not a NaN
  EXPECT_FLOAT_EQ(a.effectiveVolume(*h.at("Jingle").audio), 1.0f);  // the other mixer
  EXPECT_FLOAT_EQ(a.effectiveVolume(*h.at("Kunai").audio), 1.0f);   // in no group
}

// Each per-scene component: which of its sources follow the music volume (M) and which the
// effects volume (E), and whether it acts only at time scale 1.
TEST(SceneAudio, EachSourceGetsItsStoredVolumeBeforeTheFirstFrame) {
  struct Component {
    // Both the registered type name and the name of the parent object in the fixture, as in
    // "audioworld/run". The keys of sources are field names and also name the child objects.
    const char* type;
    bool onlyWhileRunning;
    std::map<std::string, char> sources;
  };
  const Component components[] = {
      {"audioearthlevel",
       true,
       {{"jump", 'E'},
        {"ready", 'E'},
        {"arrow", 'E'},
        {"shuriken", 'E'},
        {"kunai", 'E'},
        {"enterportal", 'E'},
        {"button", 'E'},
        {"worldtheme", 'M'},
        {"nextstagevictory", 'M'},
        {"run", 'E'},
        {"hit", 'E'},
        {"run2", 'E'},
        {"hit2", 'E'},
        {"attack", 'E'},
        {"portal", 'E'},
        {"gameover", 'E'},
        {"nextstage", 'E'},
        {"coin", 'E'},
        {"explosion", 'E'}}},
      {"audiofirelevel", true, {{"jump", 'E'},        {"ready", 'E'},
                                {"fire", 'E'},        {"fireball", 'E'},
                                {"firestone", 'E'},   {"meteor", 'E'},
                                {"enterportal", 'E'}, {"button", 'E'},
                                {"worldtheme", 'M'},  {"nextstagevictory", 'M'},
                                {"run", 'E'},         {"hit", 'E'},
                                {"run2", 'E'},        {"hit2", 'E'},
                                {"attack", 'E'},      {"portal", 'E'},
                                {"gameover", 'E'},    {"nextstage", 'E'},
                                {"coin", 'E'},        {"explosion", 'E'}}},
      {"audioearthboss",
       true,
       {{"attacksound", 'E'}, {"bossstonehurt", 'E'}, {"rocktrow", 'E'}, {"warning", 'M'}}},
      {"Audiofireboss",
       true,
       {{"attack", 'E'},
        {"attack1", 'E'},
        {"attack2", 'E'},
        {"attack3", 'E'},
        {"bosshurt", 'E'},
        {"warning", 'M'}}},
      {"audioportalearth", false, {{"buttonsound", 'E'}, {"backsound", 'E'}, {"naturetheme", 'M'}}},
      {"audioworld",
       false,
       {{"run", 'E'},
        {"backsound", 'E'},
        {"portalenter", 'E'},
        {"worldtheme", 'M'},
        {"coin", 'E'}}},
  };
  // Three different values, so that each result shows whether a source took the music volume, took
  // the effects volume or was left alone. The 0.5 is what the sources carry when the scene is
  // loaded.
  const float music = 0.3f, effects = 0.7f, asLoaded = 0.5f;
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    // A new scene for each time scale, because the components act once per load. Store and time
    // scale are set before the first frame, when that happens.
    Harness h("Level4", "scene_audio.json");
    store::write(h.w.prefs(), store::kBgmVolume, music);
    store::write(h.w.prefs(), store::kSfxVolume, effects);
    h.w.setTimeScale(timeScale);
    h.frames(1);
    for (const Component& c : components) {
      SCOPED_TRACE(c.type);
      const ember::TypeInfo* t = ember::TypeRegistry::global().find(c.type);
      ASSERT_NE(t, nullptr);
      // Equal counts plus the lookup of each name below make the two sets the same: a field
      // missing from the table fails the lookup, and one missing from the type fails the count.
      ASSERT_EQ(t->fields.size(), c.sources.size());  // exactly these fields, all sources
      for (const auto& f : t->fields) {
        ASSERT_TRUE(c.sources.count(f.name)) << f.name;
        // With time scale 0, audioearthlevel/jump keeps 0.5, while audioworld/run still gets 0.7.
        // With time scale 1 both get 0.7.
        const float want = c.onlyWhileRunning && timeScale != 1
                               ? asLoaded
                               : (c.sources.at(f.name) == 'M' ? music : effects);
        EXPECT_FLOAT_EQ(h.at(std::string(c.type) + "/" + f.name).audio->volume, want) << f.name;
      }
    }
    // Once per scene load: a later change of the stored values reaches nothing.
    store::write(h.w.prefs(), store::kSfxVolume, 0.9f);
    h.frames(2);
    // audioworld is checked since it acts at both time scales, so 0.7 is right in either pass and
    // the later 0.9 would stand out.
    EXPECT_FLOAT_EQ(h.at("audioworld/run").audio->volume, effects);
  }
}

TEST(SceneAudio, FieldOrderIsTheGamesOwn) {
  // Field order is part of what scene data and the state dump show.
  const ember::TypeInfo* t = ember::TypeRegistry::global().find("audioearthboss");
  ASSERT_NE(t, nullptr);
  std::string order;
  for (auto& f : t->fields) order += f.name + " ";
  EXPECT_EQ(order, "attacksound bossstonehurt rocktrow warning ");
  t = ember::TypeRegistry::global().find("Audiomanager");
  order.clear();
  for (auto& f : t->fields) order += f.name + " ";
  EXPECT_EQ(order, "theme kunai shuriken run zovivuzave BGM SFX ");
}
