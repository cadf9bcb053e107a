// The automation command line: script checking with line numbers, the commands, and the state
// dump with every listed field, through the real binary and in process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Automation.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/SceneCatalogue.h"
#include "support/CaseName.h"
#include "support/Probe.h"

namespace {

struct RunResult {
  int code;
  std::string out;
};

RunResult run(const std::string& args, const std::string& script = {}) {
  const std::string dir = ::testing::TempDir();
  std::string cmd = std::string(EMBER_BINARY) + " --headless --content " + EMBER_TEST_DIR +
                    "/fixtures/content --data-dir " + dir + "/automation-data-" +
                    std::to_string(getpid()) + " " + args;
  if (!script.empty()) {
    // CTest runs tests side by side: each script gets a file of its own.
    static int serial = 0;
    const std::string file = dir + "/automation-script-" + std::to_string(getpid()) + "-" +
                             std::to_string(++serial) + ".txt";
    std::ofstream(file) << script;
    cmd += " --script " + file;
  }
  cmd += " 2>&1";
  RunResult r{0, {}};
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  while (fgets(buf, sizeof buf, p)) r.out += buf;
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

nlohmann::json readJson(const std::string& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

TEST(CommandLine, ListScenesPrintsTheCatalogueInBuildOrder) {
  RunResult r = run("--list-scenes");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "0 Small\n1 Other\n");
}

TEST(CommandLine, DumpHasEveryListedField) {
  const std::string dump = ::testing::TempDir() + "/dump-small.json";
  RunResult r = run("--scene Small --frames 30 --dump " + dump);
  ASSERT_EQ(r.code, 0) << r.out;
  const auto j = readJson(dump);
  for (const char* k : {"frame", "time", "realtime", "timeScale", "scene", "objects", "store",
                        "log", "sounds", "loads", "quit"})
    EXPECT_TRUE(j.contains(k)) << k;
  EXPECT_EQ(j.size(), 11u);
  EXPECT_EQ(j["frame"], 30);
  EXPECT_NEAR(j["time"].get<double>(), 0.5, 1e-9);
  EXPECT_EQ(j["scene"], (nlohmann::json{{"name", "Small"}, {"index", 0}}));
  std::map<std::string, nlohmann::json> byPath;
  for (auto& o : j["objects"]) byPath[o["path"]] = o;
  // Parents come before their children.
  EXPECT_EQ(j["objects"][3]["path"], "Canvas");
  EXPECT_EQ(j["objects"][4]["path"], "Canvas/LifeText");
  for (auto& [path, o] : byPath)
    for (const char* k : {"path", "name", "tag", "layer", "active", "activeSelf", "position",
                          "localPosition", "rotation", "localScale", "components"})
      EXPECT_TRUE(o.contains(k)) << path << " " << k;
  EXPECT_EQ(byPath["Canvas/LifeText"]["text"], "x 3");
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
              "dump " + dir + "/dump-mid.json\n"
              "load Other\n"
              "frames 2\n");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto mid = readJson(dir + "/dump-mid.json");
  EXPECT_EQ(mid["frame"], 10);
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
  EXPECT_EQ(end["frame"], 12);
  EXPECT_EQ(end["scene"]["name"], "Other");
  ASSERT_EQ(end["loads"].size(), 2u);
  EXPECT_EQ(end["loads"][1], (nlohmann::json{{"frame", 10}, {"scene", "Other"}}));
}

struct ScriptError {
  const char* script;
  const char* expect;
};
void PrintTo(const ScriptError& c, std::ostream* os) { *os << c.script; }


class ScriptErrors : public ::testing::TestWithParam<ScriptError> {};

TEST_P(ScriptErrors, StopWithTheLineNumberAndNonZeroExit) {
  RunResult r = run("--scene Small", GetParam().script);
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find(GetParam().expect), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    ::testing::Values(ScriptError{"frames 1\njump\n", ".txt:2: unknown command 'jump'"},
                      ScriptError{"key down space\n", ":1: unknown key 'space'"},
                      ScriptError{"frames -3\n", ":1: frames takes a whole number"},
                      ScriptError{"frames 2\n\npress Nobody\n", ":3: no object 'Nobody'"},
                      ScriptError{"release Canvas/Play\n", ":1: 'Canvas/Play' was not pressed"},
                      ScriptError{"call Crate fly\n", ":1: 'Crate' has no component with an operation 'fly'"},
                      ScriptError{"slider LifeText 1\n", ":1: 'Canvas/LifeText' has no slider"},
                      ScriptError{"load Level99\n", ":1: no scene 'Level99' in the scene catalogue"},
                      ScriptError{"store set K bool 1\n", ":1: store value type must be"}),
    [](const auto& i) { return testing_support::caseName(i.param.script); });

TEST(CommandLine, UnknownSceneAndOptionFailClearly) {
  EXPECT_EQ(run("--scene Nowhere --frames 1").code, 1);
  RunResult r = run("--bogus");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("unknown option '--bogus'"), std::string::npos);
}

TEST(CommandLine, WindowWithoutDisplaySaysHowToRunHeadless) {
  std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 ") +
                          EMBER_BINARY + " --content " + EMBER_TEST_DIR +
                          "/fixtures/content --frames 1 2>&1";
  // A data directory of its own: another copy of the game holding the default one would add
  // its own line to the output.
  cmd.insert(cmd.find(" 2>&1"), " --data-dir " + ::testing::TempDir() + "/nodisplay-data-" +
                                    std::to_string(getpid()));
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  const int status = pclose(p);
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(out.find("--headless"), std::string::npos) << out;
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
  EXPECT_EQ(probe.count, 5);
  EXPECT_FLOAT_EQ(probe.speed, 2.5f);
  EXPECT_EQ(probe.label, "hi");
  std::istringstream bad("call P add four\n");
  ASSERT_TRUE(ember::Script::parse(bad, "t", s, err));
  ember::Automation b(w, &s, -1);
  EXPECT_EQ(b.beforeFrame(err), ember::Automation::Step::Error);
  EXPECT_NE(err.find("t:1: 'add' does not take the argument 'four'"), std::string::npos) << err;
}

}  // namespace
