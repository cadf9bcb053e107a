// Builds a frame's DrawList from the scene (after the frame), for an output of a given size in the
// view the screen layout gives (the 1280x720 reference picture extended to fill the output up to
// 21:9 or 4:3; black bars beyond). An output taller than wide shows a "turn your phone" screen
// instead of the game.
//
// World sprites: sorted by sorting layer, order in layer, then scene order; tint and opacity;
// rotation; a negative x (y) scale mirrors; off the picture (allowing for any rotation) culled.
// The animator's current frame replaces the sprite's own picture. A tiled sprite repeats its
// texture across its box, each repeat as tall as the box and keeping the texture's aspect ratio,
// shifted by textureOffset("_MainTex") in repeats (a backdrop as large as the screen shows one
// repeat and scrolls).
// On screen (objects below a Canvas, in canvas sort order, then scene order): images (fill amount
// from the left; no sprite draws a plain colour box), sprites, buttons (darker while pressed,
// locked art or dimmed while not pressable), sliders (track, fill, knob), labels in the shipped
// font with a drop shadow.
// Nine-slice art (art catalogue "slice") keeps its borders crisp at any size: its nine parts are
// placed on whole output pixels, so no seam opens between them at any scale.
// Objects tagged kTouchControlTag (and their children) are left out while hideTouchControls;
// objects tagged kKeyboardHintTag (and their children) are drawn only while showKeyboardHints.
// Touch controls and their previews (kTouchPreviewTag) are drawn at the player's opacity
// (Ui::touchStyle).
// Notices (Notices.h) go over everything, bars included: each for Notices::kShowSeconds from
// when this builder could first show it, fading over its last second, as a dark band with white
// text across the top, newest at the bottom.
//
// Motion (Motion.h), when given, moves world sprites and the camera to their places between the
// last two logic frames; without it the picture is the scene as it is.
//
// Drawing only: the builder reads the scene and changes nothing in it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/ScreenLayout.h"
#include "engine/render/ArtTable.h"
#include "engine/render/DrawList.h"

namespace ember {

class Engine;
class GameObject;
class Notices;
class Ui;
class Motion;

// The size of a text run as the back end renders it, in output pixels; false when it cannot be
// drawn (no font). A back end answers from its text cache, so that what is measured is what is
// drawn.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual bool measure(const TextRun& run, int& w, int& h) = 0;
};

// Where the picture's world and screen are on the output, for layers that add items.
struct DrawView {
  const ScreenLayout* layout = nullptr;
  Vec2 camera{};             // world units
  float pixelsPerUnit = 72;  // screen units per world unit
  uint16_t viewClip = 0;     // the picture's clip (bars excluded)
  // World units to output pixels.
  Vec2 worldToOutput(Vec2 world) const {
    return layout->toOutput((world - camera) * pixelsPerUnit);
  }
};

// A drawn-only effects layer (particles, flashes): appends its items at its stage, every build.
class DrawLayer {
 public:
  enum class Stage { AfterWorld, AfterScreen };
  virtual ~DrawLayer() = default;
  virtual Stage stage() const = 0;
  virtual void append(const DrawView& view, DrawList& out) = 0;
  // Moves the world's picture (a screen shake), world units; the screen's controls stay put.
  virtual Vec2 cameraOffset() const { return {}; }
};

struct DrawOptions {
  bool debugColliders = false;     // outlines of colliders (triggers in another colour)
  bool hideTouchControls = false;  // while a keyboard or gamepad is in use
  bool showKeyboardHints = true;   // while a keyboard is in use (not after a touch)
  // Only the on-screen objects tagged so (and what is under them), to go over another picture
  // (a watched run under the game's watch bar): no clear, world, layers or notices.
  const char* onlyTag = nullptr;
  bool layers = true;  // the drawn-only layers (a watched world has none of its own)
};

class DrawListBuilder {
 public:
  using Clock = std::chrono::steady_clock;
  DrawListBuilder(const ArtTable& art, TextMetrics* text)
      : art_(art), text_(text), noticesSince_(Clock::now()) {}

  // The whole picture for `lay` (its output size), notices as at `now`.
  void build(Engine& world, const ScreenLayout& lay, const DrawOptions& options,
             const Motion* motion, Clock::time_point now, DrawList& out);
  int spritesDrawn() const { return spritesDrawn_; }
  void addLayer(DrawLayer* layer) { layers_.push_back(layer); }
  void removeLayer(DrawLayer* layer);
  // Sprite names a picture asked for that the art catalogue lacks (each reported once).
  const std::vector<std::string>& missing() const { return missing_; }

  // The text run a label would draw with now, were it active (a scene's texts made while it
  // loads); false when it would draw none.
  bool labelRun(Engine& world, const ScreenLayout& lay, const GameObject& o, TextRun& out) const;

 private:
  struct Item {  // one world sprite to draw
    int layer, order;
    size_t index;
    GameObject* obj;
  };
  struct Placed {  // an on-screen object
    Vec2 centre;   // screen units, y up
    Vec2 size;     // screen units
    float angle;   // degrees clockwise
    bool flipX, flipY;
    float opacity = 1;  // the player's touch-control opacity, for touch controls
  };

  int32_t art(const std::string& name);
  int32_t frameOrSprite(const GameObject& o);
  void world(Engine& world, const Motion* motion);
  void screen(Engine& world);
  void screenObject(Engine& world, const GameObject& o);
  void colliders(Engine& world);
  void notices(const Notices& n, Clock::time_point now);
  void turnScreen();
  void runLayers(DrawLayer::Stage stage);
  void quad(int32_t id, const DrawRect& dst, Color c, float angle, bool flipX, bool flipY);
  void tiled(int32_t id, const DrawRect& dst, Vec2 offset, Color c);
  void nineSlice(int32_t id, const DrawRect& dst, Color c);
  void fill(const DrawRect& dst, Color c);
  void fillBar(int32_t id, const DrawRect& dst, float fill, Color c, const Placed& p);
  void slider(const GameObject& o, const DrawRect& dst);
  void label(const GameObject& o, const Placed& p, float uiScale);
  void text(const TextRun& run, const DrawRect& dst, Rgba c, float angle, bool turns = false);
  bool place(const Ui& ui, const GameObject& o, Vec2 size, Placed& out) const;
  DrawRect toOutput(Vec2 centre, Vec2 size) const;  // screen units to output pixels
  bool hidden(const GameObject& o) const;
  ClipRect viewClip() const;  // the picture's part of the output (bars excluded)

  const ArtTable& art_;
  TextMetrics* text_;
  Clock::time_point noticesSince_;
  std::vector<DrawLayer*> layers_;
  std::vector<std::string> missing_;
  // Per build
  DrawList* out_ = nullptr;
  ScreenLayout lay_;
  DrawOptions opt_;
  DrawView view_;
  uint16_t clip_ = 0;
  int spritesDrawn_ = 0;
  std::vector<Item> items_;
  std::vector<std::pair<int, size_t>> screenItems_;
};

}  // namespace ember
