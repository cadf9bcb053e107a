// Reading and validating controller files (content/anim/NAME.json). Everything a controller
// names is checked here, so that the runtime never meets a state, parameter or clip it cannot
// resolve. See content/anim/README.md for the format.
#include "engine/media/AnimationController.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/base/JsonFile.h"
#include "engine/content/Assets.h"

namespace ember {

using Json = nlohmann::json;

// Linear search by name. The index is what defaultState and the transitions keep, so the order of
// `states` must not change once they are resolved.
int ControllerAsset::stateIndex(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

bool ControllerAsset::hasTrigger(std::string_view n) const {
  return std::find(triggers.begin(), triggers.end(), n) != triggers.end();
}

namespace {

constexpr limits::Range kFps{0, 1000, true};
constexpr limits::Range kClipSeconds{0, 3600, true};  // a clip's length
constexpr limits::Range kSpeed{0, 100};

// Checks one parsed file and fills a ControllerAsset as it goes. The first problem sets the error
// text and returns false through every caller, leaving the asset partly filled, so it must then be
// dropped. The reader holds references to its constructor arguments and must not outlive them.
class Reader {
 public:
  Reader(const std::string& file, const Assets& assets, std::string& error)
      : file_(file), assets_(assets), error_(error) {}

  bool read(const Json& j, ControllerAsset& c) {
    if (!j.is_object())
      return fail("",
                  "a controller file must be a JSON object with \"default\", \"states\" "
                  "and optionally \"triggers\", \"bools\", \"transitions\"");
    if (!known(j, "", {"comment", "triggers", "bools", "default", "states", "transitions"}))
      return false;
    // The order matters: transitions look up triggers and booleans, and both the default and the
    // transitions resolve state names to indexes, so parameters and states must be read before
    // them.
    return parameters(j, c) && states(j, c) && defaultState(j, c) && transitions(j, c);
  }

 private:
  // Returns false so that a check can report and leave in one statement. The field is a path into
  // the file, such as "states.idle.fps"; an empty one stands for the file as a whole.
  bool fail(const std::string& field, const std::string& what) {
    error_ = file_ + ": ";
    if (!field.empty()) error_ += "field '" + field + "': ";
    error_ += what;
    return false;
  }

  // Refuses keys outside the list, so a misspelt "lenght" is reported instead of being silently
  // ignored. "comment" is accepted at each level and not read. Callers make sure first that `j` is
  // an object.
  bool known(const Json& j, const std::string& at, std::initializer_list<const char*> keys) {
    for (auto& item : j.items()) {
      const std::string& k = item.key();  // a plain name: lambdas cannot capture a binding
      if (std::any_of(keys.begin(), keys.end(), [&](const char* s) { return k == s; })) continue;
      std::string list;
      for (const char* s : keys) list += (list.empty() ? "" : ", ") + std::string(s);
      return fail(at.empty() ? k : at + "." + k, "unknown key; expected one of: " + list);
    }
    return true;
  }

  // The type test must come first: get<std::string> throws on a value that is not a string.
  static bool isName(const Json& v) { return v.is_string() && !v.get<std::string>().empty(); }

  bool parameters(const Json& j, ControllerAsset& c) {
    if (j.contains("triggers")) {
      const Json& t = j["triggers"];
      if (!t.is_array()) return fail("triggers", "expected a list of trigger names");
      for (size_t i = 0; i < t.size(); ++i) {
        const std::string at = "triggers[" + std::to_string(i) + "]";
        if (!isName(t[i])) return fail(at, "expected a non-empty trigger name");
        const std::string n = t[i].get<std::string>();
        // Only the names read so far are searched, so the error points at the repeat: in ["Jump",
        // "Jump"] it is triggers[1].
        if (c.hasTrigger(n)) return fail(at, "trigger '" + n + "' is listed twice; list it once");
        c.triggers.push_back(n);
      }
    }
    if (j.contains("bools")) {
      const Json& b = j["bools"];
      if (!b.is_object())
        return fail("bools",
                    "expected an object of boolean names with their defaults, e.g. "
                    "{\"Jalan\": false}");
      for (auto& [n, v] : b.items()) {
        if (n.empty()) return fail("bools", "a boolean needs a non-empty name");
        if (!v.is_boolean()) return fail("bools." + n, "expected the default, true or false");
        // Triggers and booleans share one set of names, which is why the triggers are read first.
        if (c.hasTrigger(n))
          return fail("bools." + n, "'" + n + "' is already a trigger; a parameter has one kind");
        c.bools[n] = v.get<bool>();
      }
    }
    return true;
  }

  bool states(const Json& j, ControllerAsset& c) {
    if (!j.contains("states") || !j["states"].is_object() || j["states"].empty())
      return fail("states",
                  "expected an object of states by name, e.g. {\"idle\": {\"frames\": "
                  "[\"ninja_idle_0\"], \"fps\": 8}}");
    // The JSON library keeps object keys sorted, so state indexes follow the names and not the
    // file: "run" written before "idle" still gives idle 0 and run 1.
    for (auto& [n, s] : j["states"].items()) {
      if (n.empty()) return fail("states", "a state needs a non-empty name");
      // A transition's "from" uses this word for every state, so a state of that name could not be
      // told apart from it.
      if (n == "any") return fail("states.any", "\"any\" is reserved for transitions; rename it");
      AnimState st;
      st.name = n;
      if (!state("states." + n, s, st)) return false;
      c.states.push_back(std::move(st));
    }
    return true;
  }

  // An absent key succeeds and leaves `out` untouched, so the caller's initial value serves as the
  // default. A caller that must tell absent from given has to ask `contains` itself.
  bool number(const Json& s, const std::string& at, const char* key, double& out, limits::Range r) {
    if (!s.contains(key)) return true;
    if (!s[key].is_number() || !limits::inRange(s[key].get<double>(), r))
      return fail(at + "." + key, "expected " + limits::describe(r));
    out = s[key].get<double>();
    return true;
  }

  // Fills one state. The clip length has to be settled before the events are read, because each
  // event time is checked against it.
  bool state(const std::string& at, const Json& s, AnimState& st) {
    if (!s.is_object())
      return fail(at, "expected an object with \"frames\" and \"fps\" or \"length\"");
    if (!known(s, at, {"comment", "frames", "fps", "length", "loop", "speed", "events"}))
      return false;
    if (s.contains("frames")) {
      const Json& f = s["frames"];
      if (!f.is_array()) return fail(at + ".frames", "expected a list of sprite names");
      // With no sprites in the catalogue at all, frame names are accepted without a lookup;
      // otherwise each one must exist.
      const bool checkArt = !assets_.all("sprite").empty();
      for (size_t i = 0; i < f.size(); ++i) {
        const std::string fat = at + ".frames[" + std::to_string(i) + "]";
        if (!isName(f[i])) return fail(fat, "expected a non-empty sprite name");
        const std::string n = f[i].get<std::string>();
        if (checkArt && !assets_.has("sprite", n))
          return fail(fat, "no sprite named '" + n +
                               "' in the art catalogue; add it to content/art/sprites.json or "
                               "fix the name");
        st.frames.push_back(n);
      }
    }
    double fps = 0, length = 0;
    // Presence is kept apart from the value, since 0 could mean either an absent key or a 0
    // written in the file.
    const bool hasFps = s.contains("fps"), hasLength = s.contains("length");
    // This pass checks only the type and the general number range; the narrower limits follow,
    // each with a message of its own.
    if (!number(s, at, "fps", fps, limits::kFieldNumber) ||
        !number(s, at, "length", length, limits::kFieldNumber) ||
        !number(s, at, "speed", st.speed, limits::kFieldNumber))
      return false;
    if (hasFps && hasLength)
      return fail(at + ".fps", "give either \"fps\" or \"length\", not both");
    if (hasFps) {
      if (st.frames.empty())
        return fail(at + ".fps",
                    "a frame rate needs \"frames\"; a clip without frames gives "
                    "\"length\" in seconds");
      // Must pass before the division below uses fps.
      if (!limits::inRange(fps, kFps))
        return fail(at + ".fps", "expected a positive frame rate (frames per second), at most " +
                                     std::to_string(int(kFps.hi)));
      // Six frames at 8 fps make a clip of 0.75 s.
      st.length = static_cast<double>(st.frames.size()) / fps;
    } else if (hasLength) {
      if (!limits::inRange(length, kClipSeconds))
        return fail(at + ".length", "expected a positive length in seconds, at most " +
                                        std::to_string(int(kClipSeconds.hi)));
      // Frames may accompany a given length; their number then has no effect on it.
      st.length = length;
    } else {
      return fail(at, "a clip needs \"fps\" (with \"frames\") or \"length\" in seconds");
    }
    if (!limits::inRange(st.speed, kSpeed))
      return fail(at + ".speed", "expected a speed from 0 to " + std::to_string(int(kSpeed.hi)) +
                                     " (1 is normal)");
    if (s.contains("loop")) {
      if (!s["loop"].is_boolean()) return fail(at + ".loop", "expected true or false");
      st.loop = s["loop"].get<bool>();
    }
    if (s.contains("events")) {
      const Json& ev = s["events"];
      if (!ev.is_array()) return fail(at + ".events", "expected a list of {\"time\", \"call\"}");
      for (size_t i = 0; i < ev.size(); ++i) {
        ClipEvent e;
        if (!event(at + ".events[" + std::to_string(i) + "]", ev[i], st, e)) return false;
        st.events.push_back(std::move(e));
      }
      // Sorted only after all events are read, so error paths carry the positions in the file. The
      // stable sort keeps file order among equal times: 0.5, 0.2, 0.5 becomes 0.2, then the first
      // 0.5, then the second.
      std::stable_sort(st.events.begin(), st.events.end(),
                       [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    return true;
  }

  // Needs `st.length` to be final. An absent "arg" leaves the event's argument as it was
  // constructed.
  bool event(const std::string& at, const Json& e, const AnimState& st, ClipEvent& out) {
    if (!e.is_object())
      return fail(at, "expected {\"time\": seconds, \"call\": \"operation\", \"arg\": optional}");
    if (!known(e, at, {"comment", "time", "call", "arg"})) return false;
    if (!e.contains("time") || !e["time"].is_number() ||
        !limits::inRange(e["time"].get<double>(), limits::kFieldNumber))
      return fail(at + ".time", "expected the time in seconds of clip time");
    out.time = e["time"].get<double>();
    // The slack allows an event at the very end of a clip whose length came from a division. One
    // frame at 3 fps lasts a third of a second: a time of 0.3333333334 passes, 0.334 does not.
    if (out.time < 0 || out.time > st.length + 1e-9)
      return fail(at + ".time",
                  "must lie within the clip, 0 to " + std::to_string(st.length) + " s");
    if (!e.contains("call") || !isName(e["call"]))
      return fail(at + ".call", "expected the name of an operation of the object's components");
    out.op = e["call"].get<std::string>();
    if (e.contains("arg")) {
      const Json& a = e["arg"];
      int i = 0;
      float f = 0;
      // The JSON type decides the argument's type: 1 is stored as an integer, 1.0 as a float. An
      // integer that readInteger refuses does not fall back to float, because is_number_float is
      // false for it; it ends in the error below.
      if (a.is_number_integer() && readInteger(a, limits::kFieldNumber, i))
        out.arg = i;
      else if (a.is_number_float() && readNumber(a, limits::kFieldNumber, f))
        out.arg = f;
      else if (a.is_boolean())
        out.arg = a.get<bool>();
      else if (a.is_string())
        out.arg = a.get<std::string>();
      else
        return fail(at + ".arg", "expected an integer or " +
                                     limits::describe(limits::kFieldNumber) +
                                     ", true/false or a text");
    }
    return true;
  }

  bool defaultState(const Json& j, ControllerAsset& c) {
    if (!j.contains("default") || !isName(j["default"]))
      return fail("default", "expected the name of the state an animator starts in");
    const std::string n = j["default"].get<std::string>();
    // Looks among the states already read, so states() must have run.
    c.defaultState = c.stateIndex(n);
    if (c.defaultState < 0) return fail("default", "no state named '" + n + "' under \"states\"");
    return true;
  }

  // On an unknown name `out` is already -1 when this returns false, so callers must stop there and
  // not use it as an index.
  bool stateRef(const Json& v, const std::string& at, const ControllerAsset& c, int& out) {
    if (!isName(v)) return fail(at, "expected a state name");
    const std::string n = v.get<std::string>();
    out = c.stateIndex(n);
    if (out < 0) return fail(at, "no state named '" + n + "' under \"states\"");
    return true;
  }

  bool transitions(const Json& j, ControllerAsset& c) {
    // Done before the early return, so that there is one list per state, possibly empty, even when
    // the file has no transitions; a state index is then always valid here.
    c.transitionsFrom.assign(c.states.size(), {});
    if (!j.contains("transitions")) return true;
    const Json& list = j["transitions"];
    if (!list.is_array())
      return fail("transitions", "expected a list of {\"from\", \"to\", conditions}");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = "transitions[" + std::to_string(i) + "]";
      const Json& t = list[i];
      if (!t.is_object()) return fail(at, "expected {\"from\", \"to\", conditions}");
      if (!known(t, at, {"comment", "from", "to", "trigger", "when", "exitTime"})) return false;
      // Holds the target and the conditions, which are shared by all sources; "from" is read last
      // and decides where copies of it go.
      AnimTransition tr;
      if (!t.contains("to")) return fail(at + ".to", "expected the state to go to");
      if (!stateRef(t["to"], at + ".to", c, tr.to)) return false;
      if (t.contains("trigger")) {
        if (!isName(t["trigger"])) return fail(at + ".trigger", "expected a trigger name");
        tr.trigger = t["trigger"].get<std::string>();
        if (!c.hasTrigger(tr.trigger))
          return fail(at + ".trigger",
                      "no trigger named '" + tr.trigger + "'; declare it under \"triggers\"");
      }
      if (t.contains("when")) {
        if (!t["when"].is_object() || t["when"].empty())
          return fail(at + ".when",
                      "expected booleans with the values they must have, e.g. "
                      "{\"Jalan\": true}");
        for (auto& [n, v] : t["when"].items()) {
          if (!c.hasBool(n))
            return fail(at + ".when." + n, "no boolean named '" + n +
                                               "'; declare it under "
                                               "\"bools\"");
          if (!v.is_boolean()) return fail(at + ".when." + n, "expected true or false");
          tr.when.emplace_back(n, v.get<bool>());
        }
      }
      if (t.contains("exitTime")) {
        if (!t["exitTime"].is_boolean()) return fail(at + ".exitTime", "expected true or false");
        tr.exitTime = t["exitTime"].get<bool>();
      }
      // "exitTime": false counts as no condition, so a transition with only that is refused.
      if (tr.trigger.empty() && tr.when.empty() && !tr.exitTime)
        return fail(at,
                    "a transition needs a condition: \"trigger\", \"when\" or "
                    "\"exitTime\": true");
      // "from": one state, a list of states, or "any".
      std::vector<int> from;
      if (!t.contains("from")) return fail(at + ".from", "expected a state, a list or \"any\"");
      const Json& f = t["from"];
      // Only the bare string has this meaning. Inside a list, "any" is looked up as a state name
      // and fails, since no state may bear it.
      if (f.is_string() && f.get<std::string>() == "any") {
        if (tr.exitTime)
          return fail(at + ".exitTime", "\"any\" has no clip to end; give a \"from\" state");
        // Stored once, apart from the per-state lists, with `from` left at its initial value.
        c.anyTransitions.push_back(tr);
        continue;
      }
      if (f.is_array()) {
        if (f.empty()) return fail(at + ".from", "expected at least one state");
        for (size_t k = 0; k < f.size(); ++k) {
          int s = -1;
          if (!stateRef(f[k], at + ".from[" + std::to_string(k) + "]", c, s)) return false;
          from.push_back(s);
        }
      } else {
        int s = -1;
        if (!stateRef(f, at + ".from", c, s)) return false;
        from.push_back(s);
      }
      // Each source state gets its own copy, added in file order. With transition 0 from ["idle",
      // "run"] and transition 1 from "idle", idle's list holds 0 then 1, and run's holds only 0.
      for (int s : from) {
        AnimTransition copy = tr;
        copy.from = s;
        c.transitionsFrom[static_cast<size_t>(s)].push_back(std::move(copy));
      }
    }
    return true;
  }

  const std::string& file_;
  const Assets& assets_;
  std::string& error_;
};

}  // namespace

// Gives either a fully checked asset or nothing. On failure the reason is in `error`, from the
// JSON reading or from the first check that failed, and the half-filled asset is discarded.
std::optional<ControllerAsset> loadControllerFile(const std::string& path, const std::string& name,
                                                  const Assets& assets, std::string& error) {
  Json j;
  if (!readJsonFile(path, j, error)) return std::nullopt;
  ControllerAsset c;
  c.name = name;
  c.file = path;
  Reader r(path, assets, error);
  if (!r.read(j, c)) return std::nullopt;
  return c;
}

}  // namespace ember
