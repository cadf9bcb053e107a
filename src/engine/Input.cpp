// Placeholder until pointer dispatch lands: keys only.
#include "engine/Input.h"

#include <vector>

namespace ember {

bool parseKey(std::string_view name, Key& out) {
  // The position found is cast to Key, so this order must match the enum's; "up" gives 2.
  static constexpr std::string_view names[] = {"left", "right", "up", "f", "escape"};
  for (size_t i = 0; i < 5; ++i)
    if (names[i] == name) return out = static_cast<Key>(i), true;
  return false;
}

struct Input::Impl {
  // Indexed by Key. `held` lasts across frames, while `down` and `up` are cleared at the start of
  // each.
  std::array<bool, 5> held{}, down{}, up{};
  std::vector<std::pair<Key, bool>> queue;
};

Input::Input(World& world) : impl_(std::make_unique<Impl>()), world_(world) {}
Input::~Input() = default;
bool Input::held(Key k) const { return impl_->held[static_cast<size_t>(k)]; }
bool Input::wentDown(Key k) const { return impl_->down[static_cast<size_t>(k)]; }
bool Input::wentUp(Key k) const { return impl_->up[static_cast<size_t>(k)]; }
// Only queued: the answers of held, wentDown and wentUp change in beginFrame, so they stay the
// same throughout a frame.
void Input::keyEvent(Key k, bool down) { impl_->queue.push_back({k, down}); }
void Input::pointerDown(int, Vec2) {}
void Input::pointerMove(int, Vec2) {}
void Input::pointerUp(int, Vec2) {}
void Input::pointerDownOn(int, GameObject&) {}
void Input::pointerUpOn(int) {}
void Input::beginFrame() {
  impl_->down.fill(false);
  impl_->up.fill(false);
  for (auto [k, d] : impl_->queue) {
    auto i = static_cast<size_t>(k);
    // Only a change counts, so a repeated down while held is no new press. Down and up queued
    // together set both flags and leave the key not held.
    if (d && !impl_->held[i]) impl_->down[i] = true;
    if (!d && impl_->held[i]) impl_->up[i] = true;
    impl_->held[i] = d;
  }
  impl_->queue.clear();
}
void Input::objectDeactivated(GameObject&) {}
void Input::objectDestroyed(GameObject&) {}

}  // namespace ember
