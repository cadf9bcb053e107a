#include "engine/render/DrawList.h"

#include <utility>

namespace ember {

void DrawList::clear() {
  items.clear();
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

int32_t DrawList::text(TextRun t) {
  for (size_t i = texts.size(); i-- > 0;)
    if (texts[i] == t) return static_cast<int32_t>(i);
  texts.push_back(std::move(t));
  return static_cast<int32_t>(texts.size() - 1);
}

}  // namespace ember
