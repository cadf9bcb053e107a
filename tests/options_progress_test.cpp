// The progress file through the options board, the game binary run to its end: an export and
// an import round trip the whole store (confirmed before it replaces anything, the game then
// back at the main menu with it), a hostile file is refused with its reason and changes
// nothing, and a session with an import replays to the same state after the file is gone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using testing_support::fileBytes;
using testing_support::runGame;
using testing_support::writeBytes;

// Ends in a slash, so a widget's name is appended directly, as in kGame + "Export".
const std::string kGame = "Canvas/OptionBoard/Game/Progress/";
// Script lines that lead from the main menu to the options board's third page. They click the
// menu, so a script that first sets store values and loads Main has to append these after the
// load.
const std::string kOpen =
    "frames 2\nclick Canvas/Menu/Options\nframes 3\ncall Canvas/OptionBoard ShowPage 3\n"
    "frames 1\n";

// The folder name holds only the process id, so tests in one process share it; removing it on
// destruction gives the next test an empty one. Two of these alive at once would delete each
// other's files.
struct Scratch {
  fs::path dir = fs::path(::testing::TempDir()) / ("progress-" + std::to_string(::getpid()));
  Scratch() { fs::create_directories(dir); }
  ~Scratch() { fs::remove_all(dir); }
  std::string at(const std::string& name) const { return (dir / name).string(); }
  // Runs the main menu with `script` (written to a file), the progress file `file`; the exit
  // dump parsed.
  json run(const std::string& data, const std::string& file, const std::string& script,
           const std::string& extra = "") {
    // Each run overwrites the same script file, so runs go one after another.
    writeBytes(at("script.txt"), script);
    // The data folder sits inside the scratch folder under the name given: reusing a name such as
    // phone2 carries its store into the next run, a new name starts with none.
    const auto r =
        runGame("--headless --scene Main --data-dir '" + at(data) + "' --progress-file '" + file +
                "' --script '" + at("script.txt") + "' --dump - " + extra);
    EXPECT_EQ(r.code, 0) << r.err;
    // Exceptions are off, so output that is not JSON gives a discarded value and a readable
    // failure with the output in it.
    json d = json::parse(r.out, nullptr, false);
    EXPECT_FALSE(d.is_discarded()) << r.out;
    return d;
  }
};

// The result points into d, which has to outlive it; null when no object has the path.
const json* object(const json& d, const std::string& path) {
  for (const json& o : d.at("objects"))
    if (o.at("path") == path) return &o;
  return nullptr;
}

// A missing object yields "(no path)" instead of a null access, so a failed comparison names the
// path that was not there.
std::string text(const json& d, const std::string& path) {
  const json* o = object(d, path);
  return o ? o->value("text", "") : "(no " + path + ")";
}

TEST(OptionsProgress, ExportThenImportElsewhereCarriesTheWholeStoreOnceConfirmed) {
  Scratch s;
  const std::string file = s.at("carried.json");
  // LastRewardOpen goes in as text: 638000000000000000 is far above 2147483647, the largest 32-bit
  // integer.
  const json made =
      s.run("phone1", file,
            "store set Level2 int 1\nstore set Fire2 int 1\nstore set Level1_lifeScoreCount "
            "int 3\nstore set CoinsAmount int 250\nstore set KeyJump text Q\nstore set "
            "LastRewardOpen text 638000000000000000\nload Main\n" +
                kOpen + "click " + kGame + "Export\nframes 3\n");
  EXPECT_EQ(text(made, kGame + "Message"), "Saved to " + file);
  ASSERT_TRUE(fs::exists(file));

  // Another phone: its own progress, then the file's, after the question.
  const json asked = s.run(
      "phone2", file,
      "store set CoinsAmount int 5\nload Main\n" + kOpen + "click " + kGame + "Import\nframes 3\n");
  // The export message gives the full path, the question only the file's name.
  EXPECT_EQ(text(asked, kGame + "Message"),
            "Replace your progress with carried.json?\nIt has 2 levels unlocked, 250 G.");
  EXPECT_TRUE(object(asked, kGame + "Confirm")->at("active").get<bool>());
  EXPECT_EQ(asked.at("store").at("CoinsAmount").at("value"), 5) << "nothing changed yet";
  // No store value is set here: the 5 is what the run before left in phone2, so these runs depend
  // on their order.
  const json kept = s.run(
      "phone2", file,
      kOpen + "click " + kGame + "Import\nframes 3\nclick " + kGame + "Confirm/Keep\nframes 3\n");
  EXPECT_EQ(kept.at("store").at("CoinsAmount").at("value"), 5) << "kept mine";

  const json replaced = s.run("phone2", file,
                              kOpen + "click " + kGame + "Import\nframes 3\nclick " + kGame +
                                  "Confirm/Replace\nframes 5\n");
  // Comparing the whole objects catches a lost entry as well as an extra one.
  EXPECT_EQ(replaced.at("store"), made.at("store")) << "the whole store, and nothing else";
  EXPECT_EQ(replaced.at("scene").at("name"), "Main");
  EXPECT_EQ(text(replaced, "Canvas/Coins/Text"), "250 G") << "the balance follows at once";
  EXPECT_FALSE(object(replaced, "Canvas/OptionBoard")->at("active").get<bool>())
      << "the menu started again";
}

TEST(OptionsProgress, AHostileFileIsRefusedWithItsReasonAndChangesNothing) {
  Scratch s;
  // Leaves the root and entries objects open: a case adds one entry and closes with three braces,
  // so the JSON is valid and only the value is wrong.
  const std::string good = R"({"format": "emberstone-prefs", "version": 1, "entries": {)";
  // big.json is 1048577 bytes, one over 1 MiB. Its blanks are not valid JSON either, nor are the
  // unclosed brackets of deep.json, so the expected reasons also show that size and depth are
  // reported ahead of the syntax.
  const struct {
    const char* name;
    std::string bytes;  // empty: made below
    const char* reason;
  } cases[] = {
      {"big.json", std::string((1 << 20) + 1, ' '), "too large"},
      {"broken.json", "{\"format\": \"emberstone-prefs\", ", "not valid JSON"},
      {"deep.json", std::string(100000, '['), "nested more than 8 levels deep"},
      {"type.json", good + R"("CoinsAmount": {"type": "int", "value": "lots"}}})",
       "entry \"CoinsAmount\" is not a 32-bit integer"},
      {"huge-int.json", good + R"("CoinsAmount": {"type": "int", "value": 99999999999}}})",
       "is not a 32-bit integer"},
      {"other.json", R"({"format": "something else"})", "not a preferences file"},
      {"missing.json", "", "no such file"},
  };
  for (const auto& c : cases) {
    const std::string file = s.at(c.name);
    // Empty bytes write no file, which is how missing.json stays absent.
    if (!c.bytes.empty()) writeBytes(file, c.bytes);
    // Replace is clicked although no question should be open, so the 7 checked below also shows
    // that this click imports nothing.
    const json d = s.run("phone", file,
                         "store set CoinsAmount int 7\n" + kOpen + "click " + kGame +
                             "Import\nframes 3\nclick " + kGame + "Confirm/Replace\nframes 3\n");
    const std::string message = text(d, kGame + "Message");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(message.rfind(std::string("Not imported, nothing changed:\n") + c.name + ": ", 0), 0u)
        << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
    EXPECT_FALSE(object(d, kGame + "Confirm")->at("active").get<bool>()) << c.name;
    EXPECT_EQ(d.at("store").at("CoinsAmount").at("value"), 7) << c.name;
  }
  // A FIFO in the file's place does not hang the game; a folder is no file.
  ASSERT_EQ(::mkfifo(s.at("fifo.json").c_str(), 0600), 0);
  fs::create_directories(s.at("folder.json"));
  for (const char* name : {"fifo.json", "folder.json"}) {
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so
    // the run returning at all is part of the check.
    const json d = s.run("phone", s.at(name), kOpen + "click " + kGame + "Import\nframes 3\n");
    EXPECT_NE(text(d, kGame + "Message").find("cannot be read"), std::string::npos) << name;
  }
}

TEST(OptionsProgress, ASessionWithAnImportReplaysWithoutTheFile) {
  Scratch s;
  const std::string file = s.at("carried.json");
  s.run("phone1", file,
        "store set CoinsAmount int 42\nstore set Level3 int 1\n" + kOpen + "click " + kGame +
            "Export\nframes 3\n");
  const std::string rec = s.at("session.rec");
  // phone2 has no store of its own, so the 42 can come only from the import.
  const json live = s.run("phone2", file,
                          kOpen + "click " + kGame + "Import\nframes 3\nclick " + kGame +
                              "Confirm/Replace\nframes 30\n",
                          "--record '" + rec + "'");
  ASSERT_EQ(live.at("store").at("CoinsAmount").at("value"), 42);
  // Removed before the replay, which is given no data folder or progress file either: the imported
  // values have to come out of the recording.
  fs::remove(file);
  const auto replay = runGame("--headless --replay '" + rec + "'");
  EXPECT_EQ(replay.code, 0) << "the recorded offer brings the file's store: " << replay.err;
}

}  // namespace
