// The music's level measured on what SDL_mixer writes (a device that plays nowhere): at one
// setting, the main menu's theme and a level's theme come out of the mixer at the same gain, the
// theme's own level times the setting. The gain is the ratio of what the mixer writes to what the
// theme's channel hands it, sample for sample over the same buffers, so it does not depend on how
// loud either tune is.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "engine/media/Audio.h"
#include "engine/scene/Engine.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/store/Prefs.h"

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

TEST(SdlAudioMix, TheMusicIsWrittenAtOneGainInTheMenuAndInALevel) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ember::Engine w({EMBER_CONTENT_DIR, "", 1});
  std::string err;
  ASSERT_TRUE(w.loadContent(err)) << err;
  ember::sdl::SdlAudio audio(w);
  if (!audio.open(err)) GTEST_SKIP() << err;
  w.audio().setBackend(&audio);
  const float setting = 0.5f;
  w.prefs().setFloat("BgmVolume", setting);
  w.prefs().setFloat("SfxVolume", 0.0001f);  // the effects out of the way: only music is heard
  Mix_SetPostMix(mixerOut, nullptr);

  double gains[2] = {0, 0};
  const char* const scenes[] = {"Main", "Level1"};
  ASSERT_TRUE(w.loadSceneNow("Splash", err)) << err;
  w.frame();
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(w.loadSceneNow(scenes[i], err)) << err;
    for (int f = 0; f < 3; ++f) {
      w.frame();
      audio.sync();
    }
    const int ch = musicChannel();
    ASSERT_GE(ch, 0) << scenes[i] << ": no music plays";
    ASSERT_NE(Mix_RegisterEffect(ch, channelIn, nullptr, nullptr), 0) << Mix_GetError();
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
    {
      std::lock_guard<std::mutex> lock(meter.m);
      meter.on = false;
      ASSERT_GT(meter.in, 0) << scenes[i] << ": the mixer wrote nothing";
      gains[i] = std::sqrt(meter.out / meter.in);
    }
    Mix_UnregisterAllEffects(ch);
  }
  Mix_SetPostMix(nullptr, nullptr);
  w.audio().setBackend(nullptr);
  RecordProperty("menuGain", std::to_string(gains[0]));
  RecordProperty("levelGain", std::to_string(gains[1]));
  // The themes' level in the mix (0.6) times the setting, to the mixer's 1/128 steps.
  EXPECT_NEAR(gains[0], gains[1], 0.01) << "menu " << gains[0] << ", level " << gains[1];
  EXPECT_NEAR(gains[0], 0.6 * setting, 0.01);
}

}  // namespace
