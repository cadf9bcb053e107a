// When the drawn-only effects (Effects.h) start: the moments the engine already sees, matched
// against a table of rules the game gives (its sequence names, cues and component types):
//
//   Started           a component of one of `types` starts the sequence `name` (the hurt flash
//                     of a hazard, a boss or the ninja: the moment it takes a counted hit);
//                     the effect is at the component's object
//   BrokenAfter       an object of `types` is destroyed in the frame it started the sequence
//                     `name` (a hazard broken by that hit), where it was
//   DestroyedWithCue  an object of `types` is destroyed in a frame the cue `name` played (a coin
//                     collected: its sound and its removal), where it was
//   CuePlayed         the cue `name` plays, at the cue's own object (a portal's hum starts as
//                     the portal opens)
//
// Only what draws makes one (a window, a screenshot): a headless run has none, and the engine's
// hooks then stay empty. It reads the moments and changes nothing: no game state, timing, record
// or store sees it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/media/Audio.h"
#include "engine/render/Effects.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/WorldListener.h"

namespace ember {

struct FeedbackRule {
  enum class On { Started, BrokenAfter, DestroyedWithCue, CuePlayed };
  On on;
  std::string name;                // the sequence's or the cue's
  std::vector<std::string> types;  // component type names (CuePlayed: unused)
  EffectKind effect;
  Palette palette{};
};

class Feedback final : public WorldListener, public SequenceWatcher, public CueWatcher {
 public:
  // Hooks itself into `world` (its scheduler's and audio's watcher, a world listener) until
  // destroyed; `world` must outlive it.
  Feedback(Engine& world, std::vector<FeedbackRule> rules);
  ~Feedback() override;
  Feedback(const Feedback&) = delete;
  Feedback& operator=(const Feedback&) = delete;

  Effects& effects() { return effects_; }

  void sequenceStarted(const Component& owner, std::string_view name) override;
  void cueAction(const AudioSource& src, std::string_view action) override;
  void objectDestroyed(GameObject& o) override;

 private:
  struct Hit {
    ObjectId object;
    size_t rule;      // the BrokenAfter rule it may meet
    uint64_t effect;  // the hit's own effect (Started), 0: none
  };
  static bool hasType(const GameObject& o, const std::vector<std::string>& types);
  void newFrame();

  Engine& world_;
  std::vector<FeedbackRule> rules_;
  // The names any rule hears, so that every other sequence or cue is passed over at once.
  std::vector<std::string> sequences_, cueNames_;
  Effects effects_;
  uint64_t frame_ = 0;             // the frame whose removals hits_ and cues_ may meet
  std::vector<Hit> hits_;          // objects that started a BrokenAfter rule's sequence
  std::vector<std::string> cues_;  // DestroyedWithCue rules' cues played
};

}  // namespace ember
