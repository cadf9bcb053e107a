// The music's level measured on what SDL_mixer writes (a device that plays nowhere): at one
// setting, the main menu's theme, a level's and a boss stage's come out of the mixer at the same
// gain, the setting itself (the menu's and the level's set to it by their audio components, the
// boss stage's through the music mixer). The gain is the ratio of what the mixer writes to what
// the theme's channel hands it, sample for sample over the same buffers, so it does not depend on
// how loud either tune is.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "engine/media/Audio.h"
#include "engine/scene/Engine.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/store/Prefs.h"
#include "support/WorldHarness.h"

namespace {

// Sums of squared samples: what the theme's channel gives the mixer, and what the mixer writes.
struct Meter {
  std::mutex m;
  bool on = false;
  double in = 0, out = 0;
} meter;

double squares(const void* stream, int len) {
  const auto* s = static_cast<const int16_t*>(stream);
  double sum = 0;
  for (int i = 0; i < len / 2; ++i) sum += double(s[i]) * s[i];
  return sum;
}

// A channel effect sees the channel's samples before its volume is applied; the post-mix hook
// sees the mixed stream, the channel's samples at its volume.
void channelIn(int, void* stream, int len, void*) {
  std::lock_guard<std::mutex> lock(meter.m);
  if (meter.on) meter.in += squares(stream, len);
}
void mixerOut(void*, Uint8* stream, int len) {
  std::lock_guard<std::mutex> lock(meter.m);
  if (meter.on) meter.out += squares(stream, len);
}

// The channel playing a piece of music: the longest sound playing (a theme runs for seconds).
int musicChannel() {
  int best = -1;
  Uint32 longest = 0;
  for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) && Mix_GetChunk(ch)->alen > longest)
      longest = Mix_GetChunk(ch)->alen, best = ch;
  return best;
}

// The channels playing at a volume above 0.
int audible() {
  int n = 0;
  for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
    n += Mix_Playing(ch) && Mix_Volume(ch, -1) > 0;
  return n;
}

// The gain at which the mixer writes the theme of the scene just loaded.
double musicGain(ember::Engine& w, ember::sdl::SdlAudio& audio, const char* scene) {
  std::string err;
  EXPECT_TRUE(w.loadSceneNow(scene, err)) << err;
  for (int f = 0; f < 3; ++f) {
    w.frame();
    audio.sync();
  }
  // Until the theme is all that is heard: a boss stage's warning follows the music setting too,
  // and the device plays in real time (up to 3 s).
  for (int wait = 0; wait < 300 && audible() > 1; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const int ch = musicChannel();
  if (ch < 0) {
    ADD_FAILURE() << scene << ": no music plays";
    return -1;
  }
  EXPECT_NE(Mix_RegisterEffect(ch, channelIn, nullptr, nullptr), 0) << Mix_GetError();
  {
    std::lock_guard<std::mutex> lock(meter.m);
    meter.in = meter.out = 0;
    meter.on = true;
  }
  // A few of the device's buffers (1024 frames each, 23 ms at 44.1 kHz).
  for (int wait = 0; wait < 200; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::lock_guard<std::mutex> lock(meter.m);
    if (meter.in > 0 && wait >= 20) break;
  }
  double gain = -1;
  {
    std::lock_guard<std::mutex> lock(meter.m);
    meter.on = false;
    EXPECT_GT(meter.in, 0) << scene << ": the mixer wrote nothing";
    if (meter.in > 0) gain = std::sqrt(meter.out / meter.in);
  }
  Mix_UnregisterAllEffects(ch);
  return gain;
}

TEST(SdlAudioMix, TheMusicIsWrittenAtOneGainInTheMenuAndInALevel) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::WorldHarness game(testing_support::WorldHarness::game, 1);
  ember::Engine& w = game.w;
  std::string err;
  ember::sdl::SdlAudio audio(w);
  if (!audio.open(err)) GTEST_SKIP() << err;
  w.audio().setBackend(&audio);
  w.prefs().setFloat("SfxVolume", 0.0001f);  // the effects out of the way: only music is heard
  Mix_SetPostMix(mixerOut, nullptr);
  ASSERT_TRUE(w.loadSceneNow("Splash", err)) << err;
  w.frame();
  const char* const scenes[] = {"Main", "Level1", "Level29"};  // as a player goes
  for (float setting : {0.5f, 0.1f}) {
    SCOPED_TRACE(setting);
    w.prefs().setFloat("BgmVolume", setting);
    double gains[3];
    for (int i = 0; i < 3; ++i) {
      gains[i] = musicGain(w, audio, scenes[i]);
      RecordProperty(std::string(scenes[i]) + "Gain" + std::to_string(setting),
                     std::to_string(gains[i]));
      std::printf("music at a setting of %.2f: %s writes it at %.4f\n", setting, scenes[i],
                  gains[i]);
    }
    // The setting, to the mixer's 1/128 steps (0.1 is 13/128).
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(gains[i], gains[0], 0.005) << scenes[i] << " against the menu";
      EXPECT_NEAR(gains[i], std::lround(setting * MIX_MAX_VOLUME) / 128.0, 0.005) << scenes[i];
    }
  }
  Mix_SetPostMix(nullptr, nullptr);
  w.audio().setBackend(nullptr);
}

}  // namespace
