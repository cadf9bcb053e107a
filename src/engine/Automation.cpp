/*
 * Turns a text script into checked commands and runs them between logic frames. Parsing validates
 * the shape and numbers of every line up front, so execution indexes the words and converts them
 * again without looking at the results. Before each frame the runner executes commands in order
 * until one asks for frames, one fails or the run ends. Its place in the script, the frames still
 * owed and the objects held down carry over from one call to the next.
 */
#include "engine/Automation.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Recorder.h"
#include "engine/SceneCatalogue.h"
#include "engine/StateDump.h"
#include "engine/TypeRegistry.h"
#include "engine/Ui.h"
#include "engine/UiSystem.h"

namespace ember {

namespace {

struct CommandShape {
  const char* name;
  size_t minWords, maxWords;  // including the command itself
};
// Counts include the command, so "key" with 3 takes two arguments. "store" has a wide range
// because parse checks its forms one by one.
constexpr CommandShape kCommands[] = {
    {"frames", 2, 2},   {"key", 3, 3},       {"press", 2, 2},     {"release", 2, 2},
    {"click", 2, 2},    {"call", 3, 4},      {"slider", 3, 3},    {"timescale", 2, 2},
    {"clock", 2, 2},    {"advance-clock", 2, 2}, {"store", 2, 5}, {"load", 2, 2},
    {"dump", 2, 2},     {"echo", 1, SIZE_MAX},
};

// The whole word must be a number: "12" passes, while "12x" stops before the end and fails. An
// empty word or one too large for a long fails as well.
bool toLong(const std::string& s, long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// Unsigned, so a leading minus is refused too.
bool toU64(const std::string& s, uint64_t& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// stof throws when there is no number or it is out of range, hence the catch; comparing `used`
// refuses trailing characters, as in "1.5x".
bool toFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}
// Index in the high half, generation in the low: index 2, generation 3 gives 8589934595. Two ids
// with the same index but another generation stay apart.
uint64_t key(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

// Commands that change the game other than through the input layer (which records its own):
// a recording keeps them as their line, and a replay runs them again.
bool recordedAsCommand(const std::string& cmd) {
  for (const char* c : {"call", "slider", "timescale", "clock", "advance-clock", "store", "load"})
    if (cmd == c) return true;
  return false;
}

// Rebuilds a line for the recorder with single blanks between words. A stored text is taken from
// the tail instead, since joining its words would shrink "a  b" to "a b".
std::string lineText(const ScriptLine& l) {
  std::string s;
  const bool text = l.words[0] == "store" && l.words.size() >= 4 && l.words[3] == "text";
  for (size_t i = 0; i < (text ? 4 : l.words.size()); ++i) s += (i ? " " : "") + l.words[i];
  if (text) s += " " + l.tail;
  return s;
}

}  // namespace

// Stops at the first bad line; `out` then still holds the lines before it, so use it only when
// this returns true.
bool Script::parse(std::istream& in, const std::string& name, Script& out, std::string& error) {
  out.name_ = name;
  out.lines_.clear();
  std::string text;
  int n = 0;
  while (std::getline(in, text)) {
    ++n;
    // Files with CRLF line ends would otherwise leave a carriage return at the end of a tail.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::istringstream ws(text);
    ScriptLine l;
    l.line = n;
    for (std::string w; ws >> w;) l.words.push_back(w);
    // Skipped lines have already been counted, so the numbers in errors match the file.
    if (l.words.empty() || l.words[0][0] == '#') continue;
    const std::string at = name + ":" + std::to_string(n) + ": ";
    const CommandShape* shape = nullptr;
    for (auto& c : kCommands)
      if (l.words[0] == c.name) shape = &c;
    if (!shape) return error = at + "unknown command '" + l.words[0] + "'", false;
    // Refers into `l`, so it must not be used after the move at the end of the loop.
    const std::string& cmd = l.words[0];
    // `store set KEY text VALUE` keeps the blanks of VALUE.
    if (cmd == "store" && l.words.size() >= 4 && l.words[1] == "set" && l.words[3] == "text") {
      // Skip four words and the blanks after them; the rest of the line is the text.
      size_t pos = 0;
      // Each round skips blanks, then one word. For "store set k text a  b" the fourth ends at
      // position 16, the blank after "text"; the tail then starts at 17 and is "a  b".
      for (int i = 0; i < 4; ++i) {
        pos = text.find_first_not_of(" \t", pos);
        pos = text.find_first_of(" \t", pos);
      }
      // When the line ends right after "text" the position is npos and the tail stays empty, which
      // sets an empty string.
      pos = pos == std::string::npos ? std::string::npos : text.find_first_not_of(" \t", pos);
      l.tail = pos == std::string::npos ? std::string() : text.substr(pos);
    } else if (cmd == "echo") {
      // The rest of the line after the command and its blanks, as written.
      size_t pos = text.find_first_not_of(" \t");
      // A bare "echo" finds no blank, so the tail is empty and an empty line is printed.
      pos = text.find_first_not_of(" \t", text.find_first_of(" \t", pos));
      l.tail = pos == std::string::npos ? std::string() : text.substr(pos);
    } else if (l.words.size() < shape->minWords || l.words.size() > shape->maxWords) {
      // Echo and stored texts took a branch above, as their length is free. "key down" has two
      // words against a minimum of three, and the message says it takes 2.
      return error = at + "'" + cmd + "' takes " +
                     (shape->minWords == shape->maxWords
                          ? std::to_string(shape->minWords - 1)
                          : std::to_string(shape->minWords - 1) + " to " +
                                std::to_string(shape->maxWords - 1)) +
                     " argument(s)",
             false;
    }
    // These values serve the checks only; execute converts the words again.
    long v = 0;
    float f = 0;
    uint64_t u = 0;
    Key k;
    if (cmd == "frames" && (!toLong(l.words[1], v) || v < 0))
      return error = at + "frames takes a whole number of frames", false;
    if (cmd == "key") {
      if (l.words[1] != "down" && l.words[1] != "up")
        return error = at + "key takes 'down' or 'up'", false;
      if (!parseKey(l.words[2], k))
        return error = at + "unknown key '" + l.words[2] + "' (left, right, up, f, escape)", false;
    }
    if (cmd == "timescale" && (!toFloat(l.words[1], f) || f < 0))
      return error = at + "timescale takes a number of at least 0", false;
    if (cmd == "slider" && !toFloat(l.words[2], f))
      return error = at + "slider takes a number", false;
    if (cmd == "clock" && !toU64(l.words[1], u))
      return error = at + "clock takes a tick count (100 ns since year 1)", false;
    if (cmd == "advance-clock" && !toLong(l.words[1], v))
      return error = at + "advance-clock takes milliseconds", false;
    if (cmd == "store") {
      if (l.words[1] == "delete-all") {
        if (l.words.size() != 2) return error = at + "store delete-all takes no argument", false;
      } else if (l.words[1] == "set") {
        if (l.words.size() < 4) return error = at + "store set KEY int|float|text VALUE", false;
        const std::string& type = l.words[3];
        if (type == "int") {
          // The range check keeps the later cast to int32_t exact: 2147483648 is refused here.
          if (l.words.size() != 5 || !toLong(l.words[4], v) || v < INT32_MIN || v > INT32_MAX)
            return error = at + "store set KEY int takes a 32-bit whole number", false;
        } else if (type == "float") {
          if (l.words.size() != 5 || !toFloat(l.words[4], f))
            return error = at + "store set KEY float takes a number", false;
        } else if (type != "text") {
          return error = at + "store value type must be int, float or text", false;
        }
      } else {
        return error = at + "store takes 'set' or 'delete-all'", false;
      }
    }
    out.lines_.push_back(std::move(l));
  }
  return true;
}

GameObject* findForAutomation(Engine& world, const std::string& ref) {
  // Any slash makes the reference a path, which is compared with the full path and not with names.
  const bool isPath = ref.find('/') != std::string::npos;
  GameObject* inactive = nullptr;
  for (auto* o : world.sceneOrder()) {
    const bool match = isPath ? o->path() == ref : o->name() == ref;
    if (!match) continue;
    if (o->activeInHierarchy()) return o;
    // Only the first inactive match is kept, as a fallback: an active one later in scene order
    // still wins.
    if (!inactive) inactive = o;
  }
  return inactive;
}

Automation::Automation(Engine& world, const Script* script, long frameLimit)
    : world_(world), script_(script), frameLimit_(frameLimit) {}

GameObject* Automation::object(const std::string& ref) const {
  return findForAutomation(world_, ref);
}

// Expects a line that parse accepted, since words are indexed without a check. A failing command
// returns early and so is not recorded.
bool Automation::execute(const ScriptLine& l, std::string& error) {
  const std::string at =
      (script_ ? script_->name() : std::string("script")) + ":" + std::to_string(l.line) + ": ";
  const auto& w = l.words;
  const std::string& cmd = w[0];
  // Fills in the error itself, so callers only have to return false on null.
  auto need = [&](const std::string& ref) -> GameObject* {
    GameObject* o = object(ref);
    if (!o) error = at + "no object '" + ref + "' in scene '" + world_.sceneName() + "'";
    return o;
  };
  long v = 0;
  float f = 0;
  uint64_t u = 0;
  if (cmd == "frames") {
    toLong(w[1], v);
    // Only notes the count, which beforeFrame then pays out; "frames 0" goes straight on to the
    // next command.
    pendingFrames_ = v;
  } else if (cmd == "key") {
    Key k;
    parseKey(w[2], k);
    world_.input().keyEvent(k, w[1] == "down");
  } else if (cmd == "press") {
    GameObject* o = need(w[1]);
    if (!o) return false;
    world_.input().pressOn(*o);
    // Held by id, not by name: if the name finds another object at release time, that one counts
    // as not pressed.
    pressed_[key(o->id())] = 1;
  } else if (cmd == "release") {
    GameObject* o = need(w[1]);
    if (!o) return false;
    auto it = pressed_.find(key(o->id()));
    if (it == pressed_.end() || !world_.input().releaseOn(*o))
      return error = at + "'" + w[1] + "' was not pressed", false;
    pressed_.erase(it);
  } else if (cmd == "click") {
    GameObject* o = need(w[1]);
    if (!o) return false;
    world_.input().clickOn(*o);  // down in the next frame, up in the one after
  } else if (cmd == "call") {
    GameObject* o = need(w[1]);
    if (!o) return false;
    const OpInfo* op = nullptr;
    // The first component whose type knows the operation decides which kind of argument is
    // expected.
    for (auto& c : o->components())
      if ((op = c->type().op(w[2]))) break;
    if (!op)
      return error = at + "'" + o->path() + "' has no component with an operation '" + w[2] + "'",
             false;
    Value arg;
    if (w.size() == 4) {
      bool ok = false;
      arg = parseArgument(op->arg, w[3], ok);
      // An operation without arguments refuses one even if the word could be parsed.
      if (!ok || op->arg == ArgKind::None)
        return error = at + "'" + w[2] + "' does not take the argument '" + w[3] + "'", false;
    } else if (op->arg != ArgKind::None) {
      return error = at + "'" + w[2] + "' needs an argument", false;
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
    toLong(w[1], v);
    world_.wallClock().advanceMs(v);
  } else if (cmd == "store") {
    if (w[1] == "delete-all") {
      world_.prefs().deleteAll();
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
    // Checked first because loadSceneNow notes the load before trying it, and an unknown name
    // would be noted too.
    if (world_.scenes().indexOf(w[1]) < 0)
      return error = at + "no scene '" + w[1] + "' in the scene catalogue", false;
    std::string err;
    if (!world_.loadSceneNow(w[1], err)) return error = at + err, false;
    // The old scene's objects are gone, so a release must not find them as held.
    pressed_.clear();
  } else if (cmd == "echo") {
    // Flushed at once: an outside check reads it to learn where the run is, and when.
    std::fwrite(l.tail.data(), 1, l.tail.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  } else if (cmd == "dump") {
    std::string err;
    if (!writeStateDump(world_, w[1], err)) return error = at + err, false;
  }
  // Reached only on success. Key, press, release and click are left to the input layer, which
  // records them itself.
  if (Recorder* r = world_.recorder(); r && recordedAsCommand(cmd)) r->command(lineText(l));
  return true;
}

Automation::Step Automation::beforeFrame(std::string& error) {
  for (;;) {
    // Tested before anything else, so the limit cuts off even a "frames N" in progress, and a
    // limit of 0 stops before the first command.
    if (frameLimit_ >= 0 && static_cast<long>(world_.time().frame()) >= frameLimit_)
      return Step::Stop;
    if (world_.quitRequested()) return Step::Stop;
    // After "frames 3" this call and the next two return Frame, with 2, 1 and 0 left; the one
    // after that goes on to the next command.
    if (pendingFrames_ > 0) {
      --pendingFrames_;
      return Step::Frame;
    }
    if (!script_) return Step::Frame;
    // With a frame limit the game runs on after the last command until the limit; without one the
    // script's end is the run's end.
    if (next_ >= script_->lines().size()) return frameLimit_ >= 0 ? Step::Frame : Step::Stop;
    // The position moves on before the command runs, so a failed line is not tried again.
    if (!execute(script_->lines()[next_++], error)) return Step::Error;
  }
}

}  // namespace ember
