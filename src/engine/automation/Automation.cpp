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

#include "engine/automation/Commands.h"
#include "engine/base/Stop.h"
#include "engine/input/Focus.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RecordSink.h"

namespace ember {

namespace {

bool toLong(const std::string& s, long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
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

std::string argumentCount(const Command& c) {
  if (c.maxArgs == kAnyArgs) return "at least " + std::to_string(c.minArgs);
  if (c.minArgs == c.maxArgs) return std::to_string(c.minArgs);
  return std::to_string(c.minArgs) + " to " + std::to_string(c.maxArgs);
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

}  // namespace

bool isRecordedCommand(std::string_view name) {
  const Command* c = findCommand(name);
  return c && (c->recorded == Recorded::AsLine || c->recorded == Recorded::LineByInput);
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
    const Command* command = findCommand(l.words[0]);
    if (!command) return error = at + "unknown command " + quoteInput(l.words[0]), false;
    const std::string& cmd = l.words[0];
    const size_t args = l.words.size() - 1;
    if (args < command->minArgs || args > command->maxArgs)
      return error = at + "'" + cmd + "' takes " + argumentCount(*command) + " argument(s)", false;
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
    if (!command->check(l, away, why)) return error = at + why, false;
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
  const Command* command = findCommand(l.words[0]);
  if (!command) return error = at + "unknown command " + quoteInput(l.words[0]), false;
  if (!command->run(*this, l, at, error)) return false;
  if (RecordSink* r = world_.recorder(); r && command->recorded == Recorded::AsLine)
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
