// The options board as shipped (main menu and the levels' pause board), driven by scripts in
// process: the touch controls' layout and size, key bindings with their refusals and reset,
// vibration, and a recorded session with options changed that replays to the same state.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/automation/Automation.h"
#include "engine/input/Haptics.h"
#include "engine/input/KeyBindings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "player/Damage.h"
#include "support/GameRun.h"
#include "support/WorldHarness.h"

namespace {

using testing_support::runGame;

struct Game : testing_support::WorldHarness {
  explicit Game(const std::string& scene) : WorldHarness(game) {
    std::string err;
    EXPECT_TRUE(w.loadSceneNow(scene, err)) << err;
  }
  ember::GameObject& at(const std::string& path) {
    ember::GameObject* o = w.objects().findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  ember::Vec2 centre(const std::string& path) {
    ember::Vec2 c, h;
    EXPECT_TRUE(w.ui().screenRect(at(path), c, h)) << path;
    return c;
  }
  ember::Vec2 half(const std::string& path) {
    ember::Vec2 c, h;
    w.ui().screenRect(at(path), c, h);
    return h;
  }
  std::string text(const std::string& path) { return at(path).label->text; }
  float ninjaX() { return at("Player").transform.position().x; }
};

const std::string kControls = "Canvas/Touch/Controls/";
const std::string kPauseOptions = "Canvas/PauseBoard/OptionBoard/";

TEST(OptionsTouch, LeftHandedSwapsTheSidesFromThePauseBoardAndAFingerThereMoves) {
  Game g("Level1");
  g.run("frames 240");
  const ember::Vec2 left = g.centre(kControls + "tombolkiri"),
                    right = g.centre(kControls + "tombolkanan"),
                    jump = g.centre(kControls + "tombollompat"),
                    fire = g.centre(kControls + "FireKunai");
  // Through the pause board's options: its touch page, the left-handed button, then resume.
  g.run("click Canvas/ButtonPause\nframes 20\nclick Canvas/PauseBoard/OptionsButton\nframes 3");
  EXPECT_FALSE(g.at("Canvas/PauseBoard/ResumeButton").activeInHierarchy());
  EXPECT_TRUE(g.at(kPauseOptions + "Preview").activeInHierarchy()) << "opens on the touch page";
  g.run("click " + kPauseOptions + "Touch/LeftHanded/Button\nframes 3");
  EXPECT_EQ(g.w.prefs().getInt("TouchLeftHanded"), 1);
  EXPECT_EQ(g.text(kPauseOptions + "Touch/LeftHanded/Button/Text"), "On");
  // The preview behind the board shows the new places.
  EXPECT_GT(g.centre(kPauseOptions + "Preview/Left").x, 0);
  EXPECT_LT(g.centre(kPauseOptions + "Preview/Jump").x, 0);
  g.run("click " + kPauseOptions +
        "Close\nframes 3\nclick Canvas/PauseBoard/ResumeButton\n"
        "frames 3");
  ASSERT_EQ(g.w.timeScale(), 1.0f);

  // Each set crosses over as it is: its extent [a, b] becomes [-b, -a], so the move controls
  // keep left before right at the bottom right, as far from the right edge as they were from
  // the left one; jump and fire likewise at the bottom left.
  const struct {
    const char* first;
    const char* second;
    ember::Vec2 was1, was2;
  } sets[] = {{"tombolkiri", "tombolkanan", left, right},
              {"tombollompat", "FireKunai", jump, fire}};
  for (const auto& set : sets) {
    const ember::Vec2 h1 = g.half(kControls + set.first), h2 = g.half(kControls + set.second);
    const float a = std::min(set.was1.x - h1.x, set.was2.x - h2.x),
                b = std::max(set.was1.x + h1.x, set.was2.x + h2.x);
    const ember::Vec2 c1 = g.centre(kControls + set.first), c2 = g.centre(kControls + set.second);
    EXPECT_NEAR(c1.x, set.was1.x - (a + b), 0.01f) << set.first;
    EXPECT_NEAR(c2.x, set.was2.x - (a + b), 0.01f) << set.second;
    EXPECT_LT(c1.x, c2.x) << "the order stays";
    EXPECT_NEAR(std::max(c1.x + h1.x, c2.x + h2.x), -a, 0.01f) << "the gap to the edge stays";
    EXPECT_EQ(c1.y, set.was1.y);
  }
  // The preview and the controls agree.
  EXPECT_NEAR(g.centre(kPauseOptions + "Preview/Left").x, g.centre(kControls + "tombolkiri").x,
              0.01f);

  // A finger where the left arrow now is walks the ninja left; where it was, nothing.
  const ember::Vec2 now = g.centre(kControls + "tombolkiri");
  const float x0 = g.ninjaX();
  g.run("finger down 1 " + std::to_string(left.x) + " " + std::to_string(left.y) +
        "\nframes 20\nfinger up 1 0 0\nframes 1");
  EXPECT_NEAR(g.ninjaX(), x0, 0.01f) << "where the arrow was, the jump is now: no walking";
  g.run("finger down 1 " + std::to_string(now.x) + " " + std::to_string(now.y) +
        "\nframes 20\nfinger up 1 0 0\nframes 1");
  EXPECT_LT(g.ninjaX(), x0 - 1.0f);
}

TEST(OptionsTouch, SizeScalesTheControlsButNeverBelowAFingersNeed) {
  Game g("Level1");
  g.run("frames 2");
  const ember::Vec2 base = g.half(kControls + "tombollompat");  // the reference screen: 110 wide
  const struct {
    int percent;
    float dpi;     // of a 1280x720 output
    float expect;  // half width, screen units
  } cases[] = {{100, 0, base.x},
               {150, 0, base.x * 1.5f},
               {80, 0, base.x * 0.8f},
               // On a dense screen a 9 mm control is 9 / 25.4 x 1000 = 354 px (here units) across:
               // 80 % stays there, 150 % grows from there.
               {80, 1000, 9 / 25.4f * 1000 / 2},
               {150, 1000, 9 / 25.4f * 1000 / 2 * 1.5f},
               // Out of range in the store: kept within 80..150.
               {400, 0, base.x * 1.5f},
               {10, 0, base.x * 0.8f}};
  for (const auto& c : cases) {
    ember::ScreenMetrics m;
    m.dpi = c.dpi;
    g.w.ui().setScreen(m);
    g.run("store set TouchSize int " + std::to_string(c.percent) + "\nframes 1");
    EXPECT_NEAR(g.half(kControls + "tombollompat").x, c.expect, 0.05f)
        << c.percent << "% at " << c.dpi << " dpi";
  }
  // The pause button is no touch control: the option leaves it alone.
  g.w.ui().setScreen({});
  const ember::Vec2 pause = g.half("Canvas/ButtonPause");
  g.run("store set TouchSize int 150\nframes 1");
  EXPECT_EQ(g.half("Canvas/ButtonPause").x, pause.x);
}

const std::string kKeys = "Canvas/OptionBoard/Keys/";

TEST(OptionsKeys, ABindingIsTakenRefusedWhenTakenOrKeptAndResetToDefaults) {
  Game g("Main");
  g.run(
      "frames 2\nclick Canvas/Menu/Options\nframes 3\ncall Canvas/OptionBoard ShowPage 2\n"
      "frames 1");
  EXPECT_EQ(g.text(kKeys + "JumpKey/Text"), "Up / W / Space");
  // Jump to Q: bound, shown.
  g.run("click " + kKeys + "JumpKey\nframes 3");
  EXPECT_EQ(g.text(kKeys + "JumpKey/Text"), "...");
  EXPECT_EQ(g.text(kKeys + "Message"), "Press a key for Jump");
  g.run("rawkey keyboard Q\nframes 1");
  EXPECT_EQ(g.w.prefs().getString("KeyJump"), "Q");
  EXPECT_EQ(g.text(kKeys + "JumpKey/Text"), "Q");
  EXPECT_EQ(ember::boundKey(g.w.prefs(), ember::KeyDevice::Keyboard, "q"), ember::Key::Up);
  EXPECT_EQ(ember::boundKey(g.w.prefs(), ember::KeyDevice::Keyboard, "Space"), std::nullopt);

  const struct {
    const char* button;
    const char* line;
    const char* message;
  } refused[] = {
      {"FireKey", "rawkey keyboard Q", "Q is already Jump: not changed"},
      {"FireKey", "rawkey keyboard A", "A is already Move left: not changed"},  // a default
      {"PauseKey", "rawkey keyboard Escape", "Escape stays as it is: choose another key"},
      {"JumpPad", "rawkey gamepad x", "X is already Fire: not changed"},
      {"JumpPad", "rawkey gamepad back", "Back stays as it is: choose another button"},
  };
  for (const auto& r : refused) {
    g.run(std::string("click ") + kKeys + r.button + "\nframes 3\n" + r.line + "\nframes 1");
    EXPECT_EQ(g.text(kKeys + "Message"), r.message) << r.line;
  }
  EXPECT_FALSE(g.w.prefs().hasKey("KeyFire"));
  EXPECT_FALSE(g.w.prefs().hasKey("KeyPause"));
  EXPECT_FALSE(g.w.prefs().hasKey("PadJump"));
  EXPECT_EQ(g.text(kKeys + "FireKey/Text"), "F") << "a refused binding keeps the old one";

  // A gamepad button, and a key with blanks in its name.
  g.run("click " + kKeys + "FirePad\nframes 3\nrawkey gamepad b\nframes 1\nclick " + kKeys +
        "FireKey\nframes 3\nrawkey keyboard Left Shift\nframes 1");
  EXPECT_EQ(g.w.prefs().getString("PadFire"), "b");
  EXPECT_EQ(g.text(kKeys + "FirePad/Text"), "B");
  EXPECT_EQ(g.text(kKeys + "FireKey/Text"), "Left Shift");
  // A key while nothing waits binds nothing.
  g.run("rawkey keyboard K\nframes 1");
  EXPECT_EQ(ember::boundKey(g.w.prefs(), ember::KeyDevice::Keyboard, "K"), std::nullopt);

  g.run("click " + kKeys + "Reset\nframes 3");
  EXPECT_EQ(g.text(kKeys + "JumpKey/Text"), "Up / W / Space");
  EXPECT_EQ(g.text(kKeys + "FireKey/Text"), "F");
  EXPECT_EQ(g.text(kKeys + "FirePad/Text"), "X");
  EXPECT_EQ(ember::boundKey(g.w.prefs(), ember::KeyDevice::Keyboard, "Q"), std::nullopt);
}

// A fake vibration motor.
struct Motor : ember::Haptics::Device {
  int played = 0;
  void play(float, int) override { ++played; }
};

TEST(OptionsGame, ALifeLostVibratesUnlessVibrationIsOff) {
  Game g("Level1");
  Motor motor;
  g.w.haptics().setDevice(&motor);
  g.run("frames 2");
  auto& lives = *g.at("Player").get<emberstone::Damage>();
  lives.DealDamage();
  ASSERT_EQ(g.w.haptics().pulses().size(), 1u);
  EXPECT_TRUE(g.w.haptics().pulses().back().played);
  EXPECT_EQ(motor.played, 1);
  // Off on the game page: asked for, not played.
  g.run("store set Haptics int 0\nframes 130");  // past the 2 s cool-down after a hit
  lives.DealDamage();
  EXPECT_EQ(g.w.haptics().pulses().size(), 2u);
  EXPECT_FALSE(g.w.haptics().pulses().back().played);
  EXPECT_EQ(motor.played, 1);
  g.w.haptics().setDevice(nullptr);
}

TEST(OptionsReplay, ASessionThatChangesOptionsReplaysToTheSameState) {
  const std::string dir = ::testing::TempDir() + "options-replay-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  const std::string script = dir + "/s.txt", rec = dir + "/run.rec";
  testing_support::writeBytes(
      script,
      "frames 2\nclick Canvas/Menu/Options\nframes 3\ncall Canvas/OptionBoard ShowPage 2\n"
      "frames 1\nclick Canvas/OptionBoard/Keys/JumpKey\nframes 3\nrawkey keyboard Left Ctrl\n"
      "frames 2\ncall Canvas/OptionBoard ShowPage 1\nframes 1\n"
      "click Canvas/OptionBoard/Touch/LeftHanded/Button\nframes 3\n"
      "slider Canvas/OptionBoard/Touch/Size/Slider 140\nframes 3\n");
  const auto made = runGame("--headless --scene Main --data-dir '" + dir + "/data' --script '" +
                            script + "' --record '" + rec + "'");
  ASSERT_EQ(made.code, 0) << made.err;
  const auto replayed = runGame("--headless --replay '" + rec + "' --dump -");
  EXPECT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_NE(replayed.out.find("\"KeyJump\":{\"type\":\"text\",\"value\":\"Left Ctrl\"}"),
            std::string::npos);
  EXPECT_NE(replayed.out.find("\"TouchSize\":{\"type\":\"int\",\"value\":140}"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
