// An animation controller as read from content/anim/NAME.json: its parameters, its states with
// their clips and events, and its transitions. Read once, shared by every animator that uses it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace ember {

class Assets;

// An operation called by name on the object's components when the clip passes `time`.
struct ClipEvent {
  double time = 0;  // seconds of clip time, 0..length
  std::string op;
  Value arg;  // none, or one int, float, bool or text
};

struct AnimState {
  std::string name;
  std::vector<std::string> frames;  // sprite names, shown one after another; may be empty
  double length = 0;                // seconds of one pass at speed 1, > 0
  bool loop = true;
  double speed = 1;               // multiplies the scaled frame time; 0 holds the clip
  std::vector<ClipEvent> events;  // ascending by time
};

struct AnimTransition {
  int from = -1;  // state index; -1 for "any"
  int to = 0;
  std::string trigger;                             // empty: no trigger needed
  std::vector<std::pair<std::string, bool>> when;  // booleans that must have these values
  bool exitTime = false;                           // the clip must have played through once
};

struct ControllerAsset {
  std::string name;
  std::string file;
  std::vector<std::string> triggers;
  std::map<std::string, bool, std::less<>> bools;  // declared booleans with their defaults
  std::vector<AnimState> states;
  int defaultState = 0;
  std::vector<AnimTransition> anyTransitions;                // from "any", in file order
  std::vector<std::vector<AnimTransition>> transitionsFrom;  // per state, in file order

  int stateIndex(std::string_view n) const;
  bool hasTrigger(std::string_view n) const;
  bool hasBool(std::string_view n) const { return bools.find(n) != bools.end(); }
};

// Reads and validates one controller file. Frame names are checked against the art catalogue
// only once it has sprites (until then they are free text). Errors read "FILE: FIELD: what is
// wrong; how to fix it".
std::optional<ControllerAsset> loadControllerFile(const std::string& path, const std::string& name,
                                                  const Assets& assets, std::string& error);

}  // namespace ember
