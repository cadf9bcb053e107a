// The screen: how much of the world each shape of screen sees, where anchored on-screen objects
// go inside the safe area, touch controls grown to a finger's size and their wider hit areas,
// anchors in scene data, and key shortcuts and refused clicks on buttons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/ScreenLayout.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"

using namespace ember;
using json = nlohmann::json;

namespace {

std::vector<std::string>& heard() {
  static std::vector<std::string> c;
  return c;
}

class ScreenProbe : public Component {
 public:
  void clicked() { heard().push_back(gameObject().name() + ":clicked"); }
  void refused() { heard().push_back(gameObject().name() + ":refused"); }
};

const Registrar<ScreenProbe> kScreenProbe("ScreenProbe", [](TypeBuilder<ScreenProbe>& t) {
  t.op("clicked", &ScreenProbe::clicked).op("refused", &ScreenProbe::refused);
});

ScreenMetrics metrics(float w, float h, Insets safe = {}, float dpi = 0) {
  ScreenMetrics m;
  m.width = w, m.height = h, m.safeArea = safe, m.dpi = dpi;
  return m;
}

TEST(ScreenLayout, EveryShapeKeepsTheReferencePictureAndSeesMore) {
  const struct {
    float w, h;
    float halfW, halfH, scale;  // view in screen units, output pixels per unit
    bool portrait;
  } cases[] = {
      {1280, 720, 640, 360, 1, false},                // the reference itself
      {2340, 1080, 780, 360, 1.5f, false},            // 19.5:9: wider
      {2400, 1080, 800, 360, 1.5f, false},            // 20:9
      {2520, 1080, 840, 360, 1.5f, false},            // 21:9, the widest view
      {3200, 1080, 840, 360, 1.5f, false},            // wider still: bars at the sides
      {1024, 768, 640, 480, 0.8f, false},             // 4:3: taller
      {1000, 1000, 640, 480, 1000 / 1280.0f, false},  // squarer than 4:3: bars above, below
      {800, 1280, 640, 480, 800 / 1280.0f, true},     // upright
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
    const ScreenLayout lay(metrics(c.w, c.h));
    EXPECT_FLOAT_EQ(lay.viewHalf().x, c.halfW);
    EXPECT_FLOAT_EQ(lay.viewHalf().y, c.halfH);
    EXPECT_FLOAT_EQ(lay.scale(), c.scale);
    EXPECT_EQ(lay.portrait(), c.portrait);
    // The view is centred on the output, and the pixel mapping runs both ways.
    const ScreenLayout::PixelRect v = lay.viewPixels();
    EXPECT_NEAR(v.x * 2 + v.w, c.w, 1e-3);
    const Vec2 back = lay.toScreen(lay.toOutput({123, -45}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, -45, 1e-3);
  }
  // World units at 72 screen units each: 21:9 sees 23.3 wide, 4:3 sees 13.3 tall.
  EXPECT_NEAR(ScreenLayout(metrics(2520, 1080)).viewHalf().x / 72, 11.67, 0.01);
  EXPECT_NEAR(ScreenLayout(metrics(1024, 768)).viewHalf().y / 72, 6.67, 0.01);
}

TEST(ScreenLayout, AnchorsFollowTheSafeArea) {
  // A phone with a notch on the left (132 px) and a home bar at the bottom (63 px), at 1.5 px a
  // unit: the safe area spans x -692..780 and y -318..360.
  const ScreenLayout lay(metrics(2340, 1080, {132, 0, 0, 63}));
  EXPECT_FLOAT_EQ(lay.safeMin().x, -692);
  EXPECT_FLOAT_EQ(lay.safeMin().y, -318);
  const struct {
    Anchor a;
    float x, y;  // the shift of an object anchored there
  } cases[] = {
      {Anchor::TopLeft, -52, 0},     {Anchor::Top, 44, 0},     {Anchor::TopRight, 140, 0},
      {Anchor::Left, -52, 21},       {Anchor::Centre, 44, 21}, {Anchor::Right, 140, 21},
      {Anchor::BottomLeft, -52, 42}, {Anchor::Bottom, 44, 42}, {Anchor::BottomRight, 140, 42},
      {Anchor::None, 0, 0},          {Anchor::Fill, 0, 0},
  };
  for (auto& c : cases) {
    const Vec2 s = lay.anchorShift(c.a);
    EXPECT_FLOAT_EQ(s.x, c.x) << anchorName(c.a);
    EXPECT_FLOAT_EQ(s.y, c.y) << anchorName(c.a);
  }
  // The reference screen moves nothing; insets that would leave no screen are ignored.
  for (Anchor a : {Anchor::TopLeft, Anchor::BottomRight}) {
    EXPECT_EQ(ScreenLayout().anchorShift(a), (Vec2{0, 0}));
    EXPECT_EQ(ScreenLayout(metrics(1280, 720, {700, 0, 600, 0})).anchorShift(a), (Vec2{0, 0}));
  }
  // "fill" covers the view: the wider or the taller side decides.
  EXPECT_FLOAT_EQ(lay.fillFactor(), 780.0f / 640);
  EXPECT_FLOAT_EQ(ScreenLayout(metrics(1024, 768)).fillFactor(), 480.0f / 360);
}

TEST(ScreenLayout, TouchControlsGrowToNineMillimetres) {
  // 1280x720 at 480 dpi (a small, dense phone): 9 mm is 170 px, 170 units at 1 px a unit.
  const ScreenLayout dense(metrics(1280, 720, {}, 480));
  EXPECT_NEAR(dense.touchGrowth(110), 9 * 480 / 25.4 / 110, 1e-4);
  EXPECT_FLOAT_EQ(dense.touchGrowth(400), 1);  // big enough already: never shrinks
  // Unknown density: a phone's baseline, where the game's 110-unit controls are large enough.
  EXPECT_FLOAT_EQ(ScreenLayout().touchGrowth(110), 1);
  EXPECT_FLOAT_EQ(ScreenLayout().touchGrowth(0), 1);
}

TEST(ScreenLayout, AnchorNames) {
  Anchor a;
  for (const char* n : {"top-left", "top", "top-right", "left", "centre", "right", "bottom-left",
                        "bottom", "bottom-right", "fill"}) {
    ASSERT_TRUE(parseAnchor(n, a)) << n;
    EXPECT_STREQ(anchorName(a), n);
  }
  for (const char* n : {"none", "center", "Top", "", "top left"})
    EXPECT_FALSE(parseAnchor(n, a)) << n;
}

// --- placement on screen

struct AnchorTest : ::testing::Test {
  Engine w{{}};
  GameObject* canvas = nullptr;
  void SetUp() override {
    heard().clear();
    canvas = &w.createObject("Canvas");
    canvas->canvas = std::make_unique<Canvas>();
  }
  GameObject& box(const char* name, Vec2 at, Vec2 size, Anchor a = Anchor::None,
                  GameObject* parent = nullptr) {
    GameObject& o = w.createObject(name, parent ? parent : canvas);
    o.rect = std::make_unique<RectBox>();
    o.rect->size = size;
    o.rect->anchor = a;
    o.transform.setLocalPosition({at.x, at.y, 0});
    return o;
  }
  Vec2 centre(const GameObject& o) {
    Vec2 c, h;
    EXPECT_TRUE(w.ui().screenRect(o, c, h)) << o.name();
    return c;
  }
  Vec2 half(const GameObject& o) {
    Vec2 c, h;
    EXPECT_TRUE(w.ui().screenRect(o, c, h)) << o.name();
    return h;
  }
};

TEST_F(AnchorTest, AHudKeepsItsCornersOnAWidePhone) {
  GameObject& lives = box("Lives", {-590, 320}, {48, 48}, Anchor::TopLeft);
  GameObject& text = box("Text", {80, 0}, {110, 50}, Anchor::None, &lives);  // rides along
  GameObject& pause = box("Pause", {590, 250}, {76, 76}, Anchor::TopRight);
  GameObject& bar = box("Bar", {0, 320}, {500, 26}, Anchor::Top);
  GameObject& title = box("Title", {0, 60}, {600, 80});  // no anchor: stays centred
  // On the reference screen nothing moves.
  EXPECT_EQ(centre(lives), (Vec2{-590, 320}));
  EXPECT_EQ(centre(pause), (Vec2{590, 250}));
  w.ui().setScreen(metrics(2340, 1080, {132, 0, 0, 0}));  // notch on the left
  EXPECT_EQ(centre(lives), (Vec2{-642, 320}));            // 50 from the notch's edge (-692)
  EXPECT_EQ(centre(text), (Vec2{-562, 320}));
  EXPECT_EQ(centre(pause), (Vec2{730, 250}));  // 50 from the right edge (780)
  EXPECT_EQ(centre(bar), (Vec2{44, 320}));     // centred in the safe area
  EXPECT_EQ(centre(title), (Vec2{0, 60}));
  EXPECT_EQ(half(pause), (Vec2{38, 38}));  // anchors move, they do not resize
  // 4:3: the top corners rise with the taller view.
  w.ui().setScreen(metrics(1024, 768));
  EXPECT_EQ(centre(lives), (Vec2{-590, 440}));
  EXPECT_EQ(centre(pause), (Vec2{590, 370}));
  // Hit testing and the state dump see the same place.
  EXPECT_EQ(w.ui().controlAt({590, 370}), &pause);
  EXPECT_EQ(w.ui().controlAt({590, 250}), nullptr);
}

TEST_F(AnchorTest, NestedAnchorsAreToTheScreenAndFillCoversTheView) {
  GameObject& panel = box("Panel", {500, 0}, {200, 200}, Anchor::Right);
  GameObject& corner = box("Corner", {100, 300}, {20, 20}, Anchor::TopRight, &panel);
  GameObject& shade = box("Shade", {0, 0}, {1280, 720}, Anchor::Fill);
  GameObject& onShade = box("Item", {0, 100}, {10, 10}, Anchor::None, &shade);
  w.ui().setScreen(metrics(2340, 1080));
  EXPECT_EQ(centre(panel), (Vec2{640, 0}));
  EXPECT_EQ(centre(corner), (Vec2{740, 300}));  // (600, 300) on the reference: 40 from its corner
  EXPECT_EQ(centre(shade), (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(half(shade).x, 780);
  EXPECT_GE(half(shade).y, 360);
  EXPECT_EQ(half(onShade), (Vec2{5, 5}));  // children keep their own size
  EXPECT_EQ(centre(onShade), (Vec2{0, 100}));
}

TEST_F(AnchorTest, TouchControlsGrowFromTheirCornerAndTakeNearbyTouches) {
  GameObject& controls = w.createObject("Controls", canvas);
  controls.setTag(kTouchControlTag);
  GameObject& left = box("Left", {-570, -290}, {110, 110}, Anchor::BottomLeft, &controls);
  GameObject& right = box("Right", {-440, -290}, {110, 110}, Anchor::BottomLeft, &controls);
  GameObject& fire = box("Fire", {545, -290}, {120, 120}, Anchor::BottomRight, &controls);
  GameObject& other = box("Other", {-440, -150}, {60, 60});  // a plain control above
  // A dense small phone: 9 mm is 170 units, so every control grows about 1.55 times.
  w.ui().setScreen(metrics(1280, 720, {}, 480));
  const float g = 9 * 480 / 25.4f / 110;
  EXPECT_NEAR(half(left).x, 55 * g, 1e-3);
  EXPECT_NEAR(centre(left).x, -640 + 70 * g, 1e-3);  // its offset from the corner grows too
  EXPECT_NEAR(centre(right).x - centre(left).x, 130 * g, 1e-3);  // so the gap stays
  EXPECT_NEAR(half(fire).x, 60 * 9 * 480 / 25.4f / 120, 1e-3);   // each to its own 9 mm
  EXPECT_LT(centre(fire).x + half(fire).x, 640.01f);  // grown into the screen, not off it
  EXPECT_EQ(half(other), (Vec2{30, 30}));             // not a touch control: as it was
  // Hit areas: a touch just outside a control's box still counts; between two controls the
  // nearer one takes it; a plain control's own box beats a touch control's margin.
  const Vec2 lc = centre(left), rc = centre(right);
  const float reach = half(left).x * (1 + 2 * Ui::kTouchMargin);
  EXPECT_EQ(w.ui().controlAt({lc.x - reach + 1, lc.y}), &left);
  EXPECT_EQ(w.ui().controlAt({lc.x - reach - 1, lc.y}), nullptr);
  EXPECT_EQ(w.ui().controlAt({lc.x, lc.y + half(left).y + 5}), &left);
  const float between = (lc.x + half(left).x + rc.x - half(right).x) / 2;
  EXPECT_EQ(w.ui().controlAt({between - 1, lc.y}), &left);
  EXPECT_EQ(w.ui().controlAt({between + 1, lc.y}), &right);
  EXPECT_EQ(w.ui().controlAt(centre(other)), &other);
}

TEST_F(AnchorTest, AGrownEdgeButtonKeepsItsGapsToItsEdges) {
  GameObject& pause = box("Pause", {590, 250}, {76, 76}, Anchor::TopRight);
  GameObject& offer = box("Offer", {280, 318}, {250, 70}, Anchor::TopRight);  // far from x's edge
  GameObject& back = box("Back", {-570, -300}, {88, 88}, Anchor::BottomLeft);
  GameObject& bar = box("Bar", {0, 320}, {100, 40}, Anchor::Top);  // x is tied to no edge
  for (GameObject* b : {&pause, &offer, &back, &bar}) b->button = std::make_unique<Button>();
  // The dense small phone: 9 mm is 170 units, so each grows to 170 units on its smaller side.
  w.ui().setScreen(metrics(1280, 720, {}, 480));
  const float need = 9 * 480 / 25.4f;
  const struct {
    GameObject* o;
    float gapX, gapY;  // from the edges it keeps to, as on the reference screen
  } cases[] = {{&pause, 640 - 628, 360 - 288},
               {&offer, 640 - 405, 360 - 353},
               {&back, 640 - 614, 360 - 344}};
  for (const auto& c : cases) {
    const Vec2 m = centre(*c.o), h = half(*c.o);
    EXPECT_NEAR(2 * std::min(h.x, h.y), need, 1e-2) << c.o->name();
    EXPECT_NEAR(640 - (std::fabs(m.x) + h.x), c.gapX, 1e-2) << c.o->name();
    EXPECT_NEAR(360 - (std::fabs(m.y) + h.y), c.gapY, 1e-2) << c.o->name();
  }
  // The offer grew towards the middle by its growth alone, not by its offset grown: its left
  // edge at 405 - 250 * growth, instead of being carried 360 * growth from the corner.
  EXPECT_NEAR(centre(offer).x - half(offer).x, 405 - 250 * need / 70, 1e-2);
  EXPECT_NEAR(centre(bar).x, 0, 1e-3);
  EXPECT_NEAR(360 - (centre(bar).y + half(bar).y), 20, 1e-2);
}

// --- scene data

struct SceneAnchors : ::testing::Test {
  Engine w{{}};
  std::string load(const json& scene) {
    SceneLoader::Built built;
    std::string err;
    if (SceneLoader(w).buildJson(scene, "test.json", built, err)) w.attachAll(built.roots);
    return err;
  }
};

TEST_F(SceneAnchors, ReadValidatedAndCopied) {
  EXPECT_EQ(load(json::parse(R"({"objects": [{"name": "Canvas", "canvas": {}, "children": [
      {"name": "Pause", "position": [590, 250], "rect": {"size": [76, 76], "anchor": "top-right"},
       "button": {"shortcut": "p"}},
      {"name": "Plain", "rect": {"size": [10, 10]}}]}]})")),
            "");
  GameObject* pause = w.find("Pause");
  ASSERT_TRUE(pause && pause->rect && pause->button);
  EXPECT_EQ(pause->rect->anchor, Anchor::TopRight);
  EXPECT_EQ(pause->button->shortcut, Key::P);
  EXPECT_EQ(w.find("Plain")->rect->anchor, Anchor::None);
  EXPECT_FALSE(w.find("Plain")->button);
  GameObject& copy = w.instantiate(*w.find("Canvas"));
  EXPECT_EQ(copy.child("Pause")->rect->anchor, Anchor::TopRight);

  const struct {
    const char* scene;
    const char* says;
  } bad[] = {
      {R"({"objects": [{"name": "Canvas", "canvas": {}, "children": [
          {"name": "A", "rect": {"anchor": "upper-left"}}]}]})",
       "object 'Canvas/A', field 'rect.anchor': expected top-left"},
      {R"({"objects": [{"name": "Canvas", "canvas": {}, "children": [
          {"name": "A", "rect": {"anchor": 3}}]}]})",
       "field 'rect.anchor': expected a text"},
      {R"({"objects": [{"name": "World", "children": [
          {"name": "A", "rect": {"anchor": "top"}}]}]})",
       "object 'World/A', field 'rect.anchor': an anchor is for on-screen objects"},
      {R"({"objects": [{"name": "Canvas", "canvas": {"anchor": "top"}}]})",
       "field 'canvas.anchor': unknown setting"},
      {R"({"objects": [{"name": "Canvas", "canvas": {}, "children": [
          {"name": "B", "button": {"shortcut": "space"}}]}]})",
       "field 'button.shortcut': expected a key"},
  };
  for (auto& c : bad) {
    Engine fresh{{}};
    SceneLoader::Built built;
    std::string err;
    EXPECT_FALSE(SceneLoader(fresh).buildJson(json::parse(c.scene), "test.json", built, err));
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(err.rfind("test.json", 0), 0u) << err;
  }
}

// --- buttons: key shortcuts and refused clicks

TEST_F(SceneAnchors, AKeyClicksTheFirstActiveButtonWithItsShortcut) {
  ASSERT_EQ(load(json::parse(R"({"objects": [{"name": "Canvas", "canvas": {}, "children": [
      {"name": "Hidden", "active": false, "components": [{"type": "ScreenProbe"}],
       "button": {"shortcut": "p", "onClick": [{"operation": "clicked"}]}},
      {"name": "Pause", "components": [{"type": "ScreenProbe"}],
       "button": {"shortcut": "p", "onClick": [{"operation": "clicked"}]}},
      {"name": "Resume", "components": [{"type": "ScreenProbe"}],
       "button": {"shortcut": "p", "onClick": [{"operation": "clicked"}]}},
      {"name": "Buy", "components": [{"type": "ScreenProbe"}],
       "button": {"pressable": false, "onClick": [{"operation": "clicked"}],
                  "onRefused": [{"operation": "refused"}]}}]}]})")),
            "");
  heard().clear();
  Input& in = w.input();
  in.keyEvent(Key::P, true);
  w.frame();  // pressed in this frame
  EXPECT_EQ(in.pressedObject(Input::kShortcutPointer + int(Key::P)), w.find("Pause"));
  EXPECT_TRUE(heard().empty());
  w.frame();  // released in the next: a click
  EXPECT_EQ(heard(), (std::vector<std::string>{"Pause:clicked"}));
  in.keyEvent(Key::P, false);
  w.find("Pause")->setActive(false);
  in.keyEvent(Key::P, true);
  in.keyEvent(Key::Escape, true);  // no button has it: nothing
  w.frame();
  w.frame();
  EXPECT_EQ(heard(), (std::vector<std::string>{"Pause:clicked", "Resume:clicked"}));
  // A click on a button that cannot be pressed says so instead of doing it.
  heard().clear();
  in.clickOn(*w.find("Buy"));
  w.frame();
  w.frame();
  EXPECT_EQ(heard(), (std::vector<std::string>{"Buy:refused"}));
  w.find("Buy")->button->pressable = true;
  in.clickOn(*w.find("Buy"));
  w.frame();
  w.frame();
  EXPECT_EQ(heard(), (std::vector<std::string>{"Buy:refused", "Buy:clicked"}));
}

}  // namespace
