/*
 * Turns the running engine into one JSON document and writes it to a file. stateDump records the
 * clock and the current scene, then passes the objects of sceneOrder() one by one to objectDump,
 * and ends with the preferences, log, sounds and scene loads. The engine reference is handed down
 * to the position helper because an on-screen object's place comes from the Ui, not from its
 * transform.
 */
#include "engine/StateDump.h"

#include <fstream>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "engine/Sprite.h"
#include "engine/TypeRegistry.h"
#include "engine/Ui.h"
#include "engine/UiSystem.h"

namespace ember {

namespace {
Json vec3(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// On-screen objects: where they are on the screen (anchors and all), in screen units.
Vec3 dumpedPosition(Engine& w, const GameObject& o) {
  Vec3 p = o.transform.position();
  Ui::Placement pl;
  // Only x and y are replaced; z stays the transform's. With a transform at (0, 0, 5) and a
  // placement at (320, 40) the result is (320, 40, 5). If placement() returns false, the
  // transform's position stands.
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
  // Keys for optional parts are left out, not written as null, when the object lacks the part, so
  // a reader must test for the key first.
  if (o.sprite) {
    const Color c = o.sprite->tint;
    j["tint"] = Json::array({c.r, c.g, c.b, c.a});
  }
  if (o.label) j["text"] = o.label->text;
  if (o.image && o.image->filled) j["fill"] = o.image->fill();
  if (o.button) j["pressable"] = o.button->pressable;
  if (o.slider) j["value"] = o.slider->value();
  if (o.body) {
    const Vec2 v = o.body->velocity();
    j["velocity"] = Json::array({v.x, v.y});
  }
  if (o.animator) {
    Json a;
    a["state"] = o.animator->stateName();
    // Set to an empty object up front, since a default Json is null: an animator without booleans
    // still dumps {}.
    a["bools"] = Json::object();
    for (auto& [k, v] : o.animator->bools()) a["bools"][k] = v;
    a["triggers"] = Json::array();
    for (auto& t : o.animator->triggers()) a["triggers"].push_back(t);
    j["animator"] = a;
  }
  Json comps = Json::array();
  for (auto& c : o.components()) {
    Json cj;
    cj["type"] = c->type().name;
    cj["enabled"] = c->enabled();
    Json fields = Json::object();
    // Fields come from the type's registered list, so a member missing from that list doesn't show
    // up in the dump.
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
  // The array is flat; an entry's "path" is what tells where the object sits.
  for (auto* o : w.sceneOrder()) objs.push_back(objectDump(w, *o));
  j["objects"] = objs;
  Json store = Json::object();
  for (auto& [k, v] : w.prefs().entries()) {
    // The type is stored beside the value, so an int 3 and a float 3 stay distinct. The last
    // branch assumes text: std::get throws if the variant holds anything else.
    if (auto* i = std::get_if<int32_t>(&v))
      store[k] = {{"type", "int"}, {"value", *i}};
    else if (auto* f = std::get_if<float>(&v))
      store[k] = {{"type", "float"}, {"value", *f}};
    else
      store[k] = {{"type", "text"}, {"value", std::get<std::string>(v)}};
  }
  j["store"] = store;
  j["log"] = w.log().lines();
  Json sounds = Json::array();
  for (auto& s : w.audio().records())
    sounds.push_back(
        {{"frame", s.frame}, {"cue", s.cue}, {"action", s.action}, {"volume", s.volume}});
  j["sounds"] = sounds;
  Json loads = Json::array();
  for (auto& l : w.loads()) loads.push_back({{"frame", l.frame}, {"scene", l.scene}});
  j["loads"] = loads;
  j["quit"] = w.quitRequested();
  return j;
}

bool writeStateDump(Engine& w, const std::string& file, std::string& error) {
  // Truncation happens on opening, before the state is gathered, so an earlier dump in this file
  // is already gone if a later step fails.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return error = "cannot write the state dump to '" + file + "'", false;
  out << stateDump(w).dump(1) << "\n";
  if (!out) return error = "writing the state dump to '" + file + "' failed", false;
  return true;
}

}  // namespace ember
