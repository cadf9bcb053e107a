// Level dressing that acts on its own every frame: the scrolling backdrop, the turning light
// and the sliding pillar.
#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

// The material property of a backdrop's main texture; its offset scrolls the picture.
inline constexpr std::string_view kMainTexture = "_MainTex";  // what the renderer scrolls by

// Scrolls its backdrop's texture sideways with the game clock (so it stands still in a pause
// and carries on from wherever the clock stands after a scene load).
class BGscroll : public ember::Component {
 public:
  float scroll_Speed = 0.1f;  // texture offset per second of game clock

  void onCreate() override;
  void onUpdate() override { Scroll(); }
  void Scroll();
  static void describe(ember::TypeBuilder<BGscroll>& t);

 private:
  ember::ObjectRef mesh_Renderer;  // the object whose picture scrolls: this one
  float x_Scroll = 0;              // the offset set in the latest frame
};

// Turns its object about its own z axis at 40 degrees per second of scaled time.
class lightrotate : public ember::Component {
 public:
  void onUpdate() override;
};

// Slides its object along its own right direction, `Speed` world units per second (scaled).
class pillarmove : public ember::Component {
 public:
  float Speed = 5;
  void onUpdate() override;
};

}  // namespace emberstone
