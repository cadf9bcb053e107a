#include "FuzzTargets.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/automation/Automation.h"
#include "engine/automation/Replayer.h"
#include "engine/base/JsonFile.h"
#include "engine/content/SceneLoader.h"
#include "engine/replay/Recording.h"
#include "engine/scene/Engine.h"
#include "engine/store/PrefsFile.h"

namespace ember::fuzz {

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

bool sameValue(const Prefs::Value& a, const Prefs::Value& b) {
  if (a.index() != b.index()) return false;
  if (auto* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    return *fa == fb || (std::isnan(*fa) && std::isnan(fb));
  }
  return a == b;
}

// One world with the game's content for the whole run, as the game has: shared templates built
// by one input stay built for the next, like scene after scene in a session.
Engine& contentWorld() {
  static std::unique_ptr<Engine> w = [] {
    WorldConfig cfg;
    cfg.contentDir = EMBER_CONTENT_DIR;
    auto world = std::make_unique<Engine>(cfg);
    world->log().setEcho(false);
    std::string err;
    if (!world->loadContent(err)) broken(err.c_str());
    return world;
  }();
  return *w;
}

void discardOrCheck(SceneLoader& loader, bool built, SceneLoader::Built& out,
                    const std::string& err) {
  if (built)
    loader.discard(out);
  else if (err.empty())
    broken("a scene that failed to load gave no reason");
}

}  // namespace

void storeFile(std::string_view bytes) {
  prefsfile::Entries entries;
  std::string reason;
  if (!prefsfile::parse(bytes, entries, reason)) {
    if (reason.empty()) broken("a store that failed to read gave no reason");
    return;
  }
  // What was read writes back and reads again as the same entries.
  prefsfile::Entries again;
  if (!prefsfile::parse(prefsfile::serialize(entries), again, reason))
    broken("a store written from a store read does not read back");
  if (again.size() != entries.size()) broken("a store lost or gained entries on a round trip");
  for (size_t i = 0; i < entries.size(); ++i)
    if (again[i].first != entries[i].first || !sameValue(again[i].second, entries[i].second))
      broken("a store entry changed on a round trip");
}

void sceneFile(std::string_view bytes) {
  Engine& w = contentWorld();
  SceneLoader loader(w);
  SceneLoader::Built built;
  std::string err;
  discardOrCheck(loader, loader.buildText(bytes, "fuzz.json", built, err), built, err);
  // A template file: copied by a scene, so that the merge and the copy run on it too.
  nlohmann::json j;
  if (!parseJsonText(bytes, "fuzz.json", j, err) || !j.is_object() || j.contains("objects")) return;
  const nlohmann::json scene = {
      {"templates", {{"Fuzzed", std::move(j)}}},
      {"objects", {{{"name", "Copy"}, {"template", "Fuzzed"}, {"position", {1, 2}}}}}};
  discardOrCheck(loader, loader.buildJson(scene, "fuzz.json", built, err), built, err);
}

void scriptFile(std::string_view bytes) {
  std::istringstream in{std::string(bytes)};
  Script s;
  std::string err;
  if (!Script::parse(in, "fuzz.txt", s, err) && err.empty())
    broken("a script that failed to parse gave no reason");
}

void recordingFile(std::string_view bytes) {
  Recording rec;
  uint32_t version = 0;
  std::string why;
  if (parseRecording(bytes, rec, version, why) != ReadStatus::Ok) {
    if (why.empty()) broken("a recording that failed to read gave no reason");
    return;
  }
  // Accepted bytes cost at most their own size, and every record reads back in frame order.
  if (rec.records.size() > bytes.size()) broken("a recording's records outgrew its file");
  RecordCursor records(rec);
  uint64_t frame = 0;
  for (RecordedEvent e; records.next(e);) {
    if (e.frame < frame || e.frame > rec.wholeFrames) broken("a record out of frame order");
    frame = e.frame;
  }
  Replayer::check(rec, why);
}

}  // namespace ember::fuzz
