// Hostile content: numbers out of range, nesting and fan-out beyond the bounds, templates that
// contain themselves, broken recipes. Each gives one clear error that names the file, the object
// path and the field (the template's own file for an error inside a template), and the binary
// exits 2 for such data on its command line, never with a signal or a hang.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Engine.h"
#include "support/Probe.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// One row of the scene table. The text is an owning string because some rows are assembled at run
// time by repeat() and fanOut(), so no literal exists to point at.
struct BadScene {
  const char* name;
  std::string text;
  const char* expect;  // a part of the error
};
// GoogleTest finds this overload through the namespace of BadScene and uses it when it prints the
// parameter. The row's name is enough; the text can run to hundreds of thousands of characters.
void PrintTo(const BadScene& c, std::ostream* os) {
  *os << c.name;
}

// A count of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Templates T0..Tn, each holding `fan` copies of the one before: fan^n objects from a few lines.
std::string fanOut(int fan, int levels) {
  // T0 is the leaf, so level 1 already has something to refer to. With fan 10 and 6 levels the
  // text holds just 60 template references, yet expanding T6 asks for 1 + 10 + ... + 1000000 =
  // 1111111 objects.
  Json templates = {{"T0", {{"name", "Leaf"}}}};
  for (int l = 1; l <= levels; ++l) {
    Json children = Json::array();
    for (int i = 0; i < fan; ++i)
      children.push_back(
          {{"name", "c" + std::to_string(i)}, {"template", "T" + std::to_string(l - 1)}});
    templates["T" + std::to_string(l)] = {{"name", "N"}, {"children", children}};
  }
  // The extra pair of braces around the root object matters: it makes "objects" an array with one
  // object in it instead of the object itself.
  return Json{{"templates", templates},
              {"objects", {{{"name", "Root"}, {"template", "T" + std::to_string(levels)}}}}}
      .dump();
}

// Rows run as Table/HostileScene, while the plain TEST of the same name further down runs as
// HostileScene, so a test filter has to name both to cover the two.
class HostileScene : public ::testing::TestWithParam<BadScene> {};

TEST_P(HostileScene, FailsWithOneLineNamingFileObjectAndField) {
  const BadScene& c = GetParam();
  ember::Engine w({});
  ember::SceneLoader loader(w);
  ember::SceneLoader::Built built;
  std::string err;
  EXPECT_FALSE(loader.buildText(c.text, "bad.json", built, err));
  // Searching backwards from position 0 can match at position 0 alone, so this is a prefix test:
  // the name handed to buildText has to open the message.
  EXPECT_EQ(err.rfind("bad.json: ", 0), 0u) << err;
  EXPECT_NE(err.find(c.expect), std::string::npos) << err;
  // The command-line test at the end counts exactly one newline on stderr, which an error
  // containing its own line break would upset.
  EXPECT_EQ(err.find('\n'), std::string::npos) << err;
  EXPECT_LT(err.size(), 400u) << err;  // a hostile value is never quoted whole
  // A failed build must not hand over part of a scene, even when the bad field comes after objects
  // that were fine.
  EXPECT_TRUE(built.roots.empty());
}

// Left open on purpose: a row appends one field and then closes the object, the array and the root
// with }]}. Adding "layer": 32}]} gives {"objects": [{"name": "A", "layer": 32}]}.
const std::string kObj = R"({"objects": [{"name": "A", )";
// The sizes pick which check answers. 1e400 does not fit a double, so the JSON parser refuses it;
// 1e39 does fit, but exceeds the largest float (about 3.4e38) and has to be caught by a field's
// range. 4294967296 is 2^32, which would wrap to 0 in 32 bits. The "Big" row makes just 101
// objects, far below 50000, but copies about 5 million array values, so it needs its own bound.
// Names become test names: unique, with letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileScene,
    ::testing::Values(
        BadScene{"number_overflows_json", kObj + R"("position": [1e400, 0]}]})", "not valid JSON"},
        BadScene{"position_beyond_float", kObj + R"("position": [1e39, 0, 0]}]})",
                 "object 'A', field 'position': expected [x, y] or [x, y, z], each a number "
                 "from -100000 to 100000"},
        BadScene{"rotation_huge", kObj + R"("rotation": 1e20}]})", "field 'rotation'"},
        BadScene{"scale_huge", kObj + R"("scale": [1e20, 1]}]})", "field 'scale'"},
        BadScene{"collider_size_huge", kObj + R"("collider": {"size": [1e20, 1]}}]})",
                 "field 'collider.size': expected [x, y], each a number above 0, at most 100000"},
        BadScene{"collider_size_zero", kObj + R"("collider": {"size": [0, 1]}}]})",
                 "field 'collider.size'"},
        BadScene{"sprite_size_negative", kObj + R"("sprite": {"size": [-1, 1]}}]})",
                 "field 'sprite.size'"},
        BadScene{"collider_offset_huge", kObj + R"("collider": {"offset": [0, 1e39]}}]})",
                 "field 'collider.offset'"},
        BadScene{"velocity_huge", kObj + R"("body": {"velocity": [1e20, 0]}}]})",
                 "field 'body.velocity': expected [x, y], each a number from -10000 to 10000"},
        BadScene{"mass_zero", kObj + R"("body": {"mass": 0}}]})", "field 'body.mass'"},
        BadScene{"layer_out_of_range", kObj + R"("layer": 32}]})",
                 "field 'layer': expected a layer number from 0 to 31"},
        BadScene{"layer_negative", kObj + R"("layer": -1}]})", "field 'layer'"},
        BadScene{"volume_above_one", kObj + R"("audio": {"volume": 2}}]})", "field 'audio.volume'"},
        BadScene{"float_field_beyond_float",
                 kObj + R"("components": [{"type": "Probe", "fields": {"speed": 1e39}}]}]})",
                 "field 'components[0].speed': (Probe) expected a number from -1e+09 to 1e+09"},
        BadScene{"int_field_beyond_int",
                 kObj + R"("components": [{"type": "Probe", "fields": {"count": 1e12}}]}]})",
                 "field 'components[0].count'"},
        BadScene{"int_field_too_big",
                 kObj + R"("components": [{"type": "Probe", "fields": {"count": 4294967296}}]}]})",
                 "field 'components[0].count': (Probe) expected a whole number from"},
        BadScene{"deep_json_in_a_comment",
                 kObj + R"("comment": )" + repeat("[", 100000) + repeat("]", 100000) + "}]}",
                 "nest deeper than 100 levels"},
        BadScene{"deep_children",
                 R"({"objects": )" + repeat(R"([{"name": "A", "children": )", 3000) + "[]" +
                     repeat("}]", 3000) + "}",
                 "nest deeper than 100 levels"},
        BadScene{
            "template_contains_itself_unused",
            R"({"templates": {"T": {"name": "T", "children": [{"name": "x", "template": "T"}]}},
                     "objects": []})",
            "object 'template T/x', field 'template': template 'T' contains itself (T > T)"},
        BadScene{
            "templates_based_on_each_other",
            R"({"templates": {"T": {"name": "T", "template": "U"}, "U": {"name": "U", "template": "T"}},
                     "objects": [{"name": "A", "template": "T"}]})",
            "contains itself (T > U > T)"},
        BadScene{"fan_out_to_a_million", fanOut(10, 6), "makes more than 50000 objects"},
        BadScene{"template_copied_too_often",
                 R"({"templates": {"Big": {"name": "B", "comment": [)" + repeat("0,", 50000) +
                     R"(0]}}, "objects": [)" + repeat(R"({"name": "A", "template": "Big"},)", 100) +
                     R"({"name": "A", "template": "Big"}]})",
                 "copies more than"},
        BadScene{"huge_name_is_cut_short",
                 R"({"objects": [{"name": ")" + std::string(100000, 'x') + R"(", "layer": 99}]})",
                 "x..."}),
    [](const auto& info) { return std::string(info.param.name); });

// Objects nest within a bound even when each template is shallow: T1 holds T0, T2 holds T1, ...
TEST(HostileScene, TemplatesInsideTemplatesStayWithinTheNestingBound) {
  // The JSON as written nests only five containers deep and expands to 41 objects in a single
  // chain, R being T40 and the last child T0. Neither the limit of 100 JSON levels nor that of
  // 50000 objects applies, which leaves the object nesting bound of 32 to stop it.
  Json templates = {{"T0", {{"name", "L"}}}};
  for (int l = 1; l <= 40; ++l)
    templates["T" + std::to_string(l)] = {
        {"name", "N"}, {"children", {{{"name", "c"}, {"template", "T" + std::to_string(l - 1)}}}}};
  ember::Engine w({});
  ember::SceneLoader loader(w);
  ember::SceneLoader::Built built;
  std::string err;
  EXPECT_FALSE(loader.buildJson(
      {{"templates", templates}, {"objects", {{{"name", "R"}, {"template", "T40"}}}}}, "deep.json",
      built, err));
  EXPECT_NE(err.find("nest deeper than 32"), std::string::npos) << err;
}

// A content folder written for one test: templates, art and sound catalogues, scenes.
struct ContentDir {
  // Tests declare this before their Engine, so the engine is destroyed first and the folder is
  // still there for as long as the engine lives.
  fs::path dir;
  // The process id keeps test processes running side by side out of each other's folders; within
  // one process the name has to do that, so it should differ between tests.
  explicit ContentDir(const std::string& name)
      : dir(fs::path(::testing::TempDir()) / ("hostile-" + name + "-" + std::to_string(getpid()))) {
    // Clears what an interrupted run with the same name and process id may have left, since a
    // stray template or scene would change what gets loaded.
    fs::remove_all(dir);
    // Also creates the content folder itself. The subfolders must exist before write() is called,
    // because opening an ofstream does not create directories.
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates" / "hazards");
    fs::create_directories(dir / "art");
    fs::create_directories(dir / "sound");
    // A minimal content set, one empty scene called S, so that a test replaces or adds just the
    // file it is about.
    write("scenes/catalogue.json", R"({"scenes": [{"name": "S", "file": "s.json"}]})");
    write("scenes/s.json", R"({"objects": []})");
  }
  // Runs on an early return from a failed ASSERT as well, so failing tests leave no folder behind.
  ~ContentDir() { fs::remove_all(dir); }
  void write(const std::string& rel, const std::string& text) const {
    // Opening truncates, so a second write replaces the file. The temporary stream closes at the
    // end of the statement, which puts the text on disk before an engine reads it.
    std::ofstream(dir / rel) << text;
  }
  std::string path(const std::string& rel) const { return (dir / rel).string(); }
};

// The same broken template is reached in two ways, as the base of a scene object and through a
// component's "target" field. Both must blame the template's file and use the path inside the
// template, not the scene that happened to use it.
TEST(HostileTemplate, AnErrorInsideATemplateFileNamesThatFile) {
  ContentDir c("template-file");
  c.write("templates/hazards/Arrow.json",
          R"({"name": "Arrow", "children": [{"name": "Tip", "collider": {"size": [1e39, 1]}}]})");
  for (const char* use : {R"({"name": "A", "template": "Arrow"})",
                          R"({"name": "A", "components": [{"type": "Probe", "fields":
                                {"target": {"template": "Arrow"}}}]})"}) {
    SCOPED_TRACE(use);
    c.write("scenes/s.json", std::string(R"({"objects": [)") + use + "]}");
    ember::Engine w({c.dir.string(), "", 1});
    std::string err;
    // Loading the content succeeds although Arrow holds a size of 1e39: field values in a template
    // are reported when a scene that uses it is built. Only then is an error expected.
    ASSERT_TRUE(w.loadContent(err)) << err;
    EXPECT_FALSE(w.loadSceneNow("S", err));
    EXPECT_EQ(err.rfind(c.path("templates/hazards/Arrow.json") +
                            ": object 'template Arrow/Tip', field 'collider.size': ",
                        0),
              0u)
        << err;
  }
}

// The counterpart of the test above: Arrow itself is fine and the layer of 40, beyond the maximum
// of 31, is written in the scene, so the scene file and its object A are named.
TEST(HostileTemplate, AnOverrideErrorNamesTheSceneFile) {
  ContentDir c("override");
  c.write("templates/hazards/Arrow.json", R"({"name": "Arrow"})");
  c.write("scenes/s.json", R"({"objects": [{"name": "A", "template": "Arrow", "layer": 40}]})");
  ember::Engine w({c.dir.string(), "", 1});
  std::string err;
  ASSERT_TRUE(w.loadContent(err)) << err;
  EXPECT_FALSE(w.loadSceneNow("S", err));
  EXPECT_EQ(err.rfind(c.path("scenes/s.json") + ": object 'A', field 'layer'", 0), 0u) << err;
}

// A row replaces or adds one file in a fresh ContentDir. Plain pointers suffice here because the
// texts are literals.
struct BadRecipe {
  const char* name;
  const char* file;  // under the content folder
  const char* text;
  const char* expect;
};
void PrintTo(const BadRecipe& c, std::ostream* os) {
  *os << c.name;
}

class HostileRecipe : public ::testing::TestWithParam<BadRecipe> {};

// Unlike the field errors in templates above, these must already fail in loadContent, before a
// scene is asked for. The row's name doubles as the folder name, giving each row its own folder.
TEST_P(HostileRecipe, ContentLoadNamesTheFileTheEntryAndTheField) {
  const BadRecipe& c = GetParam();
  ContentDir dir(c.name);
  dir.write(c.file, c.text);
  ember::Engine w({dir.dir.string(), "", 1});
  std::string err;
  EXPECT_FALSE(w.loadContent(err));
  EXPECT_EQ(err.rfind(dir.path(c.file) + ": ", 0), 0u) << err;
  EXPECT_NE(err.find(c.expect), std::string::npos) << err;
}

// A few rows depend on arithmetic. At a bpm of 1e-300 one beat lasts 60 / 1e-300 = 6e301 s, still
// a finite double, so the 600 s limit has to catch it, not a test for infinity. The gradient's 3e9
// is above the 32-bit signed maximum of 2147483647. The brackets in template_deep are never
// closed, so the depth has to be reported before the parser reaches the end and finds the text
// incomplete.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileRecipe,
    ::testing::Values(
        BadRecipe{"sprite_size_huge", "art/sprites.json", R"({"s": {"size": [1e20, 4]}})",
                  "sprite 's': field 'size'"},
        BadRecipe{
            "sprite_coordinate_huge", "art/sprites.json",
            R"({"s": {"size": [4, 4], "shapes": [{"rect": [0, 0, 1e39, 1]}]}})",
            "sprite 's': field 'shapes[0].rect': expected 4 numbers, each a number from -4096"},
        BadRecipe{
            "sprite_gradient_huge", "art/sprites.json",
            R"({"s": {"size": [4, 4], "shapes": [{"gradient": [0, 0, 3e9, 3e9], "from": "#000000", "to": "#ffffff"}]}})",
            "field 'shapes[0].gradient'"},
        BadRecipe{"sprite_seed_beyond_int", "art/sprites.json",
                  R"({"s": {"size": [4, 4], "shapes": [{"noise": [0, 0, 4, 4], "seed": 1e300}]}})",
                  "field 'shapes[0].seed'"},
        BadRecipe{
            "sprite_too_much_drawing", "art/sprites.json",
            R"({"s": {"size": [1024, 1024], "shapes": [{"poly": [0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1]}]}})",
            "too much drawing"},
        BadRecipe{"sound_duration_huge", "sound/clips.json",
                  R"({"c": {"wave": "sine", "duration": 1e30}})", "clip 'c': field 'duration'"},
        BadRecipe{"sound_delay_huge", "sound/clips.json",
                  R"({"c": {"wave": "sine", "layers": [{"wave": "saw", "delay": 1e30}]}})",
                  "field 'layers[0].delay'"},
        BadRecipe{"sound_octave_overflow", "sound/clips.json",
                  R"({"c": {"music": {"bpm": 120, "tracks": [{"notes": "C99999999999"}]}}})",
                  "is not a note"},
        BadRecipe{"sound_music_endless", "sound/clips.json",
                  R"({"c": {"music": {"bpm": 1e-300, "tracks": [{"notes": "C4"}]}}})",
                  "field 'music.tracks[0].notes': the track lasts more than 600 s"},
        BadRecipe{"catalogue_not_json", "scenes/catalogue.json", R"({"scenes": [1e400]})",
                  "not valid JSON"},
        BadRecipe{"template_deep", "templates/hazards/Deep.json",
                  "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                  "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
                  "nest deeper than 100 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

// The binary with hostile data on its command line: exit 2 and one line on stderr.
TEST(HostileCommandLine, BadContentOrSceneExitsTwoWithOneLine) {
  ContentDir c("cli");
  // Must stay alive through the loop, since one case keeps a pointer into it.
  const std::string deep = repeat("[", 200000) + repeat("]", 200000);
  const struct {
    const char* scene;  // the scene file's text
    const char* args;
    const char* says;
  } cases[] = {
      {R"({"objects": [{"name": "A", "position": [1e400, 0]}]})", "--scene S", "not valid JSON"},
      {R"({"objects": [{"name": "A", "position": [1e39, 0]}]})", "--scene S", "field 'position'"},
      {R"({"objects": [{"name": "A", "body": {}, "collider": {"size": [1e20, 1]}}]})", "--scene S",
       "field 'collider.size'"},
      {deep.c_str(), "--scene S", "nest deeper than 100 levels"},
      {R"({"objects": []})", "--scene Nowhere", "'Nowhere' is not in the scene catalogue"},
  };
  // The last case has a valid scene file and an unknown scene name, so a bad argument is held to
  // the same exit status and single line as bad data.
  for (const auto& k : cases) {
    // Cut to 60 characters because the deeply nested scene is 400000 characters long.
    SCOPED_TRACE(k.args + std::string(" ") + std::string(k.scene).substr(0, 60));
    c.write("scenes/s.json", k.scene);
    // The order of the redirections matters: stderr goes to the pipe first and stdout is dropped
    // afterwards; the other way round both would be dropped. If the binary hangs, timeout ends it
    // after 60 s and exits with 124, which fails the check for 2. The data folder lies inside the
    // content folder, so it is removed with it.
    const std::string cmd = "timeout 60 " + std::string(EMBER_BINARY) + " --headless --content " +
                            c.dir.string() + " --data-dir " + c.path("data") + " --frames 2 " +
                            k.args + " 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string err;
    // A line longer than the buffer arrives in pieces, which are joined in err, so the size limits
    // no message.
    char buf[512];
    while (fgets(buf, sizeof buf, p)) err += buf;
    // This is a wait status, not an exit code, and has to be unpacked with the macros below. The
    // shell started by popen may report a death by signal as 128 plus the signal number, so a
    // normal exit alone proves little; the comparison with 2 rules that out.
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << err;
    EXPECT_EQ(WEXITSTATUS(status), 2) << err;
    EXPECT_NE(err.find(k.says), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

}  // namespace
