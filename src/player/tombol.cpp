/*
 * Maps pointer events on a button to calls on the ninja's `player` component, choosing the action
 * by the button object's name. Each event first updates the button's look from the stored start
 * scale, then calls the controller if there is one. A jump is sent once per press, a walking step
 * on every held event.
 */
#include "player/tombol.h"

#include <string_view>

#include "engine/scene/World.h"
#include "player/player.h"

namespace emberstone {

namespace {
constexpr std::string_view kRight = "tombolkanan";
constexpr std::string_view kLeft = "tombolkiri";
constexpr std::string_view kJump = "tombollompat";
constexpr float kPressedShrink = 1.1f;  // the pressed look divides the scale by this
}  // namespace

void tombol::takeScale() {
  if (scaleTaken_) return;
  // Guards against a second reading, which could pick up the shrunken scale as the button's own.
  scaleTaken_ = true;
  const ember::Vec3 s = gameObject().transform.localScale();
  x = s.x;
  y = s.y;
}

void tombol::onStart() {
  takeScale();
}

emberstone::player* tombol::controller() {
  ember::GameObject* ninja = player.get();
  // Inside this class `player` means the object reference, so the component type needs its
  // namespace.
  emberstone::player* p = ninja ? ninja->get<emberstone::player>() : nullptr;
  if (!p)
    world().log().once("tombol: '" + gameObject().path() +
                       "' has no ninja with a player component; the press does nothing");
  return p;
}

void tombol::setLook(float factor) {
  // Needed before x and y are used: they are 0 until taken, and a press can come before `onStart`.
  takeScale();
  // Written from two components: the depth scale becomes 0.
  gameObject().transform.setLocalScale({x / factor, y / factor, 0});
}

void tombol::onPointerDown(const ember::PointerEvent&) {
  setLook(kPressedShrink);
  if (gameObject().name() == kJump)
    if (auto* p = controller()) p->gerakatas();
}

void tombol::onPointerHeld(const ember::PointerEvent&) {
  // Dividing the stored scale means held events do not shrink the button further: a start scale of
  // 1.1 is shown as 1 each time.
  setLook(kPressedShrink);
  const std::string& name = gameObject().name();
  if (name == kRight) {
    if (auto* p = controller()) p->gerakkanan();
  } else if (name == kLeft) {
    if (auto* p = controller()) p->gerakkiri();
  }
}

void tombol::onPointerUp(const ember::PointerEvent&) {
  setLook(1);
  // Walk buttons need no call on release, since their steps end with the held events; only the
  // jump button sends the stop trigger.
  if (gameObject().name() == kJump)
    if (auto* p = controller()) p->berhenti();
}

void tombol::describe(ember::TypeBuilder<tombol>& t) {
  t.field("player", &tombol::player)
      .field("Button", &tombol::Button)
      .field("x", &tombol::x)
      .field("y", &tombol::y);
}

}  // namespace emberstone

static const ember::Registrar<emberstone::tombol> kTombolType("tombol",
                                                              &emberstone::tombol::describe);
