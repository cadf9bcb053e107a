// The automation script: one command a line, run between logic frames. The same binary and the
// same commands serve tests, bots and outside checks, headless or in a window.
//
//   frames N | key down|up left|right|up|f|escape | press OBJ | release OBJ | click OBJ
//   call OBJ OPERATION [ARG] | slider OBJ VALUE | timescale X | clock TICKS | advance-clock MS
//   store set KEY int|float|text VALUE | store delete-all | load SCENE | dump FILE
//   echo TEXT (TEXT as a line on standard output, flushed at once)
//
// OBJ is a path (names joined by '/') or a name; with several, the first active one in scene
// order. Blank lines and lines starting with '#' are skipped. A command that names something
// that does not exist is an error with the line number.
#pragma once

#include <istream>
#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace ember {

class Engine;
class GameObject;

struct ScriptLine {
  int line = 0;
  std::vector<std::string> words;
  std::string tail;  // the text after the first `tailFrom` words (texts with blanks)
};

class Script {
 public:
  // Checks every line's command and argument count; false with "FILE:LINE: what" in `error`.
  static bool parse(std::istream& in, const std::string& name, Script& out, std::string& error);
  const std::vector<ScriptLine>& lines() const { return lines_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::vector<ScriptLine> lines_;
};

class Automation {
 public:
  enum class Step { Frame, Stop, Error };

  // `frameLimit` < 0: no limit (the script, or a quit request, ends the run).
  Automation(Engine& world, const Script* script, long frameLimit);
  // Runs the commands due before the next logic frame. Frame: run one frame; Stop: the run is
  // over; Error: `error` says which line failed and why.
  Step beforeFrame(std::string& error);
  // Runs one command now (also used by tests).
  bool execute(const ScriptLine& l, std::string& error);

 private:
  GameObject* object(const std::string& ref) const;
  Engine& world_;
  const Script* script_;
  long frameLimit_;
  size_t next_ = 0;
  long pendingFrames_ = 0;
  std::map<uint64_t, int> pressed_;  // objects held by `press`, so `release` can check
};

// Finds an object for automation: a path or a name, the first active match, else the first.
GameObject* findForAutomation(Engine& world, const std::string& ref);

}  // namespace ember
