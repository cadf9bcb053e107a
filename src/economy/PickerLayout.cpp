/*
 * Collects the active entries, spreads them in a row centred on x = 0, then sizes the panel and
 * moves the close button to suit. Each step uses the row width worked out before it. Entries are
 * placed even when the panel is missing.
 */
#include "economy/PickerLayout.h"

#include <algorithm>

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Ui.h"

namespace emberstone {

void PickerLayout::onUpdate() {
  std::vector<ember::GameObject*> shown;
  for (const auto& e : entries)
    if (ember::GameObject* o = e.get(); o && o->activeSelf()) shown.push_back(o);
  // shown_ starts at -1, so the first update lays out even with no entries active.
  if (static_cast<int>(shown.size()) == shown_) return;
  shown_ = static_cast<int>(shown.size());

  const float n = static_cast<float>(shown.size());
  // The max keeps an empty row at width 0 instead of -gap. Three entries by default: 450 + 60 =
  // 510, with centres at -180, 0 and 180.
  const float row = n * entryWidth + std::max(0.0f, n - 1) * gap;
  for (size_t i = 0; i < shown.size(); ++i) {
    ember::Vec3 p = shown[i]->transform.localPosition();
    p.x = -row / 2 + entryWidth / 2 + static_cast<float>(i) * (entryWidth + gap);
    shown[i]->transform.setLocalPosition(p);
  }
  ember::GameObject* board = panel.get();
  if (!board || !board->rect) {
    world().log().once("PickerLayout.panel has no rect; the board keeps its size");
    return;
  }
  // Three entries need 630, so minWidth gives 660; four need 690 + 120 = 810.
  const float width = std::max(minWidth, row + 2 * margin);
  board->rect->size.x = width;
  if (ember::GameObject* c = close.get()) {
    const ember::Vec3 at = board->transform.localPosition();
    ember::Vec3 p = c->transform.localPosition();
    // Built from the panel's local position, so both objects must share a parent space.
    p.x = at.x + width / 2 - closeInset;
    p.y = at.y + board->rect->size.y / 2 - closeInset;
    c->transform.setLocalPosition(p);
  }
}

}  // namespace emberstone

using emberstone::PickerLayout;

EMBER_COMPONENT(PickerLayout, t) {
  t.field("panel", &PickerLayout::panel)
      .field("entries", &PickerLayout::entries)
      .field("close", &PickerLayout::close)
      .field("entryWidth", &PickerLayout::entryWidth)
      .field("gap", &PickerLayout::gap)
      .field("margin", &PickerLayout::margin)
      .field("minWidth", &PickerLayout::minWidth)
      .field("closeInset", &PickerLayout::closeInset);
}
