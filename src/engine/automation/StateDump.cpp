#include "engine/automation/StateDump.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <string_view>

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

// One entry of the sound record.
Json soundDump(const SoundRecord& s) {
  Json e = {{"frame", s.frame}, {"cue", s.cue}, {"action", s.action}, {"volume", s.volume}};
  if (s.repeat > 1) e["repeat"] = s.repeat;
  return e;
}

// Everything but the sound record's entries ("sounds" is an empty array).
Json dumpWithoutSounds(Engine& w) {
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
  j["sounds"] = Json::array();
  if (w.audio().recordsDropped()) j["soundsDropped"] = w.audio().recordsDropped();
  j["ads"] = w.adService().dump();
  if (const uint64_t dropped = w.adService().dropped()) j["adsDropped"] = dropped;
  Json loads = Json::array();
  for (auto& l : w.loads()) loads.push_back({{"frame", l.frame}, {"scene", l.scene}});
  j["loads"] = loads;
  if (w.loadsDropped()) j["loadsDropped"] = w.loadsDropped();
  j["quit"] = w.quitRequested();
  return j;
}

std::string text(const Json& j, int indent) {
  return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// `value` as it reads `depth` levels into an indented dump (its inner lines indented further).
std::string nested(const Json& value, int indent, int depth) {
  std::string t = text(value, indent);
  if (indent < 0) return t;
  const std::string pad = "\n" + std::string(static_cast<size_t>(indent * depth), ' ');
  std::string out;
  out.reserve(t.size());
  for (char c : t) c == '\n' ? out += pad : out += c;
  return out;
}

// The dump's text, piece by piece, exactly as the whole dump would be written by
// Json::dump(indent): the sound record's entries (tens of thousands in a long run) are made one
// at a time, never all at once. `skip`: a key left out.
void emitDump(Engine& w, int indent, const std::function<void(std::string_view)>& put,
              std::string_view skip = {}) {
  const Json j = dumpWithoutSounds(w);
  const bool open = indent >= 0;
  const std::string pad1(open ? static_cast<size_t>(indent) : 0, ' ');
  const std::string pad2 = pad1 + pad1;
  put(open ? "{\n" : "{");
  bool first = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == skip) continue;
    if (!first) put(open ? ",\n" : ",");
    first = false;
    put(pad1);
    put(text(Json(it.key()), -1));
    put(open ? ": " : ":");
    const auto& records = w.audio().records();
    if (it.key() != "sounds" || records.empty()) {
      put(nested(it.value(), indent, 1));
      continue;
    }
    put(open ? "[\n" : "[");
    for (size_t i = 0; i < records.size(); ++i) {
      if (i) put(open ? ",\n" : ",");
      put(pad2);
      put(nested(soundDump(records[i]), indent, 2));
    }
    put(open ? "\n" + pad1 + "]" : "]");
  }
  put(open ? "\n}" : "}");
}

}  // namespace

Json stateDump(Engine& w) {
  Json j = dumpWithoutSounds(w);
  for (const SoundRecord& s : w.audio().records()) j["sounds"].push_back(soundDump(s));
  return j;
}

std::string stateDumpText(Engine& w, int indent) {
  std::string out;
  emitDump(w, indent, [&out](std::string_view piece) { out += piece; });
  return out;
}

bool writeStateDump(Engine& w, const std::string& file, std::string& error) {
  try {
    if (file == "-") {
      bool ok = true;
      emitDump(w, -1, [&ok](std::string_view piece) {
        ok = ok && std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
      });
      if (!ok || std::fputc('\n', stdout) == EOF || std::fflush(stdout) != 0)
        return error = "writing the state dump to standard output failed", false;
      return true;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return error = "cannot write the state dump to '" + file + "'", false;
    emitDump(w, 1, [&out](std::string_view piece) { out << piece; });
    out << "\n";
    out.flush();
    if (!out) return error = "writing the state dump to '" + file + "' failed", false;
    return true;
  } catch (const std::exception& e) {
    return error = std::string("the state dump could not be made: ") + e.what(), false;
  }
}

uint64_t stateDigest(Engine& world) {
  // The compact dump without "realtime", the one field that may differ (it counts the run's own
  // frames twice). Text that is not valid UTF-8 (a store value, a log line quoting a file name)
  // is hashed with U+FFFD in its place, as the dump writes it.
  uint64_t h = fnv1a({});
  emitDump(
      world, -1, [&h](std::string_view piece) { h = fnv1a(piece, h); }, "realtime");
  return h;
}

}  // namespace ember
