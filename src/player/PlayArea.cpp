/*
 * Each frame, computes the range the transform may occupy so that the collider box stays inside
 * the area, and moves the ninja only if it is outside.
 */
#include "player/PlayArea.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

namespace emberstone {

void PlayArea::onUpdate() {
  ember::GameObject& o = gameObject();
  if (!o.collider) return;
  ember::Transform& t = o.transform;
  const ember::Vec3 p = t.position();
  const ember::Vec3 s = t.localScale();
  // A mirrored ninja has a negative x scale: the size needs its absolute value, while the offset
  // below keeps the sign because the box's centre flips too.
  const float hw = o.collider->size.x * std::fabs(s.x) / 2;
  const float hh = o.collider->size.y * std::fabs(s.y) / 2;
  const float cx = o.collider->offset.x * s.x, cy = o.collider->offset.y * s.y;
  // With a box 1 wide, offset 0.2 and scale 1, hi is 8.85 - 0.5 - 0.2 = 8.15, which puts the right
  // edge at 8.85.
  const float lo = -halfWidth + hw - cx, hi = halfWidth - hw - cx;
  // `std::clamp` requires lo <= hi; a box wider than the area keeps its x.
  const float x = lo <= hi ? std::clamp(p.x, lo, hi) : p.x;
  const float y = std::min(p.y, top - hh - cy);
  if (x == p.x && y == p.y) return;
  t.setPosition({x, y, p.z});
  if (y < p.y && o.body && o.body->velocity().y > 0) o.body->setVelocity({o.body->velocity().x, 0});
}

void PlayArea::describe(ember::TypeBuilder<PlayArea>& t) {
  t.field("halfWidth", &PlayArea::halfWidth).field("top", &PlayArea::top);
}

}  // namespace emberstone

static const ember::Registrar<emberstone::PlayArea> kPlayAreaType("PlayArea",
                                                                  &emberstone::PlayArea::describe);
