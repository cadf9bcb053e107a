/*
 * Moves scenery in per-frame updates. The backdrop works out its offset afresh from the game
 * clock, so no error builds up from frame to frame, while the light and the pillar add a step
 * scaled by frame time to wherever they stand.
 */
#include "hazards/LevelProps.h"

#include "engine/media/Sprite.h"
#include "engine/scene/World.h"

namespace emberstone {

void BGscroll::onCreate() {
  mesh_Renderer = &gameObject();
}

// The offset is not wrapped here: at the default 0.1 per second, 30 s on the clock give 3.
void BGscroll::Scroll() {
  // Runs whatever the time scale: the game clock itself stands still in a pause.
  x_Scroll = static_cast<float>(world().time().time()) * scroll_Speed;
  ember::GameObject* r = mesh_Renderer.get();
  if (!r || !r->sprite) {
    world().log().once("BGscroll on '" + gameObject().path() +
                       "' has no sprite to scroll; backdrop stays put");
    return;
  }
  r->sprite->setTextureOffset(kMainTexture, {x_Scroll, 0});
}

void BGscroll::describe(ember::TypeBuilder<BGscroll>& t) {
  t.field("scroll_Speed", &BGscroll::scroll_Speed)
      .field("mesh_Renderer", &BGscroll::mesh_Renderer)
      .field("x_Scroll", &BGscroll::x_Scroll)
      .op("Scroll", &BGscroll::Scroll);
}

void lightrotate::onUpdate() {
  auto& tr = gameObject().transform;
  tr.setLocalRotation(tr.localRotation() + 40.0f * world().time().deltaTime());
}

void pillarmove::onUpdate() {
  auto& tr = gameObject().transform;
  // At the default Speed of 5, a 0.02 s frame gives a step of 0.1 units.
  const ember::Vec2 step = tr.right() * (world().time().deltaTime() * Speed);
  tr.translateWorld({step.x, step.y, 0});
}

}  // namespace emberstone

using emberstone::BGscroll;
using emberstone::lightrotate;
using emberstone::pillarmove;
EMBER_COMPONENT(BGscroll, t) {
  BGscroll::describe(t);
}
EMBER_COMPONENT(lightrotate, t) {}
EMBER_COMPONENT(pillarmove, t) {
  t.field("Speed", &pillarmove::Speed);
}
