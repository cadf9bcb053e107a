/*
 * Keeps the tables that draw items point into. Clips and texts are shared by value, so equal ones
 * get one index, and append renumbers another list's items to fit this one.
 */
#include "engine/render/DrawList.h"

#include <utility>

namespace ember {

void DrawList::clear() {
  items.clear();
  // Entry 0 must be the empty clip, because a new item's clip index is 0.
  clips.assign(1, ClipRect{});
  texts.clear();
  points.clear();
  outW = outH = 0;
}

uint16_t DrawList::clip(const ClipRect& c) {
  if (clips.back() == c) return static_cast<uint16_t>(clips.size() - 1);
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i] == c) return static_cast<uint16_t>(i);
  clips.push_back(c);
  return static_cast<uint16_t>(clips.size() - 1);
}

void DrawList::append(const DrawList& over) {
  for (DrawItem it : over.items) {
    it.clip = clip(over.clips[it.clip]);
    if (it.kind == DrawKind::Text) it.image = text(over.texts[static_cast<size_t>(it.image)]);
    if (it.kind == DrawKind::Lines) {
      const auto first = static_cast<uint32_t>(points.size());
      // Points are not shared: the line's run is copied to the end and its start moved there.
      points.insert(points.end(), over.points.begin() + it.first,
                    over.points.begin() + it.first + it.count);
      it.first = first;
    }
    items.push_back(it);
  }
}

int32_t DrawList::text(TextRun t) {
  // Searches from the newest back; the test reads i before lowering it, so an empty list ends at
  // once.
  for (size_t i = texts.size(); i-- > 0;)
    if (texts[i] == t) return static_cast<int32_t>(i);
  texts.push_back(std::move(t));
  return static_cast<int32_t>(texts.size() - 1);
}

}  // namespace ember
