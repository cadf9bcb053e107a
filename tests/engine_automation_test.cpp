// The automation command line: script checking with line numbers, the commands, and the state
// dump with every listed field, through the real binary and in process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/automation/Automation.h"
#include "engine/automation/Commands.h"
#include "engine/content/SceneCatalogue.h"
#include "engine/input/Focus.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Ui.h"
#include "support/CaseName.h"
#include "support/Probe.h"
#include "support/RunCommand.h"

namespace {

using RunResult = testing_support::CommandResult;

// Runs the binary on the fixture content; its standard error joins the output unless
// `stderrToo` is false (then only standard output is read).
RunResult run(const std::string& args, const std::string& script = {}, bool stderrToo = true) {
  // The data directory carries the process ID, so tests running side by side in other processes do
  // not share a store.
  const std::string dir = ::testing::TempDir();
  // The caller's arguments come after the defaults, which leaves room for a test to name a data
  // directory of its own.
  std::string cmd = std::string(EMBER_BINARY) + " --headless --content " + EMBER_TEST_DIR +
                    "/fixtures/content --data-dir " + dir + "/automation-data-" +
                    std::to_string(getpid()) + " " + args;
  if (!script.empty()) {
    // CTest runs tests side by side: each script gets a file of its own.
    static int serial = 0;
    const std::string file = dir + "/automation-script-" + std::to_string(getpid()) + "-" +
                             std::to_string(++serial) + ".txt";
    // The stream is closed at the end of this statement, so the script is complete before the
    // binary starts reading it.
    std::ofstream(file) << script;
    cmd += " --script " + file;
  }
  // Tests that parse the output as JSON or count its lines leave standard error out, because a
  // single message there would spoil both.
  cmd += stderrToo ? " 2>&1" : " 2>/dev/null";
  return testing_support::runCommand(cmd);
}

nlohmann::json readJson(const std::string& file) {
  std::ifstream in(file);
  // A missing, empty or broken file makes the parser throw, which gtest reports as a failure of
  // the calling test.
  return nlohmann::json::parse(in);
}

TEST(CommandLine, ListScenesPrintsTheCatalogueInBuildOrder) {
  RunResult r = run("--list-scenes");
  EXPECT_EQ(r.code, 0);
  // The whole output is compared and standard error is part of it, so a stray warning fails the
  // test too.
  EXPECT_EQ(r.out, "0 Small\n1 Other\n");
}

TEST(CommandLine, DumpHasEveryListedField) {
  const std::string dump = ::testing::TempDir() + "/dump-small.json";
  RunResult r = run("--scene Small --frames 30 --dump " + dump);
  // Fatal, since without a successful run the dump may be missing or left over from an earlier
  // one.
  ASSERT_EQ(r.code, 0) << r.out;
  const auto j = readJson(dump);
  for (const char* k : {"frame", "time", "realtime", "timeScale", "scene", "objects", "store",
                        "log", "sounds", "ads", "loads", "quit"})
    EXPECT_TRUE(j.contains(k)) << k;
  // Together with the twelve names checked above, the count rules out further fields: a new one
  // has to be added to the list here.
  EXPECT_EQ(j.size(), 12u);
  EXPECT_EQ(j["frame"], 30);
  // 30 frames at 60 a second.
  EXPECT_NEAR(j["time"].get<double>(), 0.5, 1e-9);
  EXPECT_EQ(j["scene"], (nlohmann::json{{"name", "Small"}, {"index", 0}}));
  std::map<std::string, nlohmann::json> byPath;
  for (auto& o : j["objects"]) byPath[o["path"]] = o;
  // Parents come before their children.
  EXPECT_EQ(j["objects"][3]["path"], "Canvas");
  // The positions in the array are checked, not just the presence, because a reader of the dump
  // may rely on meeting a parent first.
  EXPECT_EQ(j["objects"][4]["path"], "Canvas/LifeText");
  for (auto& [path, o] : byPath)
    for (const char* k : {"path", "name", "tag", "layer", "active", "activeSelf", "position",
                          "localPosition", "rotation", "localScale", "components"})
      EXPECT_TRUE(o.contains(k)) << path << " " << k;
  EXPECT_EQ(byPath["Canvas/LifeText"]["text"], "x 3");
  // Optional fields depend on the parts an object has: a text has no "fill", and the ground has no
  // "velocity" while the crate does.
  EXPECT_FALSE(byPath["Canvas/LifeText"].contains("fill"));
  EXPECT_NEAR(byPath["Canvas/Bar"]["fill"].get<double>(), 0.25, 1e-6);
  EXPECT_NEAR(byPath["Canvas/Volume"]["value"].get<double>(), 0.5, 1e-6);
  EXPECT_EQ(byPath["Canvas/Play"]["pressable"], true);
  EXPECT_TRUE(byPath["Crate"].contains("velocity"));
  EXPECT_TRUE(byPath["Crate"].contains("tint"));
  EXPECT_FALSE(byPath["Ground"].contains("velocity"));
  EXPECT_EQ(byPath["Ground"]["tag"], "ground");
  EXPECT_EQ(byPath["Ground"]["layer"], 8);
  EXPECT_EQ(byPath["Canvas/Hidden"]["active"], false);
  EXPECT_EQ(byPath["Canvas/Hidden"]["activeSelf"], false);
  EXPECT_EQ(byPath["jump sound"]["tag"], "");
}

TEST(CommandLine, ScriptCommandsAndMidRunDump) {
  const std::string dir = ::testing::TempDir();
  RunResult r = run("--scene Small --dump " + dir + "/dump-end.json",
                    "# set the store, slow time, load the other scene\n"
                    "store set CoinsAmount int 3\n"
                    "store set Greeting text hello there\n"
                    "store set BgmVolume float 0.5\n"
                    "timescale 0.5\n"
                    "frames 10\n"
                    "slider Canvas/Volume 2\n"
                    "dump " +
                        dir +
                        "/dump-mid.json\n"
                        "load Other\n"
                        "frames 2\n");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto mid = readJson(dir + "/dump-mid.json");
  EXPECT_EQ(mid["frame"], 10);
  // At half speed a frame adds 1/120 s of game time but still 1/60 s of real time, so the two
  // clocks must part after the timescale command.
  EXPECT_NEAR(mid["time"].get<double>(), 10 / 120.0, 1e-9);
  EXPECT_NEAR(mid["realtime"].get<double>(), 10 / 60.0, 1e-9);
  EXPECT_EQ(mid["store"]["CoinsAmount"], (nlohmann::json{{"type", "int"}, {"value", 3}}));
  EXPECT_EQ(mid["store"]["Greeting"]["value"], "hello there");
  EXPECT_EQ(mid["store"]["BgmVolume"]["type"], "float");
  for (auto& o : mid["objects"])
    if (o["path"] == "Canvas/Volume") {
      EXPECT_NEAR(o["value"].get<double>(), 1.0, 1e-6);  // clamped
    }
  const auto end = readJson(dir + "/dump-end.json");
  // 10 frames before the load and 2 after it: the counter runs on across scenes. This dump is the
  // one from the command line, written at the end of the run.
  EXPECT_EQ(end["frame"], 12);
  EXPECT_EQ(end["scene"]["name"], "Other");
  ASSERT_EQ(end["loads"].size(), 2u);
  // The first entry is the scene the run started with. The second carries frame 10 because the
  // load command came after ten frames had run.
  EXPECT_EQ(end["loads"][1], (nlohmann::json{{"frame", 10}, {"scene", "Other"}}));
}

struct ScriptError {
  const char* script;
  const char* expect;
};
// gtest finds this function by the type of its argument and prints the script in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ScriptError& c, std::ostream* os) {
  *os << c.script;
}

class ScriptErrors : public ::testing::TestWithParam<ScriptError> {};

TEST_P(ScriptErrors, StopWithTheLineNumberAndNonZeroExit) {
  // The message goes to standard error, so this relies on run() joining it to the output.
  RunResult r = run("--scene Small", GetParam().script);
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find(GetParam().expect), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    ::testing::Values(
        ScriptError{"frames 1\njump\n", ".txt:2: unknown command 'jump'"},
        ScriptError{"key down space\n", ":1: unknown key 'space'"},
        ScriptError{"frames -3\n", ":1: frames takes a whole number"},
        ScriptError{"frames 2\n\npress Nobody\n", ":3: no object 'Nobody'"},
        ScriptError{"release Canvas/Play\n", ":1: 'Canvas/Play' was not pressed"},
        ScriptError{"call Crate fly\n", ":1: 'Crate' has no component with an operation 'fly'"},
        ScriptError{"slider LifeText 1\n", ":1: 'Canvas/LifeText' has no slider"},
        ScriptError{"load Level99\n", ":1: no scene 'Level99' in the scene catalogue"},
        ScriptError{"store set K bool 1\n", ":1: store value type must be"},
        // Numbers that would hang the run or mean nothing are refused up front.
        ScriptError{"timescale inf\n", ":1: timescale takes a number from 0 to 100"},
        ScriptError{"timescale nan\n", ":1: timescale takes a number from 0 to 100"},
        ScriptError{"timescale 1e15\n", ":1: timescale takes a number from 0 to 100"},
        ScriptError{"frames 99999999999\n",
                    ":1: frames takes a whole number of frames from 0 to 10000000"},
        ScriptError{"store set K float 1e39\n", ":1: store set KEY float takes a finite"},
        ScriptError{"advance-clock 9999999999999999\n", ":1: advance-clock takes milliseconds"},
        ScriptError{"finger down 1 0 inf\n", ":1: finger X Y are screen units"},
        ScriptError{"finger down 1000 0 0\n", ":1: a finger ID is a whole number from 0 to 999"},
        ScriptError{"finger lift 1 0 0\n", ":1: finger takes 'down', 'move' or 'up'"},
        ScriptError{"finger move 3 0 0\n", ":1: finger 3 is not down"},
        ScriptError{"finger down 3 0 0\nfinger down 3 1 1\n", ":2: finger 3 is already down"},
        ScriptError{"leave Canvas/Play\n", ":1: 'Canvas/Play' is not hovered"},
        ScriptError{"hover Canvas/Play#2\n", ":1: no object 'Canvas/Play#2'"},
        ScriptError{"background\nframes 1\n", ":2: the game runs no frames in the background"},
        ScriptError{"echo\nbackground\n\nforeground\nframes 1\nforeground x\n",
                    ":6: 'foreground' takes 0 argument(s)"},
        ScriptError{"store\n", ":1: 'store' takes at least 1 argument(s)"}),
    [](const auto& i) { return testing_support::caseName(i.param.script); });

// The README's table of the commands is the one --help-script prints from the command table; a
// replay runs exactly the commands a recording keeps as their line.
TEST(ScriptCommands, TheReadmeTableIsTheCommandTable) {
  std::ifstream in(std::string(EMBER_SOURCE_DIR) + "/README.md");
  std::stringstream readme;
  readme << in.rdbuf();
  const std::string table = ember::scriptCommandTable();
  // The table must appear in the README exactly as generated, so adding a command or changing its
  // help text fails here until the README is updated. The failure message holds the text to paste.
  EXPECT_NE(readme.str().find(table), std::string::npos)
      << "README.md's command table differs from the code's; put this in its place:\n"
      << table;
  for (const ember::Command& c : ember::scriptCommands()) {
    // Two kinds of command are kept as their line in a recording, and isRecordedCommand() must
    // agree with the table for both.
    const bool asLine =
        c.recorded == ember::Recorded::AsLine || c.recorded == ember::Recorded::LineByInput;
    EXPECT_EQ(ember::isRecordedCommand(c.name), asLine) << c.name;
  }
  // Checked by name as well, because the loop above would accept a table that wrongly marks one of
  // these as recorded. The empty name stands for no command at all.
  for (const char* never : {"frames", "dump", "echo", "rawkeys", ""})
    EXPECT_FALSE(ember::isRecordedCommand(never)) << never;
}

TEST(CommandLine, LongInputIsCutShortInMessages) {
  RunResult r = run("--scene Small", std::string(100000, 'x') + "\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("unknown command 'xxxx"), std::string::npos) << r.out.substr(0, 300);
  EXPECT_NE(r.out.find("...' (100000 bytes)"), std::string::npos) << r.out.substr(0, 300);
  // The script is a single word of 100000 bytes, so the limit proves that the message quotes just
  // its beginning and gives the full length.
  EXPECT_LT(r.out.size(), 300u);
}

TEST(CommandLine, ScriptThatIsNotAFileIsRefused) {
  const std::string dir = ::testing::TempDir();
  RunResult r = run("--scene Small --script " + dir);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("is a directory, not a file of commands"), std::string::npos) << r.out;
  r = run("--scene Small --script " + dir + "/no-such-script.txt");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("no such file"), std::string::npos) << r.out;
  // A pipe is a file of commands too (a shell's '<(...)').
  // A data directory of its own: another run's hold on a shared one is said on stderr.
  const std::string cmd = "echo 'echo from a pipe' | " + std::string(EMBER_BINARY) +
                          " --headless --content " + EMBER_TEST_DIR +
                          "/fixtures/content --data-dir " + dir + "/automation-pipe-" +
                          std::to_string(getpid()) + " --scene Small --script /dev/stdin 2>&1";
  const RunResult piped = testing_support::runCommand(cmd);
  EXPECT_EQ(piped.code, 0) << piped.out;
  // Standard error is joined here too, so the exact match also shows that the run had nothing to
  // complain about.
  EXPECT_EQ(piped.out, "from a pipe\n");
}

TEST(CommandLine, EchoAndDumpToStandardOutputComeInScriptOrderOneLineEach) {
  RunResult r = run("--scene Small --dump -",
                    "echo  first   line kept as written\n"
                    "frames 3\n"
                    "dump -\n"
                    "echo\n"
                    "frames 2\n",
                    /*stderrToo=*/false);
  ASSERT_EQ(r.code, 0) << r.out;
  std::istringstream lines(r.out);
  std::vector<std::string> l;
  for (std::string s; std::getline(lines, s);) l.push_back(s);
  // Four lines for two echoes and two dumps: a dump printed over several lines would break this
  // count and any reader that takes one line at a time.
  ASSERT_EQ(l.size(), 4u) << r.out;
  // The spaces between the command and its text are dropped, while those inside the text are kept.
  EXPECT_EQ(l[0], "first   line kept as written");
  EXPECT_EQ(nlohmann::json::parse(l[1])["frame"], 3);
  EXPECT_EQ(l[2], "");
  EXPECT_EQ(nlohmann::json::parse(l[3])["frame"], 5) << "--dump - at the end of the run";
}

TEST(CommandLine, DumpReplacesBytesThatAreNotUtf8AndTheStoreIsStillCommitted) {
  const std::string dir = ::testing::TempDir() + "/automation-utf8-" + std::to_string(getpid());
  // The first run has to start with an empty store and create the directory itself.
  std::filesystem::remove_all(dir);
  // A store text with a lone continuation byte and a cut-off sequence.
  RunResult r = run("--scene Small --data-dir " + dir + " --dump " + dir + "/end.json",
                    "store set Name text ab\x80"
                    "cd\xe2\x82\n"
                    "store set CoinsAmount int 7\n"
                    "dump -\n"
                    "frames 1\n");
  ASSERT_EQ(r.code, 0) << r.out;
  // The lone byte \x80 becomes one replacement character, and the two bytes of the unfinished
  // sequence \xe2\x82 become one between them.
  EXPECT_NE(r.out.find("\"ab\xef\xbf\xbd"
                       "cd\xef\xbf\xbd\""),
            std::string::npos)
      << "U+FFFD in place of each bad sequence: " << r.out;
  const auto end = readJson(dir + "/end.json");
  EXPECT_EQ(end["store"]["CoinsAmount"]["value"], 7);
  // The run's changes reached the store file.
  RunResult again = run("--scene Small --frames 0 --data-dir " + dir + " --dump -", {}, false);
  EXPECT_EQ(nlohmann::json::parse(again.out)["store"]["CoinsAmount"]["value"], 7) << again.out;
}

TEST(CommandLine, HashReachesALaterButtonOfALevelList) {
  // The earth level list creates its buttons from one template: all share one path.
  const std::string cmd =
      "printf 'store set Level2 int 1\\nframes 2\\nclick Canvas/Spacer/LevelButton#2\\n"
      "frames 120\\n' | " +
      std::string(EMBER_BINARY) + " --headless --data-dir " + ::testing::TempDir() +
      "/automation-list-" + std::to_string(getpid()) +
      " --scene SelectLevelEarth --script - --dump - 2>&1";
  // The script waits two frames before the click so that the list can create its buttons, then
  // gives the scene change 120 frames. The output is parsed whole, so nothing but the dump may be
  // printed.
  const RunResult r = testing_support::runCommand(cmd);
  ASSERT_EQ(r.code, 0) << r.out.substr(0, 300);
  EXPECT_EQ(nlohmann::json::parse(r.out)["scene"]["name"], "Level2");
}

TEST(CommandLine, DumpRecordsTheAdClient) {
  // The real game's first level places a banner, an interstitial and the rewarded video.
  const std::string cmd = std::string(EMBER_BINARY) + " --headless --data-dir " +
                          ::testing::TempDir() + "/automation-ads-" + std::to_string(getpid()) +
                          " --scene Level1 --frames 2 --dump - 2>/dev/null";
  const RunResult r = testing_support::runCommand(cmd);
  ASSERT_EQ(r.code, 0) << r.out;
  const auto ads = nlohmann::json::parse(r.out)["ads"];
  nlohmann::json banner;
  int loaded = 0;
  for (auto& a : ads) {
    // The banner stays null until a matching record is found, so the check after the loop tells a
    // missing banner from one with wrong values.
    if (a["kind"] == "banner" && a["action"] == "create") banner = a;
    // The comparison adds 1 for a loaded ad and 0 for any other action.
    loaded += a["action"] == "loaded";
    EXPECT_TRUE(a["testDevice"].is_boolean()) << a;
  }
  ASSERT_FALSE(banner.is_null()) << ads;
  EXPECT_EQ(banner["frame"], 0);
  EXPECT_FALSE(banner["adUnitId"].get<std::string>().empty());
  EXPECT_EQ(banner["size"], "320x30");
  EXPECT_EQ(banner["position"], "bottom");
  EXPECT_EQ(loaded, 3) << "banner, interstitial and video arrive a frame after their requests";
}

TEST(CommandLine, UnknownSceneAndOptionFailClearly) {
  EXPECT_EQ(run("--scene Nowhere --frames 1").code, 2);
  RunResult r = run("--bogus");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("unknown option '--bogus'"), std::string::npos);
}

TEST(CommandLine, WindowWithoutDisplaySaysHowToRunHeadless) {
  // Removing the three variables leaves the program without a display even on a desktop machine.
  // The timeout ends a run that hangs, and the check for the hint then fails instead of blocking
  // the suite.
  const std::string cmd =
      std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 ") +
      EMBER_BINARY + " --content " + EMBER_TEST_DIR + "/fixtures/content --data-dir " +
      ::testing::TempDir() + "/automation-nodisplay-" + std::to_string(getpid()) +
      " --frames 1 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  const int status = pclose(p);
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(out.find("--headless"), std::string::npos) << out;
  // One line in all: the user gets a single clear message and no trail of errors from the window
  // library.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

// In process: `call` reaches operations by name with a converted argument.
TEST(Automation, CallConvertsTheArgumentForTheOperation) {
  ember::Engine w({});
  auto& o = w.createObject("P");
  auto& probe = static_cast<testing_support::Probe&>(
      o.addComponent(ember::TypeRegistry::global().create("Probe")));
  std::istringstream text("call P add 4\ncall P setSpeed 2.5\ncall P say hi\ncall P bump\n");
  ember::Script s;
  std::string err;
  ASSERT_TRUE(ember::Script::parse(text, "t", s, err)) << err;
  ember::Automation a(w, &s, -1);
  while (a.beforeFrame(err) == ember::Automation::Step::Frame) w.frame();
  EXPECT_TRUE(err.empty()) << err;
  // "add 4" and "bump" act on the same counter: 4 + 1 = 5.
  EXPECT_EQ(probe.count, 5);
  EXPECT_FLOAT_EQ(probe.speed, 2.5f);
  EXPECT_EQ(probe.label, "hi");
  for (const char* line : {"call P add four\n", "call P setSpeed inf\n", "call P setSpeed nan\n"}) {
    std::istringstream bad(line);
    // Parsing succeeds even with a bad argument, because the type an operation takes is known only
    // once its object is looked up. The error therefore comes from beforeFrame(), with the line
    // number kept from parsing.
    ASSERT_TRUE(ember::Script::parse(bad, "t", s, err));
    ember::Automation b(w, &s, -1);
    EXPECT_EQ(b.beforeFrame(err), ember::Automation::Step::Error) << line;
    EXPECT_NE(err.find("t:1: '"), std::string::npos) << err;
    EXPECT_NE(err.find("' does not take the argument '"), std::string::npos) << err;
  }
  // The refused calls must not have reached the component, so the speed is still the one set by
  // the first script.
  EXPECT_FLOAT_EQ(probe.speed, 2.5f);
}

// --- in process: the pointer, focus and addressing commands

std::vector<std::string>& pointerCalls() {
  // One list for all buttons, because the tests compare the order of calls across objects as well
  // as within one.
  static std::vector<std::string> c;
  return c;
}

// Records pointer calls as "object:event/pointer".
class PointerLog : public ember::Component {
 public:
  void onPointerDown(const ember::PointerEvent& e) override { note("down", e); }
  void onPointerUp(const ember::PointerEvent& e) override { note("up", e); }
  void onPointerEnter(const ember::PointerEvent& e) override { note("enter", e); }
  void onPointerHover(const ember::PointerEvent& e) override { note("hover", e); }
  void onPointerLeave(const ember::PointerEvent& e) override { note("leave", e); }
  void clicked() { pointerCalls().push_back(gameObject().name() + ":clicked"); }
  void bump() { ++bumps; }
  int bumps = 0;

 private:
  void note(const char* ev, const ember::PointerEvent& e) {
    // The pointer's number is recorded so that calls caused by different fingers and by the mouse
    // can be told apart.
    pointerCalls().push_back(gameObject().name() + ":" + ev + "/" + std::to_string(e.pointer));
  }
};
const ember::Registrar<PointerLog> kPointerLog("AutomationPointerLog", [](auto& t) {
  t.op("clicked", &PointerLog::clicked).op("bump", &PointerLog::bump);
});

using Calls = std::vector<std::string>;

// The engine is declared before the canvas because members are initialised in that order and the
// canvas is created in the engine. State such as held keys, hovered objects and the store lives in
// the engine, so it carries over from one script() call to the next.
struct Rig {
  ember::Engine w;
  ember::GameObject& canvas;
  explicit Rig(ember::WorldConfig cfg = {}) : w(std::move(cfg)), canvas(w.createObject("Canvas")) {
    canvas.canvas = std::make_unique<ember::Canvas>();
    pointerCalls().clear();
  }
  // A button of 100x100 screen units at `at`, with a log; a click calls its `clicked`.
  PointerLog& button(const char* name, ember::Vec2 at, ember::GameObject* parent = nullptr) {
    ember::GameObject& o = w.createObject(name, parent ? parent : &canvas);
    o.rect = std::make_unique<ember::RectBox>();
    o.rect->size = {100, 100};
    o.transform.setLocalPosition({at.x, at.y, 0});
    o.button = std::make_unique<ember::Button>();
    auto& log = static_cast<PointerLog&>(
        o.addComponent(ember::TypeRegistry::global().create("AutomationPointerLog")));
    // The click goes through the same lookup by component type and operation name as any other
    // wired button, with the button's own object as the target.
    o.button->onClick.push_back({ember::ObjectRef(&o), "AutomationPointerLog", "clicked", {}});
    return log;
  }
  // Runs the script to its end; the error, if any.
  std::string script(const std::string& text) {
    std::istringstream in(text);
    ember::Script s;
    std::string err;
    // A parse error and a run-time error come back in the same way, so callers compare with an
    // empty text for success.
    if (!ember::Script::parse(in, "t", s, err)) return err;
    ember::Automation a(w, &s, -1);
    // beforeFrame() runs commands until one needs a frame or the script ends. The break after
    // w.frame() leaves just the switch, so the loop goes on to the next commands; the two returns
    // are the ways out.
    for (;;) switch (a.beforeFrame(err)) {
        case ember::Automation::Step::Frame:
          w.frame();
          break;
        case ember::Automation::Step::Stop:
          return {};
        case ember::Automation::Step::Error:
          return err;
      }
  }
};

TEST(Automation, FingersAreTouchesOfTheirOwnInScreenSpace) {
  Rig r;
  r.button("Move", {-300, -200});
  r.button("Jump", {300, -200});
  // Two fingers at once; the first slides off its button before lifting (no click), the second
  // lifts where it went down (a click).
  ASSERT_EQ(r.script("finger down 0 -300 -200\n"
                     "finger down 7 310 -190\n"
                     "frames 1\n"
                     "finger move 0 0 300\n"
                     "frames 1\n"
                     "finger up 0 0 300\n"
                     "finger up 7 310 -190\n"
                     "frames 1\n"),
            "");
  // A finger's pointer number is 2000 plus its ID, so 0 and 7 appear as 2000 and 2007 and stay
  // clear of the mouse, which is 0. The first button still gets the "up" after the finger has left
  // it, but no click.
  EXPECT_EQ(pointerCalls(),
            (Calls{"Move:enter/2000", "Move:down/2000", "Jump:enter/2007", "Jump:down/2007",
                   "Move:hover/2000", "Jump:hover/2007", "Move:leave/2000", "Jump:hover/2007",
                   "Move:up/2000", "Jump:up/2007", "Jump:clicked", "Jump:leave/2007"}));
  EXPECT_FALSE(r.w.input().pointerIsDown(2000));
}

TEST(Automation, HoverStaysOnTheObjectUntilLeave) {
  Rig r;
  r.button("A", {0, 0});
  r.button("B", {0, 0});  // on top of A: a real pointer at (0, 0) would be over B
  ASSERT_EQ(r.script("hover A\nframes 2\nleave A\nframes 1\nhover B\nhover A\nframes 1\n"), "");
  // Two frames of hovering give two hover calls on A, although B lies on top at the same point.
  // Later "hover B" and "hover A" come with no frame between them, so B is entered and left
  // without a hover call.
  EXPECT_EQ(pointerCalls(), (Calls{"A:enter/0", "A:hover/0", "A:hover/0", "A:leave/0", "B:enter/0",
                                   "B:leave/0", "A:enter/0", "A:hover/0"}))
      << "a second hover moves the mouse on, in order";
}

TEST(Automation, HashAddressesTheNthObjectWithThePath) {
  Rig r;
  ember::GameObject& list = r.w.createObject("List", &r.canvas);
  std::vector<PointerLog*> items;
  // The three share the path Canvas/List/Item and stand at x = -200, 0 and 200, so their 100-unit
  // boxes do not overlap and a click reaches the one addressed.
  for (int i = 0; i < 3; ++i) items.push_back(&r.button("Item", {-200.0f + 200 * i, 0}, &list));
  items[0]->gameObject().setActive(false);  // counted all the same: scene order, active or not
  PointerLog& odd = r.button("Item#2", {0, 300}, &list);  // a name that looks like an address
  ASSERT_EQ(r.script("call Canvas/List/Item#3 bump\n"
                     "call Item#2 bump\n"
                     "call Item bump\n"
                     "click Canvas/List/Item#3\n"
                     "frames 2\n"),
            "");
  // "Item#3" still means the third object although the first is inactive; the plain name skips the
  // inactive one and takes the second.
  EXPECT_EQ(items[0]->bumps, 0);
  EXPECT_EQ(items[1]->bumps, 1) << "a plain name is the first active one";
  EXPECT_EQ(items[2]->bumps, 1);
  EXPECT_EQ(odd.bumps, 1) << "an object called 'Item#2' is found by its own name";
  EXPECT_NE(std::find(pointerCalls().begin(), pointerCalls().end(), "Item:clicked"),
            pointerCalls().end());
  // Three objects have this path. The one named "Item#2" has a path of its own and does not raise
  // the count, and the error repeats the address as written.
  EXPECT_NE(r.script("call Canvas/List/Item#5 bump\n").find("t:1: no object 'Canvas/List/Item#5'"),
            std::string::npos);
}

TEST(Automation, BackgroundLetsKeysGoAndCommitsTheStore) {
  const std::string dir = ::testing::TempDir() + "/automation-focus-" + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  // Unlike the other rigs, this one gets a data directory, because the test reads the store file
  // back from disk.
  Rig r({"", dir, 1});
  ASSERT_EQ(r.script("key down right\nframes 1\n"), "");
  EXPECT_TRUE(r.w.input().held(ember::Key::Right));
  // Taken just before the store is changed, so that the difference of one below counts the write
  // made on going to the background and none from earlier.
  const uint64_t written = r.w.prefs().filesWritten();
  ASSERT_EQ(r.script("store set CoinsAmount int 4\nbackground\n"), "");
  EXPECT_TRUE(ember::inBackground(r.w));
  EXPECT_EQ(r.w.prefs().filesWritten(), written + 1) << "on disk before the app is away";
  // Read from the file and not from the running store, which would hold the value even if nothing
  // had been written.
  EXPECT_NE(readJson(r.w.prefs().path()).dump().find("CoinsAmount"), std::string::npos);
  ASSERT_EQ(r.script("foreground\nframes 1\n"), "");
  EXPECT_FALSE(ember::inBackground(r.w));
  EXPECT_FALSE(r.w.input().held(ember::Key::Right)) << "the key let go while away stays up";
  // The release is delivered in the first frame after the return, so game code that waits for a
  // key to go up still gets to see it.
  EXPECT_TRUE(r.w.input().wentUp(ember::Key::Right));
}

// The frame loop bounds its own physics catch-up, whatever wrote the time scale.
TEST(Automation, NoTimeScaleHangsTheFrameLoop) {
  ember::Engine w({});
  // Infinity, a huge finite number, not-a-number, and 250, an ordinary value that is still above
  // the 100 the script command allows.
  for (float scale : {std::numeric_limits<float>::infinity(), 1e15f,
                      std::numeric_limits<float>::quiet_NaN(), 250.0f}) {
    w.mutableTime().timeScale = scale;  // past the setter
    // A backlog of 1e12 seconds would mean an endless run of physics steps if the frame tried to
    // catch up in full, so returning from w.frame() is already part of the test.
    w.mutableTime().physicsAccumulator = 1e12;
    w.frame();
    EXPECT_LE(w.timeScale(), ember::Time::kMaxTimeScale) << scale;
    // Not-a-number compares false with everything, so a plain upper limit would let it through; it
    // has to become 0, which stops the clock.
    if (std::isnan(scale))
      EXPECT_EQ(w.timeScale(), 0.0f);
    else
      EXPECT_LT(w.time().physicsAccumulator, ember::Time::kPhysicsStep) << scale;
    // Game time is a running sum, so a single infinite or not-a-number step would spoil it for the
    // rest of the run.
    EXPECT_TRUE(std::isfinite(w.time().time())) << scale;
  }
}

}  // namespace
