/*
 * Keeps the sprite poses and camera of the last two logic frames and blends from the older one
 * towards the current values by alpha_. Entries sit at the object's slot index, and their
 * generation and capture number decide whether they still apply, so the buffers need no clearing
 * between frames.
 */
#include "engine/render/Motion.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Engine.h"

namespace ember {

namespace {

Vec2 lerp(Vec2 a, Vec2 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Along the shorter way round.
float lerpDegrees(float a, float b, float t) {
  // From 350 to 10 degrees, d is -340 and becomes 20, so half-way gives 10 - 10 = 0 instead of
  // swinging back through 180.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return b - d * (1 - t);
}

bool jumped(Vec2 a, Vec2 b, float limit) {
  return std::fabs(b.x - a.x) > limit || std::fabs(b.y - a.y) > limit;
}

}  // namespace

void Motion::capture(Engine& world) {
  ++captures_;
  // After the swap newer_ still holds entries from two captures ago; their old capture number
  // makes pose() ignore those not overwritten.
  older_.swap(newer_);
  olderCamera_ = newerCamera_;
  newerCamera_ = world.input().cameraCenter;
  for (GameObject* o : world.sceneOrder()) {
    if (!o->sprite || !o->activeInHierarchy() || o->onScreen()) continue;
    const ObjectId id = o->id();
    if (newer_.size() <= id.index) newer_.resize(id.index + 1);
    newer_[id.index] = {id.generation,
                        captures_,
                        {o->transform.position().xy(), o->transform.rotation(),
                         o->sprite->textureOffset("_MainTex")}};
  }
}

void Motion::reset() {
  older_.clear();
  newer_.clear();
  captures_ += 2;  // whatever was captured before is no longer the frame before the next one
}

Pose Motion::pose(const GameObject& o, const Pose& now) const {
  const ObjectId id = o.id();
  if (alpha_ >= 1 || id.index >= older_.size()) return now;
  const Entry& e = older_[id.index];
  // A reused slot, or an object not captured in the frame before, has no valid older pose and is
  // drawn where it is.
  if (e.generation != id.generation || e.capture + 1 != captures_) return now;
  const Pose& was = e.pose;
  if (jumped(was.position, now.position, kJump)) return now;
  Pose p;
  p.position = lerp(was.position, now.position, alpha_);
  p.rotation = lerpDegrees(was.rotation, now.rotation, alpha_);
  // A scroll that wrapped round or jumped keeps the newest offset.
  p.textureOffset = jumped(was.textureOffset, now.textureOffset, 0.5f)
                        ? now.textureOffset
                        : lerp(was.textureOffset, now.textureOffset, alpha_);
  return p;
}

Vec2 Motion::camera(Vec2 now) const {
  // The first capture after a reset swaps in an empty older_, which stops a blend from the camera
  // position before the reset.
  if (alpha_ >= 1 || captures_ < 2 || older_.empty() || jumped(olderCamera_, now, kJump))
    return now;
  return lerp(olderCamera_, now, alpha_);
}

}  // namespace ember
