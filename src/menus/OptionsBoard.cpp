/*
 * Shows one page of the board at a time and keeps tabs, preview and key capture in line with it.
 * Opening, starting and tab changes all go through ShowPage(), which holds the current page in
 * page_.
 */
#include "menus/OptionsBoard.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Ui.h"
#include "progress/Switch.h"

namespace emberstone {

namespace {
// A lit tab is drawn as it is; the others a little darker.
constexpr ember::Color kLit{1, 1, 1, 1}, kDim{0.62f, 0.58f, 0.55f, 1};
}  // namespace

// buttonoption activates its board without calling Open(), so the first page has to be chosen here
// too.
void OptionsBoard::onStart() {
  ShowPage(firstPage);
}

void OptionsBoard::ShowPage(int page) {
  if (pages.empty()) return;
  // With four pages, -1 becomes 0 and 7 becomes 3. The empty case has to return earlier, as its
  // last index would be -1.
  page_ = page < 0 ? 0 : (page >= static_cast<int>(pages.size()) ? int(pages.size()) - 1 : page);
  world().input().stopCapture();  // a key binding waiting on another page waits no more
  for (size_t i = 0; i < pages.size(); ++i)
    setActive(world(), pages[i], static_cast<int>(i) == page_, "OptionsBoard.pages");
  // page_ is never negative, so a previewPage of -1 keeps the preview hidden.
  if (ember::GameObject* p = preview.get()) p->setActive(page_ == previewPage);
  for (size_t i = 0; i < tabs.size(); ++i)
    if (ember::GameObject* t = tabs[i].get(); t && t->image)
      t->image->color = static_cast<int>(i) == page_ ? kLit : kDim;
}

void OptionsBoard::Open() {
  gameObject().setActive(true);
  for (auto& h : hides) setActive(world(), h, false, "OptionsBoard.hides");
  ShowPage(firstPage);
}

void OptionsBoard::Close() {
  // Ends a waiting key binding, so that it does not outlive the board.
  world().input().stopCapture();
  gameObject().setActive(false);
  // Shows every entry, whether or not it was visible before Open().
  for (auto& h : hides) setActive(world(), h, true, "OptionsBoard.hides");
}

EMBER_COMPONENT(OptionsBoard, t) {
  t.field("tabs", &OptionsBoard::tabs)
      .field("pages", &OptionsBoard::pages)
      .field("hides", &OptionsBoard::hides)
      .field("firstPage", &OptionsBoard::firstPage)
      .field("preview", &OptionsBoard::preview)
      .field("previewPage", &OptionsBoard::previewPage)
      .op("ShowPage", &OptionsBoard::ShowPage)
      .op("Open", &OptionsBoard::Open)
      .op("Close", &OptionsBoard::Close);
}

}  // namespace emberstone
