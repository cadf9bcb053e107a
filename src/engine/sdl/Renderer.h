// The SDL back end's drawing: the engine's draw list (render/DrawListBuilder.h says what a picture
// holds) rasterised with an SDL_Renderer. It keeps the textures of the art table's sprites and of
// the text runs (SDL_ttf, the shipped font), and measures text runs for the builder from the same
// cache, so that what is laid out is what is drawn.
//
// A window builds a list after every logic frame and draws it only when it differs from the list
// last drawn (SdlApp.cpp); a screenshot or a test draws once (draw()).
//
// Textures are made while a scene loads (prepare(): every sprite and label text its objects and
// templates may show), so that a scene's first pictures make none; what a picture still lacks is
// made when first drawn. Sprite textures of scenes left stay while all of them fit in
// kTextureBudget bytes; beyond it the least recently needed go. Text textures of scenes left go
// as the next scene is prepared (a scene's boards hold megabytes of them), and any text texture
// unused for kTextFrames builds (a score that changed).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/ArtTable.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawListBuilder.h"

namespace ember {
class Engine;
class Assets;
class Motion;
}  // namespace ember

namespace ember::sdl {

class Renderer final : public TextMetrics {
 public:
  static constexpr size_t kTextureBudget = size_t{2} << 20;  // bytes of sprite textures
  static constexpr uint64_t kTextFrames = 120;

  explicit Renderer(SDL_Renderer* r) : r_(r), builder_(art_, this) {}
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Reads the art catalogue's names and sizes and opens the font. A missing font only leaves
  // labels undrawn (reported in `warning`); `error` is for what stops drawing altogether.
  bool init(const Assets& assets, const std::string& contentDir, std::string& error,
            std::string& warning);
  // The picture of the scene now, for an output of w x h pixels (motion: between the last two
  // logic frames), as the next list; true when it differs from the list last drawn. When the
  // output is the game's screen, the world's screen (Ui::setScreen) takes that size, keeping its
  // safe area and density, so that the pointers meet the controls where they are drawn.
  bool build(Engine& world, int outW, int outH, const Motion* motion = nullptr);
  // The same for a watched run: `under` (another world, drawn on its own screen fitted to the
  // output, without drawn-only layers or touch controls) and over it `world`'s objects tagged
  // `overTag` (the watch bar).
  bool buildUnder(Engine& under, Engine& world, const char* overTag, int outW, int outH);
  // Draws the list last built (does not present); it becomes the list last drawn.
  void rasterise();
  // build() and rasterise().
  void draw(Engine& world, int outW, int outH) {
    build(world, outW, outH);
    rasterise();
  }
  // Makes the textures and text runs the world's scene may show (at its output size now).
  void prepare(Engine& world);
  // Forgets the list last drawn: the next build counts as changed (the output was lost or
  // exposed).
  void invalidate() { drawn_.items.clear(); }
  // Drops every texture (made for the SDL renderer in use, which is going) and draws with `r`
  // from now on (null: none yet); the next build counts as changed.
  void rebind(SDL_Renderer* r);

  bool measure(const TextRun& run, int& w, int& h) override;

  bool debugColliders = false;     // F3: outlines of colliders (triggers in another colour)
  bool hideTouchControls = false;  // while a keyboard or gamepad is in use
  bool showKeyboardHints = true;   // while a keyboard is in use (not after a touch)
  // The output is the game's screen (its layout follows the output's size); false for a replay,
  // whose game keeps the recorded screen while the picture fits this output.
  bool outputIsTheScreen = true;
  int spritesDrawn() const { return builder_.spritesDrawn(); }
  SDL_Renderer* sdl() const { return r_; }
  DrawListBuilder& builder() { return builder_; }
  const DrawList& built() const { return next_; }
  // Textures made so far, and how many of them a picture had to make as it was drawn.
  size_t texturesMade() const { return made_; }
  size_t texturesMadeWhileDrawing() const { return madeWhileDrawing_; }
  size_t textureBytes() const { return bytes_; }
  size_t textTextures() const { return texts_.size(); }

 private:
  struct Tex {
    SDL_Texture* tex = nullptr;
    uint64_t needed = 0;  // the last prepare() that needed it
  };
  struct Text {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
    uint64_t prepared = 0;  // the last prepare() that needed it
  };

  SDL_Texture* texture(int32_t id, bool drawing);
  const Text* text(const TextRun& run);
  TTF_Font* font(int px);
  void evictText();
  void releaseTexts();
  void releaseTextures();
  void needSprite(const std::string& name, std::vector<int32_t>& ids) const;
  void copy(SDL_Texture* t, const DrawItem& it, const SDL_Rect* src);

  SDL_Renderer* r_;
  ArtTable art_;
  DrawListBuilder builder_;
  DrawList next_, drawn_, over_;
  std::vector<Tex> textures_;  // by art id
  TTF_Font* font_ = nullptr;
  int fontPx_ = 0;
  std::unordered_map<std::string, Text> texts_;
  std::string fontPath_;
  bool fontOk_ = false;
  uint64_t builds_ = 0, prepares_ = 0;
  bool preparing_ = false;
  size_t made_ = 0, madeWhileDrawing_ = 0, bytes_ = 0;
};

}  // namespace ember::sdl
