// The options board's progress file: "Export" writes the whole store to a file (a download in a
// browser), "Import" reads one back, checked as the store file is; a good one is described
// (levels unlocked, coins) and replaces the current progress only when the player says so, then
// the game starts again from the main menu with it. The file work is the app's, between frames
// (ProgressTransfer.h); this shows what came of it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class ProgressPanel : public ember::Component {
 public:
  ember::ObjectRef message;   // what is happening, or what came of it
  ember::ObjectRef confirm;   // the Replace / Keep buttons, shown with a good file's offer
  std::string menu = "Main";  // the scene that starts again with the imported progress

  void onStart() override;
  void onUpdate() override;
  void Export();
  void Import();
  void Replace();  // the offer replaces the store
  void Keep();     // the offer is dropped

 private:
  void say(const std::string& text);
  void showOffer();
  uint64_t seen_ = 0;  // the answers shown so far
  bool exporting_ = false, importing_ = false;
};

}  // namespace emberstone
