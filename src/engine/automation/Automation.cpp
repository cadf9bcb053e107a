#include "engine/automation/Automation.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/automation/StateDump.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Stop.h"
#include "engine/content/SceneCatalogue.h"
#include "engine/input/Focus.h"
#include "engine/input/Input.h"
#include "engine/replay/WatchDesk.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RecordSink.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/store/Prefs.h"
#include "engine/store/ProgressTransfer.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"

namespace ember {

namespace {

constexpr size_t kAny = static_cast<size_t>(-1);

struct CommandShape {
  const char* name;
  size_t minWords, maxWords;  // including the command itself
};
constexpr CommandShape kCommands[] = {
    {"frames", 2, 2},     {"key", 3, 3},        {"press", 2, 2},         {"release", 2, 2},
    {"click", 2, 2},      {"hover", 2, 2},      {"leave", 2, 2},         {"finger", 5, 5},
    {"background", 1, 1}, {"foreground", 1, 1}, {"call", 3, 4},          {"slider", 3, 3},
    {"timescale", 2, 2},  {"clock", 2, 2},      {"advance-clock", 2, 2}, {"store", 2, kAny},
    {"load", 2, 2},       {"dump", 2, 2},       {"echo", 1, kAny},       {"rawkey", 3, kAny},
    {"watch", 2, kAny},
};

// The script's mouse: `hover` and `leave` move it. Touch pointers are 1 and up (press, click and
// a window's real fingers take the lowest free ones); the script's fingers keep clear of them.
constexpr int kScriptMouse = Input::kMouse;
constexpr int kFirstScriptFinger = 2000;  // past the key shortcuts' (Input::kShortcutPointer)
constexpr size_t kMaxRawKeyName = 40;     // bytes; SDL's longest key name is about 20

bool toLong(const std::string& s, long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
bool toI64(const std::string& s, int64_t& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
bool toU64(const std::string& s, uint64_t& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// A finite number (no "inf", "nan", nor one beyond float's range).
bool toFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}
uint64_t key(ObjectId id) {
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// The text of `line` after its first `words` words and the blanks that follow them.
std::string restAfter(const std::string& line, int words) {
  size_t pos = 0;
  for (int i = 0; i < words && pos != std::string::npos; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos != std::string::npos) pos = line.find_first_of(" \t", pos);
  }
  if (pos != std::string::npos) pos = line.find_first_not_of(" \t", pos);
  return pos == std::string::npos ? std::string() : line.substr(pos);
}

std::string argumentCount(const CommandShape& c) {
  if (c.minWords == c.maxWords) return std::to_string(c.minWords - 1);
  return std::to_string(c.minWords - 1) + " to " + std::to_string(c.maxWords - 1);
}

// `store offer JSON` and `store exported JSON`: what the app made of the options board's import
// or export (ProgressTransfer.h), one JSON object: {"from", "problem", "store"} (the store
// document a good file held, read again by the store's reader) or {"to", "problem"}. Checked
// whole; the answer filled in when asked for.
bool progressAnswer(const std::string& kind, const std::string& text,
                    ProgressTransfer::Offer* offer, ProgressTransfer::Exported* exported,
                    std::string& why) {
  nlohmann::json j;
  std::string bad;
  if (!parseJsonText(text, "store " + kind, j, bad)) j = nlohmann::json();  // bounded depth
  const auto textOf = [&](const char* key, std::string& out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) return false;
    out = j[key].get<std::string>();
    return true;
  };
  std::string name, problem;
  if (!j.is_object() || !textOf(kind == "offer" ? "from" : "to", name) ||
      !textOf("problem", problem))
    return why = "store " + kind + " takes one JSON object ({\"" +
                 (kind == "offer" ? "from" : "to") + "\": ..., \"problem\": ...})",
           false;
  if (kind == "exported") {
    if (exported) *exported = {name, problem};
    return true;
  }
  prefsfile::Entries entries;
  if (problem.empty()) {
    std::string reason;
    std::string store;
    try {
      if (j.contains("store")) store = j["store"].dump();
    } catch (const std::exception&) {  // parsed JSON dumps; this is the boundary should it not
    }
    if (store.empty() || !prefsfile::parse(store, entries, reason))
      return why = "store offer without a problem holds no good store (" + reason + ")", false;
  }
  if (offer) *offer = {name, problem, std::move(entries)};
  return true;
}

// Checks one line's arguments; false with the reason (without the line's position).
bool checkArguments(const ScriptLine& l, bool& away, std::string& why) {
  const auto& w = l.words;
  const std::string& cmd = w[0];
  long v = 0;
  float f = 0;
  uint64_t u = 0;
  Key k;
  if (cmd == "frames") {
    if (!toLong(w[1], v) || v < 0 || v > kMaxScriptFrames)
      return why = "frames takes a whole number of frames from 0 to " +
                   std::to_string(kMaxScriptFrames),
             false;
    if (away && v > 0)
      return why = "the game runs no frames in the background: 'foreground' first", false;
  } else if (cmd == "key") {
    if (w[1] != "down" && w[1] != "up") return why = "key takes 'down' or 'up'", false;
    if (!parseKey(w[2], k))
      return why = "unknown key " + quoteInput(w[2]) + " (left, right, up, f, escape, p)", false;
  } else if (cmd == "finger") {
    if (w[1] != "down" && w[1] != "move" && w[1] != "up")
      return why = "finger takes 'down', 'move' or 'up'", false;
    if (!toLong(w[2], v) || v < 0 || v > kMaxFingerId)
      return why = "a finger ID is a whole number from 0 to " + std::to_string(kMaxFingerId), false;
    for (int i = 3; i < 5; ++i)
      if (!toFloat(w[i], f) || std::fabs(f) > kMaxScreenCoordinate)
        return why =
                   "finger X Y are screen units (the 1280x720 picture, (0,0) at its centre), "
                   "not " +
                   quoteInput(w[i]),
               false;
  } else if (cmd == "background") {
    away = true;
  } else if (cmd == "foreground") {
    away = false;
  } else if (cmd == "timescale") {
    if (!toFloat(w[1], f) || f < 0 || f > Time::kMaxTimeScale)
      return why = "timescale takes a number from 0 to " +
                   std::to_string(static_cast<int>(Time::kMaxTimeScale)),
             false;
  } else if (cmd == "slider") {
    if (!toFloat(w[2], f)) return why = "slider takes a number", false;
  } else if (cmd == "clock") {
    if (!toU64(w[1], u)) return why = "clock takes a tick count (100 ns since year 1)", false;
  } else if (cmd == "advance-clock") {
    int64_t ms = 0;  // beyond a 32-bit long
    if (!toI64(w[1], ms) || ms < -kMaxClockStepMs || ms > kMaxClockStepMs)
      return why = "advance-clock takes milliseconds (at most 100 years either way)", false;
  } else if (cmd == "watch") {
    if (w[1] != "started" && w[1] != "ended" && w[1] != "failed" && w[1] != "shared")
      return why = "watch takes 'started', 'ended', 'failed' or 'shared' and a text", false;
  } else if (cmd == "rawkey") {
    KeyDevice d;
    if (!parseKeyDevice(w[1], d)) return why = "rawkey takes 'keyboard' or 'gamepad'", false;
    if (l.tail.size() > kMaxRawKeyName)
      return why = "a device key's name is at most " + std::to_string(kMaxRawKeyName) + " bytes",
             false;
  } else if (cmd == "store") {
    if (w[1] == "delete-all") {
      if (w.size() != 2) return why = "store delete-all takes no argument", false;
    } else if (w[1] == "set") {
      if (w.size() < 4) return why = "store set KEY int|float|text VALUE", false;
      const std::string& type = w[3];
      if (type == "int") {
        if (w.size() != 5 || !toLong(w[4], v) || v < INT32_MIN || v > INT32_MAX)
          return why = "store set KEY int takes a 32-bit whole number", false;
      } else if (type == "float") {
        if (w.size() != 5 || !toFloat(w[4], f))
          return why = "store set KEY float takes a finite 32-bit number", false;
      } else if (type != "text") {
        return why = "store value type must be int, float or text", false;
      }
    } else if (w[1] == "offer" || w[1] == "exported") {
      if (!progressAnswer(w[1], l.tail, nullptr, nullptr, why)) return false;
    } else {
      return why = "store takes 'set', 'delete-all', 'offer' or 'exported'", false;
    }
  }
  return true;
}

std::string lineText(const ScriptLine& l) {
  std::string s;
  // The answers of the app (a progress file's, a watch's) keep their text after two words.
  const bool answer =
      l.words[0] == "watch" || (l.words[0] == "store" && l.words.size() >= 2 &&
                                (l.words[1] == "offer" || l.words[1] == "exported"));
  const bool text =
      answer || (l.words[0] == "store" && l.words.size() >= 4 && l.words[3] == "text");
  const size_t words = answer ? 2 : (text ? 4 : l.words.size());
  for (size_t i = 0; i < words; ++i) s += (i ? " " : "") + l.words[i];
  if (text) s += " " + l.tail;
  return s;
}

// Recorded by the input layer itself (a window's keys reach it without the automation), so the
// automation does not record them again.
bool recordedByInput(std::string_view cmd) {
  return cmd == "rawkey";
}

// Commands that change the game other than through the input layer (which records keys, pointers
// and presses itself): a recording keeps them as their line, and a replay runs them again and no
// other command. `hover` and `leave` are input, but of the automation's own kind (the mouse held
// on an object, wherever it goes). None of them names a file.
constexpr std::string_view kRecordedCommands[] = {"call",          "slider", "timescale", "clock",
                                                  "advance-clock", "store",  "load",      "hover",
                                                  "leave",         "rawkey", "watch"};

}  // namespace

bool isRecordedCommand(std::string_view name) {
  for (std::string_view c : kRecordedCommands)
    if (name == c) return true;
  return false;
}

namespace {
// The length of the UTF-8 sequence at `s[i]`; 0 when it is not a valid one, or a C1 control
// (U+0080 to U+009F, which some terminals obey).
size_t utf8Sequence(std::string_view s, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = at(i);
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF)
    n = 2, lo = c == 0xC2 ? 0xA0 : 0x80;
  else if (c >= 0xE0 && c <= 0xEF)
    n = 3, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
  if (n == 0 || i + n > s.size() || at(i + 1) < lo || at(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  return n;
}
}  // namespace

namespace {
// The first bytes of `text`, at most `max`, with control characters and bytes that are not UTF-8
// written as \xNN; `used` is how many bytes of `text` that took.
std::string escaped(std::string_view text, size_t max, size_t& used) {
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t n = c >= 0x20 && c < 0x7f ? 1 : c >= 0x80 ? utf8Sequence(text, i) : 0;
    if (i + (n ? n : 1) > max) break;
    if (n) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      ++i;
    }
  }
  used = i;
  return out;
}
}  // namespace

std::string shownInput(std::string_view text, size_t max) {
  size_t used = 0;
  std::string s = escaped(text, max, used);
  if (used < text.size()) s += "... (" + std::to_string(text.size()) + " bytes)";
  return s;
}

std::string quoteInput(std::string_view text) {
  constexpr size_t kShown = 60;  // bytes of a long input shown in a message
  size_t used = 0;
  const std::string s = escaped(text, kShown, used);
  if (used == text.size()) return "'" + s + "'";
  return "'" + s + "...' (" + std::to_string(text.size()) + " bytes)";
}

bool Script::parse(std::istream& in, const std::string& name, Script& out, std::string& error) {
  out.name_ = name;
  out.lines_.clear();
  std::string text;
  int n = 0;
  bool away = false;  // after `background`, before `foreground`
  while (std::getline(in, text)) {
    ++n;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::istringstream ws(text);
    ScriptLine l;
    l.line = n;
    for (std::string w; ws >> w;) l.words.push_back(w);
    if (l.words.empty() || l.words[0][0] == '#') continue;
    const std::string at = name + ":" + std::to_string(n) + ": ";
    const CommandShape* shape = nullptr;
    for (auto& c : kCommands)
      if (l.words[0] == c.name) shape = &c;
    if (!shape) return error = at + "unknown command " + quoteInput(l.words[0]), false;
    const std::string& cmd = l.words[0];
    if (l.words.size() < shape->minWords || l.words.size() > shape->maxWords)
      return error = at + "'" + cmd + "' takes " + argumentCount(*shape) + " argument(s)", false;
    // Texts keep their blanks: `store set KEY text VALUE`, `echo TEXT`.
    if (cmd == "store" && l.words.size() >= 4 && l.words[1] == "set" && l.words[3] == "text")
      l.tail = restAfter(text, 4);
    else if (cmd == "store" && (l.words[1] == "offer" || l.words[1] == "exported"))
      l.tail = restAfter(text, 2);  // one JSON object
    else if (cmd == "rawkey" || cmd == "watch")
      l.tail = restAfter(text, 2);  // key names have blanks ("Left Shift"), answers are texts
    else if (cmd == "echo")
      l.tail = restAfter(text, 1);
    std::string why;
    if (!checkArguments(l, away, why)) return error = at + why, false;
    out.lines_.push_back(std::move(l));
  }
  if (in.bad()) return error = name + ": cannot be read", false;
  return true;
}

bool Script::load(const std::string& path, Script& out, std::string& error) {
  if (path == "-") return parse(std::cin, "<stdin>", out, error);
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status))
    return error = "cannot open script " + quoteInput(path) + ": no such file", false;
  // A directory opens as a stream that reads nothing; pipes and devices ('<(...)') are fine.
  if (std::filesystem::is_directory(status))
    return error = "script " + quoteInput(path) + " is a directory, not a file of commands", false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return error = "cannot open script " + quoteInput(path), false;
  return parse(in, path, out, error);
}

GameObject* findForAutomation(Engine& world, const std::string& ref) {
  auto matches = [&](const GameObject* o, std::string_view r) {
    return r.find('/') != std::string_view::npos ? o->path() == r : o->name() == r;
  };
  // "REF#N": the N-th object, in scene order, whose path (or name) is REF, unless an object is
  // called that whole thing.
  const size_t hash = ref.rfind('#');
  long nth = 0;
  if (hash != std::string::npos && hash + 1 < ref.size() && toLong(ref.substr(hash + 1), nth) &&
      nth >= 1) {
    const std::string_view base = std::string_view(ref).substr(0, hash);
    GameObject* found = nullptr;
    long seen = 0;
    for (auto* o : world.sceneOrder()) {
      if (matches(o, ref)) return o;
      if (!found && matches(o, base) && ++seen == nth) found = o;
    }
    return found;
  }
  GameObject* inactive = nullptr;
  for (auto* o : world.sceneOrder()) {
    if (!matches(o, ref)) continue;
    if (o->activeInHierarchy()) return o;
    if (!inactive) inactive = o;
  }
  return inactive;
}

Automation::Automation(Engine& world, const Script* script, long frameLimit)
    : print([](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);  // an outside check reading the pipe sees where the run is
      }),
      world_(world),
      script_(script),
      frameLimit_(frameLimit) {}

GameObject* Automation::object(const std::string& ref) const {
  return findForAutomation(world_, ref);
}

bool Automation::execute(const ScriptLine& l, std::string& error) {
  const std::string at =
      (script_ ? script_->name() : std::string("script")) + ":" + std::to_string(l.line) + ": ";
  const auto& w = l.words;
  const std::string& cmd = w[0];
  auto need = [&](const std::string& ref) -> GameObject* {
    GameObject* o = object(ref);
    if (!o) error = at + "no object " + quoteInput(ref) + " in scene '" + world_.sceneName() + "'";
    return o;
  };
  long v = 0;
  float f = 0;
  uint64_t u = 0;
  Input& input = world_.input();
  if (cmd == "frames") {
    toLong(w[1], v);
    pendingFrames_ = v;
  } else if (cmd == "key") {
    Key k;
    parseKey(w[2], k);
    input.keyEvent(k, w[1] == "down");
  } else if (cmd == "press") {
    GameObject* o = need(w[1]);
    if (!o) return false;
    input.pressOn(*o);
    pressed_[key(o->id())] = 1;
  } else if (cmd == "release") {
    GameObject* o = need(w[1]);
    if (!o) return false;
    auto it = pressed_.find(key(o->id()));
    if (it == pressed_.end() || !input.releaseOn(*o))
      return error = at + quoteInput(w[1]) + " was not pressed", false;
    pressed_.erase(it);
  } else if (cmd == "click") {
    GameObject* o = need(w[1]);
    if (!o) return false;
    input.clickOn(*o);  // down in the next frame, up in the one after
  } else if (cmd == "hover") {
    GameObject* o = need(w[1]);
    if (!o) return false;
    input.pointerOverOn(kScriptMouse, *o);
    hovered_ = o->id();
  } else if (cmd == "leave") {
    GameObject* o = need(w[1]);
    if (!o) return false;
    if (!hovered_ || hovered_ != o->id())
      return error = at + quoteInput(w[1]) + " is not hovered ('hover' it first)", false;
    input.pointerLeave(kScriptMouse);
    hovered_ = {};
  } else if (cmd == "finger") {
    toLong(w[2], v);
    float x = 0, y = 0;
    toFloat(w[3], x);
    toFloat(w[4], y);
    const int pointer = kFirstScriptFinger + static_cast<int>(v);
    const bool down = fingers_.count(v) > 0;
    if (w[1] == "down") {
      if (down) return error = at + "finger " + w[2] + " is already down", false;
      fingers_.insert(v);
      input.pointerDown(pointer, {x, y});
    } else {
      if (!down) return error = at + "finger " + w[2] + " is not down", false;
      if (w[1] == "move") {
        input.pointerMove(pointer, {x, y});
      } else {
        fingers_.erase(v);
        input.pointerUp(pointer, {x, y});
      }
    }
  } else if (cmd == "background") {
    enterBackground(world_);
  } else if (cmd == "foreground") {
    enterForeground(world_);
  } else if (cmd == "call") {
    GameObject* o = need(w[1]);
    if (!o) return false;
    const OpInfo* op = nullptr;
    for (auto& c : o->components())
      if ((op = c->type().op(w[2]))) break;
    if (!op)
      return error =
                 at + "'" + o->path() + "' has no component with an operation " + quoteInput(w[2]),
             false;
    Value arg;
    if (w.size() == 4) {
      bool ok = false;
      arg = parseArgument(op->arg, w[3], ok);
      if (op->arg == ArgKind::Float) ok = ok && toFloat(w[3], f);  // finite only
      if (!ok || op->arg == ArgKind::None)
        return error = at + quoteInput(w[2]) + " does not take the argument " + quoteInput(w[3]),
               false;
    } else if (op->arg != ArgKind::None) {
      return error = at + quoteInput(w[2]) + " needs an argument", false;
    }
    TypeRegistry::callOnObject(*o, w[2], arg);
  } else if (cmd == "slider") {
    GameObject* o = need(w[1]);
    if (!o) return false;
    if (!o->slider) return error = at + "'" + o->path() + "' has no slider", false;
    toFloat(w[2], f);
    world_.ui().setSliderValue(*o, f);
  } else if (cmd == "timescale") {
    toFloat(w[1], f);
    world_.setTimeScale(f);
  } else if (cmd == "clock") {
    toU64(w[1], u);
    world_.wallClock().set(u);
  } else if (cmd == "advance-clock") {
    int64_t ms = 0;
    toI64(w[1], ms);
    world_.wallClock().advanceMs(ms);
  } else if (cmd == "store") {
    if (w[1] == "delete-all") {
      world_.prefs().deleteAll();
    } else if (w[1] == "offer" || w[1] == "exported") {
      ProgressTransfer::Offer offer;
      ProgressTransfer::Exported exported;
      std::string why;
      if (!progressAnswer(w[1], l.tail, &offer, &exported, why)) return error = at + why, false;
      if (w[1] == "offer")
        world_.progress().offered(std::move(offer));
      else
        world_.progress().exportedTo(std::move(exported));
    } else if (w[3] == "int") {
      toLong(w[4], v);
      world_.prefs().setInt(w[2], static_cast<int32_t>(v));
    } else if (w[3] == "float") {
      toFloat(w[4], f);
      world_.prefs().setFloat(w[2], f);
    } else {
      world_.prefs().setString(w[2], l.tail);
    }
  } else if (cmd == "load") {
    if (world_.scenes().indexOf(w[1]) < 0)
      return error = at + "no scene " + quoteInput(w[1]) + " in the scene catalogue", false;
    std::string err;
    if (!world_.loadSceneNow(w[1], err)) return error = at + err, false;
    pressed_.clear();
    hovered_ = {};
  } else if (cmd == "dump") {
    std::string err;
    if (w[1] == "-")
      print(stateDumpText(world_, -1));
    else if (!writeStateDump(world_, w[1], err))
      return error = at + err, false;
  } else if (cmd == "echo") {
    print(l.tail);
  } else if (cmd == "rawkey") {
    KeyDevice d;
    parseKeyDevice(w[1], d);
    input.captured(d, l.tail);
  } else if (cmd == "watch" && w[1] == "shared") {
    world_.watch().sharedAs(l.tail);
  } else if (cmd == "watch") {
    world_.watch().answer(w[1] == "started" ? WatchDesk::State::Playing
                          : w[1] == "ended" ? WatchDesk::State::Ended
                                            : WatchDesk::State::Failed,
                          l.tail);
  }
  if (RecordSink* r = world_.recorder(); r && isRecordedCommand(cmd) && !recordedByInput(cmd))
    r->command(lineText(l));
  return true;
}

Automation::Step Automation::beforeFrame(std::string& error) {
  for (;;) {
    if (frameLimit_ >= 0 && static_cast<long>(world_.time().frame()) >= frameLimit_)
      return Step::Stop;
    if (world_.quitRequested() || stopRequested()) return Step::Stop;
    if (pendingFrames_ > 0) {
      --pendingFrames_;
      return Step::Frame;
    }
    if (!script_) return Step::Frame;
    if (next_ >= script_->lines().size()) {
      // A script that ends with the game in the background ends the run there: no frames run
      // while away.
      if (inBackground(world_)) return Step::Stop;
      return frameLimit_ >= 0 ? Step::Frame : Step::Stop;
    }
    if (!execute(script_->lines()[next_++], error)) return Step::Error;
  }
}

}  // namespace ember
