// The options board's pages and tabs: one page shown at a time (sound, touch controls, keys and
// gamepad, game), its tab lit and the others dimmed. In a level it also opens from the pause
// board and closes back to it (`Open`, `Close`: the pause board's own panel and buttons are
// hidden while it is open); on the main menu the options and close buttons of the menu open and
// close it (buttonoption, buttonx).
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class OptionsBoard : public ember::Component {
 public:
  std::vector<ember::ObjectRef> tabs;   // the tab buttons, in page order
  std::vector<ember::ObjectRef> pages;  // the pages
  std::vector<ember::ObjectRef> hides;  // hidden while the board is open (Open / Close)
  int firstPage = 0;                    // the page it opens on
  ember::ObjectRef preview;             // shown with page `previewPage` (the touch controls)
  int previewPage = -1;

  void onStart() override;
  void ShowPage(int page);  // kept within the pages there are
  void Open();              // shows the board on its first page, hides `hides`
  void Close();             // hides the board, shows `hides` again
  int page() const { return page_; }

 private:
  int page_ = 0;
};

}  // namespace emberstone
