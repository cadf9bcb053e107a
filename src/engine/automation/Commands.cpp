// The script's commands, a row each (Commands.h): the check of a line's arguments when the script
// is read, and what it does when it runs.
#include "engine/automation/Commands.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/automation/Automation.h"
#include "engine/automation/StateDump.h"
#include "engine/base/JsonFile.h"
#include "engine/content/SceneCatalogue.h"
#include "engine/input/Focus.h"
#include "engine/input/Input.h"
#include "engine/replay/WatchDesk.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/store/Prefs.h"
#include "engine/store/PrefsFile.h"
#include "engine/store/ProgressTransfer.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"

namespace ember {

namespace {

// The script's mouse: `hover` and `leave` move it. Touch pointers are 1 and up (press, click and
// a window's real fingers take the lowest free ones); the script's fingers keep clear of them.
constexpr int kScriptMouse = Input::kMouse;
// The script's finger IDs 0 to 999 become pointers 2000 to 2999: 'finger down 7 ...' is pointer
// 2007. Raising kMaxFingerId widens that block by as much.
constexpr int kFirstScriptFinger = 2000;  // past the key shortcuts' (Input::kShortcutPointer)
constexpr size_t kMaxRawKeyName = 40;     // bytes; SDL's longest key name is about 20

// True only when the whole string is one number that fits T: from_chars reports an empty or
// overflowing text through ec, and the pointer test refuses leftovers such as the 'x' of "12x". It
// takes no leading blank or '+', and no '-' for an unsigned T. A false result may still have
// written out: "12x" leaves 12 there.
template <class T>
bool toWhole(const std::string& s, T& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// A finite number (no "inf", "nan", nor one beyond float's range).
bool toFloat(const std::string& s, float& out) {
  // stof throws when there is no number or it is out of range, and the catch turns both into
  // false. It stops quietly at the first odd character, hence the comparison of used with the
  // length, and it does accept "inf" and "nan", hence isfinite.
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}
// One map key for an object's slot and generation, so a later object that reuses the slot under
// another generation does not match the old entry. The cast must come before the shift, which
// needs 64 bits: index 3, generation 2 gives 3 * 2^32 + 2 = 12884901890.
uint64_t slotKey(ObjectId id) {
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// For rows with nothing to judge while the script is read. Whether an object or a scene exists
// depends on the moment the line runs, so 'need' and 'load' report that instead.
bool noCheck(const ScriptLine&, bool&, std::string&) {
  return true;
}

// The flag 'away' carries over from earlier lines: checkBackground sets it and checkForeground
// clears it, so this check depends on lines being checked in script order.
bool checkFrames(const ScriptLine& l, bool& away, std::string& why) {
  long v = 0;
  // The form 'return why = ..., false' used by these checks is the comma operator: the message is
  // assigned first, then false is returned.
  if (!toWhole(l.words[1], v) || v < 0 || v > kMaxScriptFrames)
    return why = "frames takes a whole number of frames from 0 to " +
                 std::to_string(kMaxScriptFrames),
           false;
  // 'frames 0' passes even in the background, since it asks for no frame.
  if (away && v > 0)
    return why = "the game runs no frames in the background: 'foreground' first", false;
  return true;
}

// Like the other checks, this indexes words without looking at their number: words[0] is the
// command, and the argument counts in the command's row must have been enforced before it is
// called.
bool checkKey(const ScriptLine& l, bool&, std::string& why) {
  Key k;
  if (l.words[1] != "down" && l.words[1] != "up") return why = "key takes 'down' or 'up'", false;
  // The parsed key is thrown away; what matters is that the word parses, because CommandRuns::key
  // parses it again without looking at the result.
  if (!parseKey(l.words[2], k))
    return why = "unknown key " + quoteInput(l.words[2]) + " (left, right, up, f, escape, p, back)",
           false;
  return true;
}

// All three forms take the same four arguments, so 'up' needs coordinates as well: they are handed
// to pointerUp as the place where the finger lifts.
bool checkFinger(const ScriptLine& l, bool&, std::string& why) {
  const auto& w = l.words;
  long v = 0;
  float f = 0;
  if (w[1] != "down" && w[1] != "move" && w[1] != "up")
    return why = "finger takes 'down', 'move' or 'up'", false;
  if (!toWhole(w[2], v) || v < 0 || v > kMaxFingerId)
    return why = "a finger ID is a whole number from 0 to " + std::to_string(kMaxFingerId), false;
  // Words 3 and 4 are X and Y. toFloat has already refused infinities and NaN, so fabs compares a
  // real distance and the limit holds on both sides of the centre.
  for (int i = 3; i < 5; ++i)
    if (!toFloat(w[i], f) || std::fabs(f) > kMaxScreenCoordinate)
      return why = "finger X Y are screen units (the 1280x720 picture, (0,0) at its centre), not " +
                   quoteInput(w[i]),
             false;
  return true;
}

// 0 is allowed and negative values are not. CommandRuns::timescale applies the number without a
// range test of its own, so the limits are kept here.
bool checkTimeScale(const ScriptLine& l, bool&, std::string& why) {
  float f = 0;
  if (!toFloat(l.words[1], f) || f < 0 || f > Time::kMaxTimeScale)
    return why = "timescale takes a number from 0 to " +
                 std::to_string(static_cast<int>(Time::kMaxTimeScale)),
           false;
  return true;
}

// No range is checked, because the limits belong to the slider the line names, and that object is
// looked up when the command runs.
bool checkSlider(const ScriptLine& l, bool&, std::string& why) {
  float f = 0;
  if (!toFloat(l.words[2], f)) return why = "slider takes a number", false;
  return true;
}

// Unsigned 64-bit, so a minus sign is refused by the parse itself and the upper limit is that of
// the type.
bool checkClock(const ScriptLine& l, bool&, std::string& why) {
  uint64_t u = 0;
  if (!toWhole(l.words[1], u)) return why = "clock takes a tick count (100 ns since year 1)", false;
  return true;
}

bool checkAdvanceClock(const ScriptLine& l, bool&, std::string& why) {
  // The limit of 100 years is 3,153,600,000,000 ms, while a 32-bit long ends at 2,147,483,647.
  int64_t ms = 0;  // beyond a 32-bit long
  if (!toWhole(l.words[1], ms) || ms < -kMaxClockStepMs || ms > kMaxClockStepMs)
    return why = "advance-clock takes milliseconds (at most 100 years either way)", false;
  return true;
}

// `store offer JSON` and `store exported JSON`: what the app made of the options board's import
// or export (ProgressTransfer.h), one JSON object: {"from", "problem", "store"} (the store
// document a good file held, read again by the store's reader) or {"to", "problem"}. Checked
// whole; the answer filled in when asked for.
bool progressAnswer(const std::string& kind, const std::string& text,
                    ProgressTransfer::Offer* offer, ProgressTransfer::Exported* exported,
                    std::string& why) {
  // Text that does not parse is replaced by a null value, which then fails the is_object test
  // below. Bad syntax and a wrong shape therefore end in the same message, and the parser's own
  // text in 'bad' is dropped.
  nlohmann::json j;
  std::string bad;
  if (!parseJsonText(text, "store " + kind, j, bad)) j = nlohmann::json();  // bounded depth
  // A missing key is accepted and leaves out empty; a key that holds something other than a string
  // is refused. So {"to": 5} fails, while {} is a valid 'exported' answer with both texts empty.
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
  // An 'exported' answer ends here: a "store" key in it is not looked at.
  if (kind == "exported") {
    if (exported) *exported = {name, problem};
    return true;
  }
  prefsfile::Entries entries;
  // A store is demanded only when no problem is reported. With a problem, "store" is not read and
  // the offer carries empty entries.
  if (problem.empty()) {
    std::string reason;
    std::string store;
    try {
      // The nested document is turned back into text because prefsfile::parse reads text. Without
      // the key, or after an exception, the text stays empty and the test below refuses it.
      if (j.contains("store")) store = j["store"].dump();
    } catch (const std::exception&) {  // parsed JSON dumps; this is the boundary should it not
    }
    if (store.empty() || !prefsfile::parse(store, entries, reason))
      return why = "store offer without a problem holds no good store (" + reason + ")", false;
  }
  if (offer) *offer = {name, problem, std::move(entries)};
  return true;
}

// The row for 'store' admits one argument or more, so each form counts its own words here. 'store
// set coins int 5' has five: store, set, coins, int, 5.
bool checkStore(const ScriptLine& l, bool&, std::string& why) {
  const auto& w = l.words;
  if (w[1] == "delete-all") {
    if (w.size() != 2) return why = "store delete-all takes no argument", false;
    return true;
  }
  // With null targets progressAnswer checks the JSON and fills nothing in; CommandRuns::store
  // calls it again with real ones.
  if (w[1] == "offer" || w[1] == "exported")
    return progressAnswer(w[1], l.tail, nullptr, nullptr, why);
  if (w[1] != "set") return why = "store takes 'set', 'delete-all', 'offer' or 'exported'", false;
  // Must come before w[3] is read. A text value may be missing: 'store set KEY text' has four
  // words and passes.
  if (w.size() < 4) return why = "store set KEY int|float|text VALUE", false;
  const std::string& type = w[3];
  long v = 0;
  float f = 0;
  if (type == "int") {
    // The word count is tested first, as w[4] may not exist. The 32-bit limits matter where long
    // is 64 bits wide; where it is 32, toWhole already refuses larger numbers.
    if (w.size() != 5 || !toWhole(w[4], v) || v < INT32_MIN || v > INT32_MAX)
      return why = "store set KEY int takes a 32-bit whole number", false;
  } else if (type == "float") {
    if (w.size() != 5 || !toFloat(w[4], f))
      return why = "store set KEY float takes a finite 32-bit number", false;
  } else if (type != "text") {
    return why = "store value type must be int, float or text", false;
  }
  return true;
}

// The name is measured in tail rather than words[2], since a key's name may contain blanks, such
// as "Left Shift". The limit counts bytes, not characters.
bool checkRawKey(const ScriptLine& l, bool&, std::string& why) {
  KeyDevice d;
  if (!parseKeyDevice(l.words[1], d)) return why = "rawkey takes 'keyboard' or 'gamepad'", false;
  if (l.tail.size() > kMaxRawKeyName)
    return why = "a device key's name is at most " + std::to_string(kMaxRawKeyName) + " bytes",
           false;
  return true;
}

// The object a line names; null with `error` set when the scene has none.
GameObject* need(Automation& a, const std::string& ref, const std::string& at, std::string& error) {
  // Looked up anew each time a line runs, so the same reference may give another object after a
  // scene change or when a different match becomes active. The prefix 'at' goes in front of the
  // message, and callers just return false.
  GameObject* o = a.object(ref);
  if (!o) error = at + "no object " + quoteInput(ref) + " in scene '" + a.world().sceneName() + "'";
  return o;
}

}  // namespace

// What each command does when it runs: a friend of the automation, whose state (what `press`
// holds, the fingers down, the hovered object, the frames to run) the commands keep.
struct CommandRuns {
  // The methods share one signature so that the table can hold pointers to them, and they are
  // declared ahead of it because it takes their addresses. Where the error parameter has no name,
  // the command does not fail when it runs.
  static bool frames(Automation& a, const ScriptLine& l, const std::string&, std::string&);
  static bool key(Automation& a, const ScriptLine& l, const std::string&, std::string&);
  static bool press(Automation& a, const ScriptLine& l, const std::string& at, std::string& error);
  static bool release(Automation& a, const ScriptLine& l, const std::string& at,
                      std::string& error);
  static bool click(Automation& a, const ScriptLine& l, const std::string& at, std::string& error);
  static bool hover(Automation& a, const ScriptLine& l, const std::string& at, std::string& error);
  static bool leave(Automation& a, const ScriptLine& l, const std::string& at, std::string& error);
  static bool finger(Automation& a, const ScriptLine& l, const std::string& at, std::string& error);
  static bool background(Automation& a, const ScriptLine&, const std::string&, std::string&);
  static bool foreground(Automation& a, const ScriptLine&, const std::string&, std::string&);
  static bool call(Automation& a, const ScriptLine& l, const std::string& at, std::string& error);
  static bool slider(Automation& a, const ScriptLine& l, const std::string& at, std::string& error);
  static bool timescale(Automation& a, const ScriptLine& l, const std::string&, std::string&);
  static bool clock(Automation& a, const ScriptLine& l, const std::string&, std::string&);
  static bool advanceClock(Automation& a, const ScriptLine& l, const std::string&, std::string&);
  static bool store(Automation& a, const ScriptLine& l, const std::string& at, std::string& error);
  static bool load(Automation& a, const ScriptLine& l, const std::string& at, std::string& error);
  static bool dump(Automation& a, const ScriptLine& l, const std::string& at, std::string& error);
  static bool echo(Automation& a, const ScriptLine& l, const std::string&, std::string&);
  static bool watch(Automation& a, const ScriptLine& l, const std::string&, std::string&);
  static bool rawkey(Automation& a, const ScriptLine& l, const std::string&, std::string&);
};

namespace {

// The assignment is also the result: it sets the flag and returns true.
bool checkBackground(const ScriptLine&, bool& away, std::string&) {
  return away = true;
}

// Two statements are needed here: 'return away = false' would report the line as wrong.
bool checkForeground(const ScriptLine&, bool& away, std::string&) {
  away = false;
  return true;
}

// Only the first word is judged. The text after it is optional and goes on as it stands, from
// l.tail.
bool checkWatch(const ScriptLine& l, bool&, std::string& why) {
  const std::string& s = l.words[1];
  if (s != "started" && s != "ended" && s != "failed" && s != "shared")
    return why = "watch takes 'started', 'ended', 'failed' or 'shared' and a text", false;
  return true;
}

// Each row gives name, arguments, description, least and most arguments, how a recording keeps it,
// the check and the run method. The last two belong together: most run methods parse the words
// again without testing the result, so a check must refuse whatever its run method cannot take. In
// the arguments, "; " separates forms for scriptCommandTable, and the order of the rows is the
// order of the printed table.
const Command kCommands[] = {
    {"frames", "N", "runs N frames (0 to 10000000)", 1, 1, Recorded::No, checkFrames,
     &CommandRuns::frames},
    {"key", "down|up left|right|up|f|escape|p|back", "a keyboard key", 2, 2, Recorded::AsInput,
     checkKey, &CommandRuns::key},
    {"press", "OBJ", "a pointer held on the object's collider or control until `release`", 1, 1,
     Recorded::AsInput, noCheck, &CommandRuns::press},
    {"release", "OBJ", "lets go of the object `press` holds", 1, 1, Recorded::AsInput, noCheck,
     &CommandRuns::release},
    {"click", "OBJ", "presses in the next frame and releases in the one after", 1, 1,
     Recorded::AsInput, noCheck, &CommandRuns::click},
    {"hover", "OBJ", "the mouse onto the object (it stays over it, wherever it moves)", 1, 1,
     Recorded::AsLine, noCheck, &CommandRuns::hover},
    {"leave", "OBJ", "the mouse off the object `hover` put it on", 1, 1, Recorded::AsLine, noCheck,
     &CommandRuns::leave},
    {"finger", "down|move|up ID X Y",
     "one finger of a touch screen (ID 0 to 999; several at once); X Y in screen space", 4, 4,
     Recorded::AsInput, checkFinger, &CommandRuns::finger},
    {"background", "",
     "the app loses focus (keys let go, store committed); no frames run until `foreground`, so "
     "`frames` there is an error, and a script that ends in the background ends the run",
     0, 0, Recorded::AsInput, checkBackground, &CommandRuns::background},
    {"foreground", "", "the app regains focus", 0, 0, Recorded::AsInput, checkForeground,
     &CommandRuns::foreground},
    {"call", "OBJ OPERATION [ARG]",
     "a component's operation by name, as a clip event or a button would", 2, 3, Recorded::AsLine,
     noCheck, &CommandRuns::call},
    {"slider", "OBJ VALUE", "sets a slider (clamped to its range)", 2, 2, Recorded::AsLine,
     checkSlider, &CommandRuns::slider},
    {"timescale", "X", "the time scale, 0 to 100", 1, 1, Recorded::AsLine, checkTimeScale,
     &CommandRuns::timescale},
    {"clock", "TICKS", "sets the wall clock (100 ns ticks since year 1)", 1, 1, Recorded::AsLine,
     checkClock, &CommandRuns::clock},
    {"advance-clock", "MS", "moves the wall clock by MS milliseconds, back when negative", 1, 1,
     Recorded::AsLine, checkAdvanceClock, &CommandRuns::advanceClock},
    {"store", "set KEY int|float|text VALUE; delete-all; offer JSON; exported JSON",
     "writes the preferences store (a text keeps its blanks); `offer` and `exported` are what "
     "the app made of the options board's import or export of the progress file, one JSON "
     "object each",
     1, kAnyArgs, Recorded::AsLine, checkStore, &CommandRuns::store},
    {"load", "SCENE", "loads a scene of the catalogue at once", 1, 1, Recorded::AsLine, noCheck,
     &CommandRuns::load},
    {"dump", "FILE|-",
     "writes the state dump now; `dump -` writes it on one line to standard output", 1, 1,
     Recorded::No, noCheck, &CommandRuns::dump},
    {"echo", "TEXT",
     "writes TEXT as a line to standard output (so an outside check can tell where a run is)", 0,
     kAnyArgs, Recorded::No, noCheck, &CommandRuns::echo},
    {"watch", "started|ended|failed|shared TEXT",
     "what the app made of a Watch of the attempt just played (WatchDesk.h): it plays, it "
     "ended, it failed with TEXT, or what came of its Share",
     1, kAnyArgs, Recorded::AsLine, checkWatch, &CommandRuns::watch},
    {"rawkey", "keyboard|gamepad NAME",
     "a device key taken for a binding, as a window hands it over (NAME at most 40 bytes)", 2,
     kAnyArgs, Recorded::LineByInput, checkRawKey, &CommandRuns::rawkey},
};

}  // namespace

// The way to the table from outside this file, where kCommands itself is not visible. The span
// views a static array, so it stays valid for the whole run.
std::span<const Command> scriptCommands() {
  return kCommands;
}

// Runs no frame itself: it stores the count in pendingFrames_, replacing the value there rather
// than adding to it.
bool CommandRuns::frames(Automation& a, const ScriptLine& l, const std::string&, std::string&) {
  toWhole(l.words[1], a.pendingFrames_);
  return true;
}

// k has no value until parseKey fills it, so this depends on checkKey having accepted the same
// word.
bool CommandRuns::key(Automation& a, const ScriptLine& l, const std::string&, std::string&) {
  Key k;
  parseKey(l.words[2], k);
  a.world().input().keyEvent(k, l.words[1] == "down");
  return true;
}

bool CommandRuns::press(Automation& a, const ScriptLine& l, const std::string& at,
                        std::string& error) {
  GameObject* o = need(a, l.words[1], at, error);
  if (!o) return false;
  a.world().input().pressOn(*o);
  // Filed under the object's id, not the text of the reference, so 'release' may name the same
  // object in another way. The presence of the key is what counts: pressing twice leaves one
  // entry, and the 1 is not read by 'release'.
  a.pressed_[slotKey(o->id())] = 1;
  return true;
}

bool CommandRuns::release(Automation& a, const ScriptLine& l, const std::string& at,
                          std::string& error) {
  GameObject* o = need(a, l.words[1], at, error);
  if (!o) return false;
  auto it = a.pressed_.find(slotKey(o->id()));
  // Both records must agree. The map is asked first, so releaseOn is not called for an object that
  // 'press' did not record; when releaseOn itself says no, the entry stays in the map.
  if (it == a.pressed_.end() || !a.world().input().releaseOn(*o))
    return error = at + quoteInput(l.words[1]) + " was not pressed", false;
  a.pressed_.erase(it);
  return true;
}

// Not entered in pressed_: the release is part of the click, and a 'release' line after a mere
// 'click' is refused as not pressed.
bool CommandRuns::click(Automation& a, const ScriptLine& l, const std::string& at,
                        std::string& error) {
  GameObject* o = need(a, l.words[1], at, error);
  if (!o) return false;
  a.world().input().clickOn(*o);
  return true;
}

bool CommandRuns::hover(Automation& a, const ScriptLine& l, const std::string& at,
                        std::string& error) {
  GameObject* o = need(a, l.words[1], at, error);
  if (!o) return false;
  a.world().input().pointerOverOn(kScriptMouse, *o);
  // One mouse, so one remembered object: after hovering A and then B, 'leave A' is an error and
  // 'leave B' works.
  a.hovered_ = o->id();
  return true;
}

bool CommandRuns::leave(Automation& a, const ScriptLine& l, const std::string& at,
                        std::string& error) {
  GameObject* o = need(a, l.words[1], at, error);
  if (!o) return false;
  // pointerLeave is told the pointer but no object, so this comparison is what ties 'leave' to the
  // object that was hovered.
  if (!a.hovered_ || a.hovered_ != o->id())
    return error = at + quoteInput(l.words[1]) + " is not hovered ('hover' it first)", false;
  a.world().input().pointerLeave(kScriptMouse);
  a.hovered_ = {};
  return true;
}

bool CommandRuns::finger(Automation& a, const ScriptLine& l, const std::string& at,
                         std::string& error) {
  const auto& w = l.words;
  long id = 0;
  float x = 0, y = 0;
  toWhole(w[2], id);
  toFloat(w[3], x);
  toFloat(w[4], y);
  Input& input = a.world().input();
  const int pointer = kFirstScriptFinger + static_cast<int>(id);
  // The state before this line. 'down' needs it false, 'move' and 'up' need it true, and fingers_
  // changes on 'down' and 'up' alone, so a second 'down' without an 'up' between is an error.
  const bool down = a.fingers_.count(id) > 0;
  if (w[1] == "down") {
    if (down) return error = at + "finger " + w[2] + " is already down", false;
    a.fingers_.insert(id);
    input.pointerDown(pointer, {x, y});
  } else if (!down) {
    return error = at + "finger " + w[2] + " is not down", false;
  } else if (w[1] == "move") {
    // The final branch below is 'up' without a test of its own, because checkFinger lets through
    // just the three words.
    input.pointerMove(pointer, {x, y});
  } else {
    a.fingers_.erase(id);
    input.pointerUp(pointer, {x, y});
  }
  return true;
}

// No flag is kept here for the time away. The rule against 'frames' in the background is applied
// when the script is read, by checkFrames.
bool CommandRuns::background(Automation& a, const ScriptLine&, const std::string&, std::string&) {
  enterBackground(a.world());
  return true;
}

bool CommandRuns::foreground(Automation& a, const ScriptLine&, const std::string&, std::string&) {
  enterForeground(a.world());
  return true;
}

bool CommandRuns::call(Automation& a, const ScriptLine& l, const std::string& at,
                       std::string& error) {
  const auto& w = l.words;
  GameObject* o = need(a, w[1], at, error);
  if (!o) return false;
  const OpInfo* op = nullptr;
  // The first component that has the operation supplies the kind of argument to check against. The
  // call further down goes to the object by name, not to this component.
  for (auto& c : o->components())
    if ((op = c->type().op(w[2]))) break;
  if (!op)
    return error =
               at + "'" + o->path() + "' has no component with an operation " + quoteInput(w[2]),
           false;
  Value arg;
  // Four words mean an argument was given: call, OBJ, OPERATION, ARG.
  if (w.size() == 4) {
    bool ok = false;
    float f = 0;
    arg = parseArgument(op->arg, w[3], ok);
    // A float must pass toFloat as well as parseArgument, so "inf" or a number beyond float's
    // range is an error rather than a value handed to the component.
    if (op->arg == ArgKind::Float) ok = ok && toFloat(w[3], f);  // finite only
    if (!ok || op->arg == ArgKind::None)
      return error = at + quoteInput(w[2]) + " does not take the argument " + quoteInput(w[3]),
             false;
  } else if (op->arg != ArgKind::None) {
    return error = at + quoteInput(w[2]) + " needs an argument", false;
  }
  // For an operation without an argument, arg is still the default Value made above.
  TypeRegistry::callOnObject(*o, w[2], arg);
  return true;
}

// An object without a slider is an error of the line. The number is passed on as written, since
// checkSlider sets no range.
bool CommandRuns::slider(Automation& a, const ScriptLine& l, const std::string& at,
                         std::string& error) {
  GameObject* o = need(a, l.words[1], at, error);
  if (!o) return false;
  if (!o->slider) return error = at + "'" + o->path() + "' has no slider", false;
  float f = 0;
  toFloat(l.words[2], f);
  a.world().ui().setSliderValue(*o, f);
  return true;
}

bool CommandRuns::timescale(Automation& a, const ScriptLine& l, const std::string&, std::string&) {
  float f = 0;
  toFloat(l.words[1], f);
  a.world().setTimeScale(f);
  return true;
}

bool CommandRuns::clock(Automation& a, const ScriptLine& l, const std::string&, std::string&) {
  uint64_t u = 0;
  toWhole(l.words[1], u);
  a.world().wallClock().set(u);
  return true;
}

// Relative to the clock's present time, where 'clock' sets it outright: 'advance-clock -1000' goes
// back one second.
bool CommandRuns::advanceClock(Automation& a, const ScriptLine& l, const std::string&,
                               std::string&) {
  int64_t ms = 0;
  toWhole(l.words[1], ms);
  a.world().wallClock().advanceMs(ms);
  return true;
}

bool CommandRuns::store(Automation& a, const ScriptLine& l, const std::string& at,
                        std::string& error) {
  const auto& w = l.words;
  Prefs& prefs = a.world().prefs();
  long v = 0;
  float f = 0;
  // Tested before w[3] is touched: a 'delete-all' line has two words, and the offer and exported
  // forms are read from l.tail.
  if (w[1] == "delete-all") {
    prefs.deleteAll();
  } else if (w[1] == "offer" || w[1] == "exported") {
    ProgressTransfer::Offer offer;
    ProgressTransfer::Exported exported;
    std::string why;
    // Parses and checks the JSON a second time, now to keep the result. Which of the two
    // structures is filled depends on the kind, and the matching one is moved to progress() below.
    if (!progressAnswer(w[1], l.tail, &offer, &exported, why)) return error = at + why, false;
    if (w[1] == "offer")
      a.world().progress().offered(std::move(offer));
    else
      a.world().progress().exportedTo(std::move(exported));
  } else if (w[3] == "int") {
    // checkStore has limited the number to 32 bits, so the cast below loses nothing.
    toWhole(w[4], v);
    prefs.setInt(w[2], static_cast<int32_t>(v));
  } else if (w[3] == "float") {
    toFloat(w[4], f);
    prefs.setFloat(w[2], f);
  } else {
    prefs.setString(w[2], l.tail);
  }
  return true;
}

bool CommandRuns::load(Automation& a, const ScriptLine& l, const std::string& at,
                       std::string& error) {
  Engine& world = a.world();
  // Asked before loading, so a misspelt name gets its own message and the current scene is left
  // alone.
  if (world.scenes().indexOf(l.words[1]) < 0)
    return error = at + "no scene " + quoteInput(l.words[1]) + " in the scene catalogue", false;
  std::string err;
  if (!world.loadSceneNow(l.words[1], err)) return error = at + err, false;
  // Done after the load has succeeded, since the ids kept here belong to objects of the scene that
  // was left; when the load fails they are kept. fingers_ is not cleared, so 'finger up' is still
  // accepted for a finger put down before the load.
  a.pressed_.clear();
  a.hovered_ = {};
  return true;
}

bool CommandRuns::dump(Automation& a, const ScriptLine& l, const std::string& at,
                       std::string& error) {
  std::string err;
  // '-' goes through print, the same outlet as 'echo', so redirecting print catches both. Any
  // other word is a file name, and that branch is the one that can fail.
  if (l.words[1] == "-")
    a.print(stateDumpText(a.world(), -1));
  else if (!writeStateDump(a.world(), l.words[1], err))
    return error = at + err, false;
  return true;
}

bool CommandRuns::echo(Automation& a, const ScriptLine& l, const std::string&, std::string&) {
  a.print(l.tail);
  return true;
}

bool CommandRuns::watch(Automation& a, const ScriptLine& l, const std::string&, std::string&) {
  const std::string& s = l.words[1];
  // What came of a share is passed on separately from the playing state, so it returns before the
  // mapping below. There Failed is the remaining case, which checkWatch limits to the word
  // 'failed'.
  if (s == "shared") {
    a.world().watch().sharedAs(l.tail);
    return true;
  }
  a.world().watch().answer(s == "started" ? WatchDesk::State::Playing
                           : s == "ended" ? WatchDesk::State::Ended
                                          : WatchDesk::State::Failed,
                           l.tail);
  return true;
}

// Takes another path than 'key': the device and the name go to captured() and not to keyEvent, so
// the name need not be one that parseKey knows.
bool CommandRuns::rawkey(Automation& a, const ScriptLine& l, const std::string&, std::string&) {
  KeyDevice d;
  parseKeyDevice(l.words[1], d);
  a.world().input().captured(d, l.tail);
  return true;
}

// An exact, case-sensitive match. Null means no such command; otherwise the pointer is into the
// static table, so it stays valid and must not be freed.
const Command* findCommand(std::string_view name) {
  for (const Command& c : scriptCommands())
    if (c.name == name) return &c;
  return nullptr;
}

std::string scriptCommandTable() {
  // A `|` inside a cell is escaped; each form of the arguments is a code span of its own.
  auto cell = [](std::string_view s) {
    std::string out;
    for (char c : s) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
  };
  // Indexed by the number of a Recorded value, so the order must follow that enum and a new value
  // needs a text here. The last two read alike in the printed table.
  static const char* const kKept[] = {"no", "as input", "as its line", "as its line"};
  std::string t = "| command | what it does | a recording keeps it |\n|---|---|---|\n";
  for (const Command& c : scriptCommands()) {
    std::string forms;
    std::string_view rest = c.args;
    // The body runs at least once, so a command without arguments, such as 'background', still
    // gets its name printed.
    do {
      // For 'store' the loop cuts four forms: "set KEY int|float|text VALUE", "delete-all", "offer
      // JSON" and "exported JSON". With no separator left, semi is npos, substr takes all the
      // rest, and rest becomes empty, which ends the loop.
      const size_t semi = rest.find("; ");
      const std::string_view form = rest.substr(0, semi);
      if (!forms.empty()) forms += ", ";
      forms += "`" + std::string(c.name) + (form.empty() ? "" : " ") + cell(form) + "`";
      rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 2);
    } while (!rest.empty());
    t += "| " + forms + " | " + cell(c.what) + " | " + kKept[static_cast<int>(c.recorded)] + " |\n";
  }
  return t;
}

}  // namespace ember
