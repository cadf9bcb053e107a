// The options board in a real window (Xvfb), worked with X's own mouse and keyboard (xdotool):
// the left-handed layout from the pause board puts the touch controls at their swapped places,
// jump rebound to Q jumps on Q (and no more on Up), and Q refused for fire since jump has it.
// Read back through the tick dumps the script writes every 15 frames.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/base/ScreenLayout.h"
#include "support/XWindow.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace testing_support;

const json* object(const json& dump, const std::string& path) {
  for (const json& o : dump.at("objects"))
    if (o.at("path") == path) return &o;
  return nullptr;
}

int plays(const json& dump, const std::string& cue) {
  int n = 0;
  for (const json& s : dump.at("sounds"))
    if (s.at("cue") == cue && s.at("action") == "play") n += s.value("repeat", 1);
  return n;
}

std::string stored(const json& dump, const std::string& key) {
  const json& s = dump.at("store");
  if (!s.contains(key)) return "";
  const json& v = s.at(key).at("value");
  return v.is_string() ? v.get<std::string>() : v.dump();
}

class OptionsWindow : public XWindowTest {
 protected:
  // The first whole tick dump from now on for which `ok` holds (null json when none came).
  template <class F>
  json until(F ok) {
    for (int n = std::max(ticks(), 1);; ++n) {
      if (!waitFor([&] { return ticks() > n; })) return {};
      std::ifstream in(tick(n));
      json d = json::parse(in, nullptr, false);
      if (!d.is_discarded() && ok(d)) return d;
    }
  }
  // A click of X's mouse on the object at `path` where the dump `d` has it.
  void click(const json& d, const std::string& path) {
    const json* o = object(d, path);
    ASSERT_TRUE(o) << path;
    const ember::ScreenLayout lay(ember::ScreenMetrics{w_, h_});
    const ember::Vec2 at =
        lay.toOutput({o->at("position")[0].get<float>(), o->at("position")[1].get<float>()});
    xdo({"mousemove", "--window", window_, std::to_string(std::lround(at.x)),
         std::to_string(std::lround(at.y))});
    xdo({"click", "1"});
  }
  std::string window_;
  float w_ = 0, h_ = 0;
};

const std::string kBoard = "Canvas/PauseBoard/OptionBoard/";
const std::string kControls = "Canvas/Touch/Controls/";

TEST_F(OptionsWindow, LeftHandedRemappedJumpAndARefusedConflictWithRealDevices) {
  {
    // The pause button works from the start: the board opens half a second in (a sanitizer build
    // on a busy machine runs far fewer frames a second than the display's).
    std::ofstream s(dir_.path / "script.txt");
    s << "frames 30\nclick Canvas/ButtonPause\nframes 20\nclick Canvas/PauseBoard/OptionsButton\n";
    for (int i = 1; i <= 300; ++i) s << "dump " << tick(i).string() << "\nframes 15\n";
  }
  ASSERT_TRUE(
      game_.start({EMBER_BINARY, "--scene", "Level1", "--data-dir", (dir_.path / "data").string(),
                   "--script", (dir_.path / "script.txt").string()},
                  env_, (dir_.path / "game.log").string()));
  window_ = gameWindow();
  ASSERT_FALSE(window_.empty()) << "no window appeared: " << slurp(dir_.path / "game.log");
  std::tie(w_, h_) = windowSize(window_);
  ASSERT_GT(w_ * h_, 0);
  xdo({"windowfocus", window_});

  // The board opens on its touch page; the real mouse turns left-handed on.
  json d = until([](const json& t) { return object(t, kBoard + "Touch")->at("active") == true; });
  ASSERT_FALSE(d.is_null()) << slurp(dir_.path / "game.log");
  click(d, kBoard + "Touch/LeftHanded/Button");
  d = until([](const json& t) { return stored(t, "TouchLeftHanded") == "1"; });
  ASSERT_FALSE(d.is_null()) << "the click on Left-handed never took";

  // Keys: jump to Q with the real keyboard.
  click(d, kBoard + "TabKeys");
  d = until([](const json& t) { return object(t, kBoard + "Keys")->at("active") == true; });
  click(d, kBoard + "Keys/JumpKey");
  d = until([](const json& t) {
    return object(t, kBoard + "Keys/Message")->at("text") == "Press a key for Jump";
  });
  ASSERT_FALSE(d.is_null());
  xdo({"key", "q"});
  d = until([](const json& t) { return stored(t, "KeyJump") == "Q"; });
  ASSERT_FALSE(d.is_null()) << "Q never became jump";
  // Fire to Q: refused, with the reason.
  click(d, kBoard + "Keys/FireKey");
  d = until([](const json& t) {
    return object(t, kBoard + "Keys/Message")->at("text") == "Press a key for Fire";
  });
  xdo({"key", "q"});
  d = until([](const json& t) {
    return object(t, kBoard + "Keys/Message")->at("text") == "Q is already Jump: not changed";
  });
  ASSERT_FALSE(d.is_null()) << "no refusal shown";
  EXPECT_EQ(stored(d, "KeyFire"), "");

  // Back to the game: close the board, resume with P.
  click(d, kBoard + "Close");
  d = until([](const json& t) {
    return object(t, "Canvas/PauseBoard/ResumeButton")->at("active") == true;
  });
  xdo({"key", "p"});
  d = until([](const json& t) { return t.at("timeScale") == 1.0; });
  ASSERT_FALSE(d.is_null()) << "P did not resume";

  // The move controls at the bottom right, left before right; jump and fire at the bottom left.
  const float left = object(d, kControls + "tombolkiri")->at("position")[0],
              right = object(d, kControls + "tombolkanan")->at("position")[0],
              jump = object(d, kControls + "tombollompat")->at("position")[0];
  EXPECT_GT(left, 0);
  EXPECT_GT(right, left);
  EXPECT_LT(jump, 0);

  // Up jumps no more; Q does.
  const int before = plays(d, "jump sound");
  xdo({"key", "Up"});
  d = until([](const json&) { return true; });
  d = until([](const json&) { return true; });
  EXPECT_EQ(plays(d, "jump sound"), before) << "Up is no longer jump";
  xdo({"key", "q"});
  d = until([&](const json& t) { return plays(t, "jump sound") > before; });
  EXPECT_FALSE(d.is_null()) << "Q does not jump";

  game_.signal(SIGTERM);
  int status = -1;
  ASSERT_TRUE(game_.wait(10, status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(dir_.path / "game.log");
  EXPECT_FALSE(pastDeadline()) << "the test took longer than its 50 s budget";
}

}  // namespace
