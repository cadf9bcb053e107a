// Every level its own look: no two levels of a world may look alike at the start of play. The
// measure is the one tools/contact_sheet.py prints: a 640x360 screenshot at frame 230 (just after
// the start screen), averaged down to a 64x36 RGB thumbnail, and the mean absolute difference of
// two thumbnails in 0..255. Levels that differ only in their hazards measure about 1; the look
// table (tools/level_looks.py) must keep every pair at 5 or more. Sanitizer builds, ten times
// slower, check the first levels and the boss stage of each world.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/LevelCount.h"
#include "support/RunCommand.h"

#if defined(__SANITIZE_ADDRESS__)
#define EMBER_LOOKS_SAMPLE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EMBER_LOOKS_SAMPLE 1
#endif
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kShotW = 640, kShotH = 360, kThumbW = 64, kThumbH = 36;
constexpr double kLeastDistance = 5.0;

using Thumb = std::array<double, kThumbW * kThumbH * 3>;

// The screenshot averaged over blocks of 10 x 10 pixels; false when it cannot be read.
bool thumbnail(const fs::path& png, Thumb& out, std::string& why) {
  SDL_Surface* img = IMG_Load(png.c_str());
  if (!img) return why = IMG_GetError(), false;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(img);
  if (!rgb) return why = SDL_GetError(), false;
  if (rgb->w != kShotW || rgb->h != kShotH) {
    why = "the picture is " + std::to_string(rgb->w) + "x" + std::to_string(rgb->h);
    SDL_FreeSurface(rgb);
    return false;
  }
  const int bx = kShotW / kThumbW, by = kShotH / kThumbH;
  out.fill(0);
  for (int y = 0; y < kShotH; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch;
    for (int x = 0; x < kShotW; ++x)
      for (int c = 0; c < 3; ++c)
        out[((y / by) * kThumbW + x / bx) * 3 + c] += row[x * 4 + c] / double(bx * by);
  }
  SDL_FreeSurface(rgb);
  return true;
}

double distance(const Thumb& a, const Thumb& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
  return sum / static_cast<double>(a.size());
}

class LevelThumbnails : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (SDL_Init(0) != 0) GTEST_SKIP() << "SDL does not start here: " << SDL_GetError();
    dir_ = fs::path(::testing::TempDir()) /
           ("ember-thumbs-" + std::string(GetParam()) + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
    SDL_Quit();
  }
  fs::path dir_;
};

TEST_P(LevelThumbnails, NoTwoLevelsOfAWorldLookAlikeAtTheStartOfPlay) {
  std::vector<std::string> scenes;
#ifdef EMBER_LOOKS_SAMPLE
  for (int n = 1; n <= 4; ++n) scenes.push_back(GetParam() + std::to_string(n));
  scenes.push_back(GetParam() + std::to_string(emberstone::kBossStage));
#else
  for (int n = 1; n <= emberstone::kBossStage; ++n)
    scenes.push_back(GetParam() + std::to_string(n));
#endif
  // A few at a time (no more than the machine has cores): each run is a short process.
  std::string list;
  for (const auto& s : scenes) list += s + "\n";
  const std::string d = dir_.string();
  const auto r = testing_support::runCommand(
      "printf '" + list + "' | env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy " +
      "SDL_AUDIODRIVER=dummy xargs -P " + testing_support::parallelRuns() + " -I{} " +
      EMBER_BINARY + " --headless --scene {} --frames 230 --size 640x360 --screenshot " + d +
      "/{}.png" + " --data-dir " + d + "/data-{} 2>&1");
  ASSERT_EQ(r.code, 0) << r.out;

  std::vector<Thumb> thumbs(scenes.size());
  for (size_t i = 0; i < scenes.size(); ++i) {
    std::string why;
    ASSERT_TRUE(thumbnail(dir_ / (scenes[i] + ".png"), thumbs[i], why)) << scenes[i] << ": " << why;
  }
  std::ostringstream alike;
  for (size_t i = 0; i < scenes.size(); ++i)
    for (size_t j = i + 1; j < scenes.size(); ++j) {
      const double dist = distance(thumbs[i], thumbs[j]);
      if (dist < kLeastDistance)
        alike << "  " << scenes[i] << " and " << scenes[j] << ": " << dist << "\n";
    }
  EXPECT_EQ(alike.str(), "") << "levels that look alike (give one of them another hour, weather, "
                                "landmark or props in tools/level_looks.py):\n"
                             << alike.str();
}

INSTANTIATE_TEST_SUITE_P(Worlds, LevelThumbnails, ::testing::Values("Level", "Fire"));

}  // namespace
