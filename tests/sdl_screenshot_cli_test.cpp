// `emberstone --screenshot` through the real binary: a picture of a real level at the asked size,
// drawn after the asked frame, and the command line's refusals.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

using CliRun = testing_support::CommandResult;

// The binary without a display: the off-screen picture needs none.
CliRun emberstone(const std::string& args, const std::string& env = "") {
  // `env` sits behind the fixed settings, so a variable such as LD_DEBUG=files reaches the game
  // alone and not the shell before it. Standard error joins standard output, so `out` holds
  // refusals and loader traces too.
  return testing_support::runCommand(
      "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + env + " " +
      std::string(EMBER_BINARY) + " " + args + " 2>&1");
}

class ScreenshotCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL_Init(0) starts no subsystem. A skip here leaves dir_ empty, and TearDown still runs,
    // hence its check for an empty path.
    if (SDL_Init(0) != 0) GTEST_SKIP() << "SDL does not start here: " << SDL_GetError();
    // The process id keeps test processes that run side by side out of each other's directory.
    dir_ = fs::path(::testing::TempDir()) / ("ember-shot-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // With an error code remove_all does not throw, so a failed clean-up cannot fail the test.
    if (!dir_.empty()) fs::remove_all(dir_, ec);
    SDL_Quit();
  }
  // The trailing space lets callers append their options directly.
  std::string common() const { return "--data-dir " + (dir_ / "data").string() + " "; }
  fs::path dir_;
};

TEST_F(ScreenshotCli, Level1AtTheAskedSizeAfterTheAskedFrame) {
  const fs::path png = dir_ / "level1.png", dump = dir_ / "level1.json";
  const CliRun r = emberstone(common() + "--screenshot " + png.string() +
                              " --frames 30 --scene Level1 --size 640x360 --dump " + dump.string());
  ASSERT_EQ(r.code, 0) << r.out;

  SDL_Surface* img = IMG_Load(png.c_str());
  ASSERT_NE(img, nullptr) << IMG_GetError();
  EXPECT_EQ(img->w, 640);
  EXPECT_EQ(img->h, 360);
  // One known format for whatever the PNG held: on a little-endian machine RGBA32 puts alpha in
  // the top byte, which the masks below rely on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  std::set<uint32_t> colours;
  uint32_t opaque = 0xff000000u;
  // Every third pixel both ways: 214 columns by 120 rows of a 640x360 picture.
  for (int y = 0; y < rgba->h; y += 3)
    for (int x = 0; x < rgba->w; x += 3) {
      // The pitch counts bytes and may include padding, so a row starts at y * pitch / 4 pixels,
      // not at y * w.
      const uint32_t px = static_cast<const uint32_t*>(rgba->pixels)[y * rgba->pitch / 4 + x];
      colours.insert(px);
      // ANDing keeps a bit only if every sample has it: one alpha below 255 clears part of the top
      // byte for good.
      opaque &= px;
    }
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(img);
  EXPECT_GT(colours.size(), 30u) << "the level is (nearly) one flat colour";
  EXPECT_EQ(opaque & 0xff000000u, 0xff000000u) << "every pixel opaque (16:9 fills 640x360)";

  std::ifstream in(dump);
  // With exceptions off, a missing or broken dump gives a discarded value, which the next line
  // reports.
  const auto state = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(state.is_discarded()) << "no dump beside the picture";
  EXPECT_EQ(state.at("frame"), 30);
  EXPECT_EQ(state.at("scene").at("name"), "Level1");
}

TEST_F(ScreenshotCli, RefusalsWriteNoPicture) {
  const fs::path png = dir_ / "refused.png";
  // Code 2 goes with a command line that is refused, code 1 with a well-formed one whose picture
  // cannot be written. `says` is the option, scene or path the message must name.
  const struct {
    std::string args;
    int code;
    std::string says;
  } cases[] = {
      {"--screenshot " + png.string() + " --scene Level1", 2, "--frames"},
      {"--screenshot " + png.string() + " --frames 1 --size 0x360", 2, "--size"},
      {"--screenshot " + png.string() + " --frames 1 --size 640", 2, "--size"},
      {"--screenshot " + png.string() + " --frames 1 --scene NoSuchScene", 2, "NoSuchScene"},
      {"--screenshot /nonexistent-dir/shot.png --frames 1 --scene Level1", 1,
       "/nonexistent-dir/shot.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun r = emberstone(common() + c.args);
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(png));
  }
}

}  // namespace

// A headless run maps none of the window back end's libraries; a screenshot loads them. The
// dynamic loader names every object it maps, at start and later.
TEST_F(ScreenshotCli, OnlyAWindowOrPictureLoadsTheWindowBackEnd) {
  const std::string trace = "LD_DEBUG=files";
  const CliRun headless = emberstone(common() + "--headless --scene Level1 --frames 2", trace);
  ASSERT_EQ(headless.code, 0) << headless.out;
  EXPECT_EQ(headless.out.find("libSDL2"), std::string::npos) << headless.out;
  const CliRun shot = emberstone(common() + "--screenshot " + (dir_ / "shot.png").string() +
                                     " --frames 2 --scene Level1 --size 320x180",
                                 trace);
  ASSERT_EQ(shot.code, 0) << shot.out;
  // This half gives the headless check its meaning: if the loader printed no trace, the search
  // above would pass for nothing, but this one would fail.
  EXPECT_NE(shot.out.find("libSDL2"), std::string::npos);
}
