// Where the game's picture goes on a real screen, as pure maths (no window needed).
//
// Content is made for the 1280x720 reference picture: screen units, (0, 0) at its centre, y up.
// A real screen of another shape sees more, not less: the view keeps the whole reference
// picture and extends across the longer side, up to 21:9 wide or 4:3 tall (beyond those, black
// bars). So at 2340x1080 the view is 1560x720 screen units, at 1024x768 it is 1280x960.
//
// On-screen objects with an anchor (RectBox::anchor) keep their distance from an edge or corner
// of the safe area (the screen less notches, rounded corners and system bars) instead of from the
// reference picture's; "fill" covers the whole view. Objects without one keep their reference
// placement, centred.
//
// Touch controls must be at least kMinTouchMm across on the glass: the layout knows the output's
// density (dpi; kFallbackDpi when the platform does not say) and how much a control has to grow.
#pragma once

#include <string_view>

#include "engine/base/Math.h"

namespace ember {

// Edges of the output that content keeps clear of, in output pixels.
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const Insets&, const Insets&) = default;
};

// What a back end knows about the picture it draws into.
struct ScreenMetrics {
  float width = 1280, height = 720;  // output pixels
  Insets safeArea;                   // output pixels
  float dpi = 0;                     // output pixels per inch; 0 or less when unknown
  friend bool operator==(const ScreenMetrics&, const ScreenMetrics&) = default;
};

// An on-screen object's anchor: the edge or corner of the safe area it keeps its distance from.
enum class Anchor : unsigned char {
  None,  // the reference placement, centred on the screen
  TopLeft,
  Top,
  TopRight,
  Left,
  Centre,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
  Fill,  // grown (uniformly, about the screen's centre) until it covers the whole view
};
// "top-left", "top", "top-right", "left", "centre", "right", "bottom-left", "bottom",
// "bottom-right", "fill"; false for anything else.
bool parseAnchor(std::string_view name, Anchor& out);
const char* anchorName(Anchor a);
inline constexpr const char* kAnchorNames =
    "top-left, top, top-right, left, centre, right, bottom-left, bottom, bottom-right or fill";

class ScreenLayout {
 public:
  static constexpr float kRefW = 1280, kRefH = 720;  // the reference picture, screen units
  static constexpr float kMinAspect = 4.0f / 3.0f;   // taller than this: bars above, below
  static constexpr float kMaxAspect = 21.0f / 9.0f;  // wider than this: bars left, right
  static constexpr float kFallbackDpi = 160;         // a phone's baseline density
  static constexpr float kMinTouchMm = 9;            // smallest touch control on the glass

  ScreenLayout() : ScreenLayout(ScreenMetrics{}) {}
  explicit ScreenLayout(const ScreenMetrics& metrics);

  const ScreenMetrics& metrics() const { return m_; }
  // Taller than wide: the game is not drawn (a "turn your phone" screen instead).
  bool portrait() const { return portrait_; }
  float scale() const { return scale_; }       // output pixels per screen unit
  Vec2 viewHalf() const { return viewHalf_; }  // half the view, screen units
  Vec2 safeMin() const { return safeMin_; }    // the safe area within the view, screen units
  Vec2 safeMax() const { return safeMax_; }

  // Output pixels (top-left origin, y down) to screen units and back.
  Vec2 toScreen(Vec2 px) const;
  Vec2 toOutput(Vec2 screen) const;
  // The view in output pixels: left, top, width, height.
  struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
  };
  PixelRect viewPixels() const;

  // Where the reference picture's anchor point of `a` lies on this screen, less where it lies in
  // the reference picture (screen units): what an object anchored there moves by.
  Vec2 anchorShift(Anchor a) const;
  // The anchor point of `a` in the reference picture (screen units); (0, 0) for None and Fill.
  static Vec2 referencePoint(Anchor a);
  // How much a "fill" object grows: the view covered by the reference picture scaled uniformly.
  float fillFactor() const;

  float pixelsPerMm() const { return dpi_ / 25.4f; }
  // How much a touch control whose smaller side is `units` screen units must grow to reach
  // kMinTouchMm on the glass (1 when it is large enough).
  float touchGrowth(float units) const;
  // The same without the floor of 1: below 1 when the control is larger than a finger needs.
  float touchNeed(float units) const;

 private:
  ScreenMetrics m_;
  bool portrait_ = false;
  float scale_ = 1, dpi_ = kFallbackDpi;
  Vec2 viewHalf_{kRefW / 2, kRefH / 2};
  Vec2 safeMin_{-kRefW / 2, -kRefH / 2}, safeMax_{kRefW / 2, kRefH / 2};
};

}  // namespace ember
