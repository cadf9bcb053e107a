// The automation script's commands as one table, a row each: its name and arguments, what it
// does, how many words it takes, the check of its arguments when the script is read (ranges,
// choices), what it does when it runs, and how a recording keeps it. The script reader, the
// automation, the replay's check of a recording and the README's table (--help-script) all read
// it, so that a command is added in one place.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ember {

class Automation;
struct ScriptLine;

// How a recording keeps a command, and so whether a replay may run it as its line.
enum class Recorded {
  No,       // frames, dump, echo: nothing of the game changes, or the frames are the recording's
  AsInput,  // the input layer records the keys, pointers and focus it makes (Input.h)
  AsLine,   // the automation records the line; a replay runs it again
  LineByInput,  // the same line, recorded by the input layer, which takes the command itself
};

struct Command {
  std::string_view name;
  // The arguments as the README writes them; several forms are separated by "; ".
  std::string_view args;
  std::string_view what;
  size_t minArgs, maxArgs;  // words after the name (kAnyArgs: no upper bound)
  Recorded recorded;
  // Checks the arguments when the script is read; `away` is whether the game is in the
  // background at this line. False with the reason.
  bool (*check)(const ScriptLine& l, bool& away, std::string& why);
  // Runs the line; false with `error` said after `at` (the script's name and line).
  bool (*run)(Automation& a, const ScriptLine& l, const std::string& at, std::string& error);
};

inline constexpr size_t kAnyArgs = static_cast<size_t>(-1);

// Every command, in the README's order.
std::span<const Command> scriptCommands();
const Command* findCommand(std::string_view name);
// The README's table of the commands (Markdown), as --help-script prints it.
std::string scriptCommandTable();

}  // namespace ember
