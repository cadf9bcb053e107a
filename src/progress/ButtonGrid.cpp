/*
 * Spreads a container's children over a centred grid: the first child's box sets the cell size for
 * all, the container's width sets the column count, and each index becomes a column (remainder)
 * and a row (quotient).
 */
#include "progress/ButtonGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Ui.h"

namespace emberstone {

namespace {
ember::Vec2 boxOf(const ember::GameObject& o) {
  return o.rect ? o.rect->size : ember::RectBox{}.size;
}
}  // namespace

void arrangeInGrid(ember::GameObject& container, float gap) {
  const auto& items = container.children();
  if (items.empty()) return;
  const ember::Vec2 cell = boxOf(*items.front());
  const float stepX = cell.x + gap, stepY = cell.y + gap;
  const int count = static_cast<int>(items.size());
  int columns = count;
  // The added gap makes up for the one missing after the last column: width 460, cells of 100 and
  // gap 20 give 480 / 120 = 4 columns, where 460 / 120 would give 3.
  if (container.rect && stepX > 0)
    columns =
        std::clamp(static_cast<int>(std::floor((container.rect->size.x + gap) / stepX)), 1, count);
  const float rowWidth = static_cast<float>(columns) * stepX - gap;
  const float left = -rowWidth / 2 + cell.x / 2;
  const float top = container.rect ? container.rect->size.y / 2 - cell.y / 2 : 0;
  for (int i = 0; i < count; ++i) {
    ember::GameObject& item = *items[static_cast<size_t>(i)];
    const float z = item.transform.localPosition().z;
    item.transform.setLocalPosition({left + static_cast<float>(i % columns) * stepX,
                                     top - static_cast<float>(i / columns) * stepY, z});
  }
}

}  // namespace emberstone
