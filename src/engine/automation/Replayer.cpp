/*
 * Feeds a recording's events to a world between its frames, each at the frame count it was stamped
 * with. restoreStart() prepares the world; beforeFrame() then runs ahead of each frame and passes
 * the events due to apply(), with the next one read ahead in next_. A mismatch is noted by
 * diverged() and does not in itself stop the replay, so the caller has to look at divergence().
 * Command text goes through recordedLine() both in check() and just before it runs.
 */
#include "engine/automation/Replayer.h"

#include <sstream>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiSystem.h"

namespace ember {

// The recording is held by reference and has to outlive the replayer. The first event is read
// here, so beforeFrame() can compare its frame at once.
Replayer::Replayer(Engine& world, const Recording& recording)
    : world_(world), rec_(recording), automation_(world, nullptr, -1), cursor_(recording) {
  hasNext_ = cursor_.next(next_);
}

namespace {
// The recorded command line as a script line; false when it is not one command the recorder
// writes.
bool recordedLine(const std::string& text, Script& out, std::string& why) {
  std::istringstream line(text);
  if (!Script::parse(line, "recording", out, why)) return false;
  // Tested before lines()[0] is used: text without a command has no such element, and of two
  // commands apply() would run just the first.
  if (out.lines().size() != 1) return why = "it is not one command", false;
  if (!isRecordedCommand(out.lines()[0].words[0]))
    return why = "a recording never holds the command " + quoteInput(out.lines()[0].words[0]),
           false;
  return true;
}
}  // namespace

bool Replayer::check(const Recording& recording, std::string& why) {
  RecordCursor records(recording);
  for (RecordedEvent e; records.next(e);) {
    // Command records are the ones whose text is executed; unknown keys and pointer operations are
    // caught later, in apply().
    if (e.kind != RecordKind::Command) continue;
    Script one;
    std::string error;
    if (!recordedLine(e.text, one, error))
      return why = "the command " + quoteInput(e.text) + " at frame " + std::to_string(e.frame) +
                   " is not one a recording holds (" + error + ")",
             false;
  }
  return true;
}

void Replayer::restoreStart() {
  Prefs& store = world_.prefs();
  for (const auto& [key, value] : rec_.header.store) {
    if (auto* i = std::get_if<int32_t>(&value))
      store.setInt(key, *i);
    else if (auto* f = std::get_if<float>(&value))
      store.setFloat(key, *f);
    else
      store.setString(key, std::get<std::string>(value));
  }
  // The recorded run's start lines replace the replay's own (its store is in memory, say).
  world_.log().clear();
  // The log is part of the state digest, so the replay needs the recorded lines to reach an equal
  // final state.
  for (const auto& line : rec_.header.log) world_.log().line(line);
  world_.wallClock().followFrames(rec_.header.wallClock);
  world_.ui().setScreen(rec_.header.screen);
}

void Replayer::diverged(std::string why) {
  // The first mismatch is kept, since later ones may merely follow from it.
  if (divergence_.empty())
    divergence_ = "at frame " + std::to_string(world_.time().frame()) + ": " + std::move(why);
}

void Replayer::apply(const RecordedEvent& e) {
  Input& in = world_.input();
  switch (e.kind) {
    case RecordKind::Key:
      if (e.key == kEveryKey)
        in.releaseKeys(static_cast<KeySource>(e.source));
      else if (e.key < static_cast<uint8_t>(Key::Count))
        in.keyEvent(static_cast<Key>(e.key), e.down, static_cast<KeySource>(e.source));
      else
        diverged("the recording has a key this build does not know");
      break;
    case RecordKind::Pointer:
      switch (static_cast<PointerOp>(e.op)) {
        case PointerOp::Down:
          in.pointerDown(e.pointer, {e.x, e.y});
          break;
        case PointerOp::Move:
          in.pointerMove(e.pointer, {e.x, e.y});
          break;
        case PointerOp::Up:
          in.pointerUp(e.pointer, {e.x, e.y});
          break;
        case PointerOp::DownOn:
          // Slot and generation find the object and the path confirms it. If "Menu/Play" was
          // recorded and "Menu/Quit" is found, nothing is pressed and the difference is noted.
          if (GameObject* o = world_.get({e.slot, e.generation}); o && o->path() == e.text)
            in.pointerDownOn(e.pointer, *o);
          else
            diverged("the recorded press on " + quoteInput(e.text) + " finds " +
                     (o ? quoteInput(o->path()) + " in its place" : "nothing there"));
          break;
        case PointerOp::UpOn:
          in.pointerUpOn(e.pointer, e.ahead);
          break;
        case PointerOp::OverOn:  // recorded as the automation's commands, never as pointers
        case PointerOp::Leave:
          diverged("the recording has a pointer event this build does not know");
          break;
      }
      break;
    case RecordKind::Command: {
      Script one;
      std::string error;
      // The parse is tested first, so a line that a recording cannot hold is not executed.
      // Whichever step fails leaves its reason in error.
      if (!recordedLine(e.text, one, error) || !automation_.execute(one.lines()[0], error))
        diverged("the recorded command " + quoteInput(e.text) + " fails: " + error);
      break;
    }
    case RecordKind::Focus:
      // For this kind, down carries the recorder's `back` flag: true when focus returned.
      in.focusChanged(e.down);
      break;
    case RecordKind::Clock:
      world_.wallClock().set(e.ticks);
      break;
    case RecordKind::Screen:
      world_.ui().setScreen(e.screen);
      break;
    case RecordKind::Mark:
    case RecordKind::End:
      break;
  }
}

bool Replayer::beforeFrame() {
  const uint64_t frame = world_.time().frame();
  // At frame 120 the events stamped 120 are applied and one stamped 121 stays in next_ for the
  // following call.
  while (hasNext_ && next_.frame <= frame) {
    apply(next_);
    hasNext_ = cursor_.next(next_);
  }
  // Tested after the events are applied, so inputs that came after the last frame still reach the
  // final state. With 600 whole frames, the call at 600 applies what is stamped 600 and then ends.
  if (frame >= rec_.wholeFrames) return false;
  // Placed after the length test, so a game that quits in the recording's last frame is not a
  // divergence.
  if (world_.quitRequested()) {
    diverged("the game quit; the recording goes on to frame " + std::to_string(rec_.wholeFrames));
    return false;
  }
  return true;
}

}  // namespace ember
