#include "engine/automation/StateDump.h"

#include <cstdio>
#include <fstream>

#include "engine/ads/Ads.h"
#include "engine/media/Audio.h"
#include "engine/replay/Recording.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Parts.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiSystem.h"

namespace ember {

namespace {
Json vec3(Vec3 v) {
  return Json::array({v.x, v.y, v.z});
}

// On-screen objects: where they are on the screen (anchors and all), in screen units.
Vec3 dumpedPosition(Engine& w, const GameObject& o) {
  Vec3 p = o.transform.position();
  Ui::Placement pl;
  if (o.onScreen() && w.ui().placement(o, pl)) p.x = pl.position.x, p.y = pl.position.y;
  return p;
}

Json objectDump(Engine& w, const GameObject& o) {
  Json j;
  j["path"] = o.path();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["layer"] = o.layer();
  j["active"] = o.activeInHierarchy();
  j["activeSelf"] = o.activeSelf();
  j["position"] = vec3(dumpedPosition(w, o));
  j["localPosition"] = vec3(o.transform.localPosition());
  j["rotation"] = o.transform.rotation();
  j["localScale"] = vec3(o.transform.localScale());
  for (const PartOps* part : builtInParts())
    if (part->dump && part->present(o)) part->dump(o, j);
  Json comps = Json::array();
  for (auto& c : o.components()) {
    Json cj;
    cj["type"] = c->type().name;
    cj["enabled"] = c->enabled();
    Json fields = Json::object();
    for (auto& f : c->type().fields) fields[f.name] = f.dump(*c);
    cj["fields"] = fields;
    comps.push_back(cj);
  }
  j["components"] = comps;
  return j;
}
}  // namespace

Json stateDump(Engine& w) {
  Json j;
  j["frame"] = w.time().frame();
  j["time"] = w.time().time();
  j["realtime"] = w.time().realtime();
  j["timeScale"] = w.timeScale();
  j["scene"] = {{"name", w.sceneName()}, {"index", w.sceneIndex()}};
  Json objs = Json::array();
  for (auto* o : w.sceneOrder()) objs.push_back(objectDump(w, *o));
  j["objects"] = objs;
  Json store = Json::object();
  for (auto& [k, v] : w.prefs().entries()) {
    if (auto* i = std::get_if<int32_t>(&v))
      store[k] = {{"type", "int"}, {"value", *i}};
    else if (auto* f = std::get_if<float>(&v))
      store[k] = {{"type", "float"}, {"value", *f}};
    else
      store[k] = {{"type", "text"}, {"value", std::get<std::string>(v)}};
  }
  j["store"] = store;
  Json log = Json::array();
  for (const std::string& line : w.log().lines()) log.push_back(line);
  j["log"] = log;
  if (w.log().dropped()) j["logDropped"] = w.log().dropped();
  Json sounds = Json::array();
  for (auto& s : w.audio().records()) {
    Json e = {{"frame", s.frame}, {"cue", s.cue}, {"action", s.action}, {"volume", s.volume}};
    if (s.repeat > 1) e["repeat"] = s.repeat;
    sounds.push_back(std::move(e));
  }
  j["sounds"] = sounds;
  if (w.audio().recordsDropped()) j["soundsDropped"] = w.audio().recordsDropped();
  j["ads"] = adsDump(w);
  Json loads = Json::array();
  for (auto& l : w.loads()) loads.push_back({{"frame", l.frame}, {"scene", l.scene}});
  j["loads"] = loads;
  if (w.loadsDropped()) j["loadsDropped"] = w.loadsDropped();
  j["quit"] = w.quitRequested();
  return j;
}

std::string stateDumpText(Engine& w, int indent) {
  return stateDump(w).dump(indent, ' ', false, Json::error_handler_t::replace);
}

bool writeStateDump(Engine& w, const std::string& file, std::string& error) {
  try {
    if (file == "-") {
      const std::string text = stateDumpText(w, -1) + "\n";
      if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
          std::fflush(stdout) != 0)
        return error = "writing the state dump to standard output failed", false;
      return true;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return error = "cannot write the state dump to '" + file + "'", false;
    out << stateDumpText(w, 1) << "\n";
    out.flush();
    if (!out) return error = "writing the state dump to '" + file + "' failed", false;
    return true;
  } catch (const std::exception& e) {
    return error = std::string("the state dump could not be made: ") + e.what(), false;
  }
}

uint64_t stateDigest(Engine& world) {
  nlohmann::json j = stateDump(world);
  j.erase("realtime");  // the one field that may differ: it counts the run's own frames twice
  // Text that is not valid UTF-8 (a store value, a log line quoting a file name) is hashed with
  // U+FFFD in its place, as the dump writes it: strict JSON would throw at the end of the run.
  return fnv1a(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace ember
