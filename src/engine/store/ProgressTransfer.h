// The export and import of the progress file (ProgressFile.h), between the game's options board
// (in a frame) and the app (between frames, where files are written and read):
//
//   the board asks (askExport, askImport) -> before the next frame the app takes the ask and
//   writes or reads the file (natively a file; in a browser a download, or an upload the player
//   picks) -> it hands the outcome in as the automation's `store exported` or `store offer`
//   command, which a session's recording keeps -> the board shows it (answers() counts them) ->
//   an offer the player accepts replaces the whole store at the start of the next frame.
//
// So a replay shows the same outcomes without any file (the recorded commands bring them; the
// app takes no asks while replaying), and nothing but a good store file's entries ever reaches
// the store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/store/PrefsFile.h"

namespace ember {

class ProgressTransfer {
 public:
  enum class Ask : uint8_t { None, Export, Import };
  struct Offer {
    std::string from;     // the file, as the app names it
    std::string problem;  // why it cannot be used; empty: `entries` are a good store's
    prefsfile::Entries entries;
  };
  struct Exported {
    std::string to;       // the file written (a browser: the download's name)
    std::string problem;  // empty when written
  };

  // --- the game
  void askExport() { ask_ = Ask::Export; }
  void askImport() { ask_ = Ask::Import; }
  // Outcomes handed in so far: the board shows the newest.
  uint64_t answers() const { return answers_; }
  const std::optional<Offer>& offer() const { return offer_; }
  const std::optional<Exported>& exported() const { return exported_; }
  // The offer (when good) replaces the store at the start of the next frame; the offer is used.
  void accept();
  void dropOffer() { offer_.reset(); }

  // --- the app, between frames: the ask made since it last looked (taken: none until the next)
  Ask take() {
    const Ask a = ask_;
    ask_ = Ask::None;
    return a;
  }

  // --- the automation's commands (recorded)
  void offered(Offer o);
  void exportedTo(Exported e);

  // --- the engine, at the start of a frame: an accepted offer's entries in place of the store's
  // (saved at once); false when there was none. `from` names its file.
  bool applyAccepted(Prefs& store, std::string& from);

 private:
  Ask ask_ = Ask::None;
  uint64_t answers_ = 0;
  std::optional<Offer> offer_, accepted_;
  std::optional<Exported> exported_;
};

}  // namespace ember
