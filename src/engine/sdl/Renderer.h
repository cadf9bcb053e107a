// Draws the World with an SDL_Renderer once per display frame: world sprites through the camera
// (Input::cameraCenter, Input::pixelsPerUnit), then every canvas's on-screen controls, in the
// view the screen layout gives (the 1280x720 reference picture extended to fill the output up
// to 21:9 or 4:3; black bars beyond). An output taller than wide shows a "turn your phone" screen
// instead of the game.
//
// World sprites: sorted by sorting layer, order in layer, then scene order; tint and opacity;
// rotation; a negative x (y) scale mirrors. The animator's current frame replaces the sprite's
// own picture. A tiled sprite repeats its texture across its box, each repeat as tall as the
// box and keeping the texture's aspect ratio, shifted by textureOffset("_MainTex") in repeats
// (a backdrop as large as the screen shows one repeat and scrolls).
// On screen (objects below a Canvas, in canvas sort order, then scene order): images (fill amount
// from the left; no sprite draws a plain colour box), sprites, buttons (darker while pressed,
// faded while not pressable), sliders (track, fill, knob), labels in the shipped font.
// Nine-slice art (art catalogue "slice") keeps its borders crisp at any size: its nine parts are
// placed on whole output pixels, so no seam opens between them at any scale.
// Objects tagged kTouchControlTag (and their children) are not drawn while hideTouchControls;
// objects tagged kKeyboardHintTag (and their children) only while showKeyboardHints.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/ScreenLayout.h"
#include "engine/sdl/InputMap.h"
#include "engine/sdl/NoticeOverlay.h"

namespace ember {
class Engine;
class GameObject;
class Assets;
class Ui;
}  // namespace ember

namespace ember::sdl {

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
  // Clears and draws the whole picture into an output of w x h pixels (does not present). The
  // world's screen (Ui::setScreen) takes that size, keeping its safe area and density, so that
  // the pointers meet the controls where they are drawn.
  void draw(Engine& world, int outW, int outH);

  bool debugColliders = false;     // F3: outlines of colliders (triggers in another colour)
  bool hideTouchControls = false;  // while a keyboard or gamepad is in use
  bool showKeyboardHints = true;   // while a keyboard is in use (not after a touch)
  // The output is the game's screen (its layout follows the output's size); false for a replay,
  // whose game keeps the recorded screen while the picture fits this output.
  bool outputIsTheScreen = true;
  int spritesDrawn() const { return spritesDrawn_; }
  SDL_Renderer* sdl() const { return r_; }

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
  struct Placed {  // an on-screen object
    Vec2 centre;   // screen units, y up
    Vec2 size;     // screen units
    float angle;   // degrees clockwise (SDL)
    bool flipX, flipY;
  };

  const Tex* texture(const std::string& name);
  void drawWorld(Engine& world);
  void drawScreen(Engine& world);
  void drawColliders(Engine& world);
  void drawTexture(const Tex& t, const SDL_FRect& dst, Color c, float angle, bool flipX,
                   bool flipY);
  void drawTiled(const Tex& t, const SDL_FRect& dst, Vec2 offset, Color c);
  void drawNineSlice(const Tex& t, const SDL_FRect& dst, Color c);
  void drawBox(const SDL_FRect& dst, Color c);
  void drawLabel(const GameObject& o, const Placed& p, float uiScale);
  void drawTurnScreen(int outW, int outH);
  const Text* text(int px, int wrap, int align, const std::string& s);
  bool place(const Ui& ui, const GameObject& o, Vec2 size, Placed& out) const;
  SDL_FRect toOutput(Vec2 centre, Vec2 size) const;  // screen units to output pixels
  bool hidden(const GameObject& o) const;
  TTF_Font* font(int px);
  void evictText();

  SDL_Renderer* r_;
  std::unordered_map<std::string, Tex> textures_;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, Text> texts_;
  std::string fontPath_;
  bool fontOk_ = false;
  ScreenLayout lay_;
  uint64_t frame_ = 0;
  int spritesDrawn_ = 0;
  std::vector<Item> items_;
  std::vector<std::pair<int, size_t>> screenItems_;
  std::vector<std::string> missing_;  // sprite names already reported
  NoticeOverlay notices_;
};

}  // namespace ember::sdl
