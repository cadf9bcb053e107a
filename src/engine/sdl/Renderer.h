// Draws the World with an SDL_Renderer once per display frame: world sprites through the camera
// (Input::cameraCenter, Input::pixelsPerUnit), then every canvas's on-screen controls, all in the
// logical 1280x720 picture letterboxed into the output.
//
// World sprites: sorted by sorting layer, order in layer, then scene order; tint and opacity;
// rotation; a negative x (y) scale mirrors. The animator's current frame replaces the sprite's
// own picture. A tiled sprite repeats its texture across its box, each repeat as tall as the
// box and keeping the texture's aspect ratio, shifted by textureOffset("_MainTex") in repeats
// (a backdrop as large as the screen shows one repeat and scrolls).
// On screen (objects below a Canvas, in canvas sort order, then scene order): images (fill amount
// from the left; no sprite draws a plain colour box), sprites, buttons (darker while pressed,
// faded while not pressable), sliders (track, fill, knob), labels in the shipped font.
// Nine-slice art (art catalogue "slice") keeps its borders crisp at any size.
// Objects tagged kTouchControlTag (and their children) are not drawn while hideTouchControls.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/sdl/InputMap.h"
#include "engine/sdl/NoticeOverlay.h"

namespace ember {
class World;
class GameObject;
class Assets;
}  // namespace ember

namespace ember::sdl {

inline constexpr const char* kTouchControlTag = "TouchControl";

class Renderer {
 public:
  explicit Renderer(SDL_Renderer* r) : r_(r), notices_(r) {}
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Bakes every sprite of the art catalogue into a texture and opens the font. Bad art is an
  // error naming the sprite; a missing font only leaves labels undrawn (reported in `warning`).
  bool init(const Assets& assets, const std::string& contentDir, std::string& error,
            std::string& warning);
  // Clears and draws the whole picture into an output of w x h pixels (does not present).
  void draw(World& world, int outW, int outH);

  bool debugColliders = false;     // F3: outlines of colliders (triggers in another colour)
  bool hideTouchControls = false;  // while a keyboard or gamepad is in use
  int spritesDrawn() const { return spritesDrawn_; }

 private:
  struct Tex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0, slice = 0;
  };
  struct Text {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
  };
  struct Item {  // one world sprite to draw
    int layer, order;
    size_t index;
    GameObject* obj;
  };
  struct Placed {  // an on-screen object in logical pixels
    Vec2 centre;   // logical pixels, y down
    Vec2 size;     // logical pixels
    float angle;   // degrees clockwise (SDL)
    bool flipX, flipY;
  };

  const Tex* texture(const std::string& name);
  void drawWorld(World& world);
  void drawScreen(World& world);
  void drawColliders(World& world);
  void drawTexture(const Tex& t, const SDL_FRect& dst, Color c, float angle, bool flipX,
                   bool flipY);
  void drawTiled(const Tex& t, const SDL_FRect& dst, Vec2 offset, Color c);
  void drawNineSlice(const Tex& t, const SDL_FRect& dst, Color c);
  void drawBox(const SDL_FRect& dst, Color c);
  void drawLabel(const GameObject& o, const Placed& p, float uiScale);
  bool place(const GameObject& o, Vec2 size, Placed& out) const;
  SDL_FRect toOutput(Vec2 centreLogical, Vec2 sizeLogical) const;
  bool hidden(const GameObject& o) const;
  TTF_Font* font(int px);
  void evictText();

  SDL_Renderer* r_;
  std::unordered_map<std::string, Tex> textures_;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, Text> texts_;
  std::string fontPath_;
  bool fontOk_ = false;
  Letterbox lb_;
  uint64_t frame_ = 0;
  int spritesDrawn_ = 0;
  std::vector<Item> items_;
  std::vector<std::pair<int, size_t>> screenItems_;
  std::vector<std::string> missing_;  // sprite names already reported
  NoticeOverlay notices_;
};

}  // namespace ember::sdl
