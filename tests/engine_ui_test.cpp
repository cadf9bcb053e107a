// On-screen controls: clicks through bindings and listeners, slider values and their events,
// screen boxes and hit testing, sliders dragged by a pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"

using namespace ember;

namespace {

// Drives buttons, sliders and images through the UI system and by pointer, and checks what they
// call and which values they end with. Bindings name an operation on a probe component, which
// writes a line into one static list; the tests take lines out of it and compare them in order.
// That list outlives each test, so the fixture empties it first. The geometry tests ask for a
// control's box, or for the control at a point, with the origin at the middle of the screen.
std::vector<std::string>& uiCalls() {
  static std::vector<std::string> c;
  return c;
}

class UiProbe : public Component {
 public:
  void ping() { uiCalls().push_back(gameObject().name() + ":ping"); }
  void say(std::string s) { uiCalls().push_back(gameObject().name() + ":say " + s); }
  // std::to_string writes six decimals, so 0.75 is recorded as "0.750000" and expected texts must
  // match that.
  void take(float v) { uiCalls().push_back(gameObject().name() + ":take " + std::to_string(v)); }
  // Records nothing; its effect shows in the object's active state.
  void hide() { gameObject().setActive(false); }
};

// Bindings find operations by these names. The three that record cover no argument, a text and a
// number.
const Registrar<UiProbe> kUiProbe("UiProbe", [](TypeBuilder<UiProbe>& t) {
  t.op("ping", &UiProbe::ping)
      .op("say", &UiProbe::say)
      .op("take", &UiProbe::take)
      .op("hide", &UiProbe::hide);
});

using Calls = std::vector<std::string>;

struct UiTest : ::testing::Test {
  Engine w{{}};
  GameObject* canvas = nullptr;
  void SetUp() override { uiCalls().clear(); }
  Ui& ui() { return w.ui(); }
  // Returns the recorded calls and empties the list, so each check sees only what happened since
  // the last one.
  Calls take() {
    Calls c = uiCalls();
    uiCalls().clear();
    return c;
  }
  GameObject& onScreen(const char* name, GameObject* parent = nullptr) {
    // The canvas is made on first use. A test that needs a special one sets the member beforehand,
    // and then no second canvas appears.
    if (!canvas) {
      canvas = &w.createObject("Canvas");
      canvas->canvas = std::make_unique<Canvas>();
    }
    GameObject& o = w.createObject(name, parent ? parent : canvas);
    o.rect = std::make_unique<RectBox>();
    return o;
  }
  // Adds one more probe on each call, so nesting two calls gives an object with two.
  GameObject& withProbe(GameObject& o) {
    o.addComponent(TypeRegistry::global().create("UiProbe"));
    return o;
  }
  GameObject& slider(float min, float max, bool whole, float value) {
    GameObject& s = onScreen("Slider");
    s.slider = std::make_unique<Slider>();
    s.slider->minValue = min;
    s.slider->maxValue = max;
    s.slider->wholeNumbers = whole;
    // Set directly, not through setSliderValue, so the start value is neither clamped nor reported
    // to listeners.
    s.slider->value_ = value;
    // Centred on the origin, the box spans x -100 to 100, which the pointer test maps onto the
    // slider's range.
    s.rect->size = {200, 20};
    return s;
  }
};

TEST_F(UiTest, ClickRunsBindingsInOrderThenListenersOnlyWhilePressableAndActive) {
  GameObject& target = withProbe(withProbe(w.createObject("T")));  // two probes: both have ping
  GameObject& b = onScreen("B");
  b.button = std::make_unique<Button>();
  b.button->onClick = {{ObjectRef(&target), "UiProbe", "say", std::string("first")},
                       {ObjectRef(&target), "", "ping", {}},          // every component with the op
                       {ObjectRef(&target), "UiProbe", "ping", {}}};  // the first one only
  b.button->listeners.push_back([] { uiCalls().push_back("listener"); });
  // One say from the named component, then two pings as the empty component name reaches both
  // probes, then one ping from the first probe only, and the listener last.
  const Calls all = {"T:say first", "T:ping", "T:ping", "T:ping", "listener"};
  struct Case {
    const char* name;
    bool pressable, active;
    Calls expected;
  } cases[] = {{"pressable", true, true, all},
               {"not pressable", false, true, {}},
               {"inactive", true, false, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    b.button->pressable = c.pressable;
    b.setActive(c.active);
    ui().click(b);
    EXPECT_EQ(take(), c.expected);
  }
}

TEST_F(UiTest, AClickThatHidesItsOwnButtonStillRunsTheRestOfItsList) {
  GameObject& b = withProbe(onScreen("B"));
  b.button = std::make_unique<Button>();
  // A click on an inactive button runs nothing, yet here the button goes inactive after the first
  // entry and the second still runs: the state counts when the click starts, not between entries.
  b.button->onClick = {{ObjectRef(&b), "", "hide", {}}, {ObjectRef(&b), "", "ping", {}}};
  ui().click(b);
  EXPECT_FALSE(b.activeSelf());
  EXPECT_EQ(take(), Calls{"B:ping"});
}

// The value is clamped and, for whole numbers, rounded before it is compared with the old one. So
// 3.2 on a whole slider at 3 stays 3 and raises nothing, while 3.5 becomes 4 and does. A NaN
// leaves the old value in place.
TEST_F(UiTest, SliderClampsRoundsAndRaisesValueChangedOnEveryChange) {
  struct Case {
    float min, max;
    bool whole;
    float start, set, expected;
    bool raised;
  } cases[] = {
      {0, 1, false, 0.5f, 0.25f, 0.25f, true},
      {0, 1, false, 0.5f, 2, 1, true},
      {0, 1, false, 0.5f, -3, 0, true},
      {0, 1, false, 0.5f, 0.5f, 0.5f, false},
      {0, 1, false, 1, 7, 1, false},  // clamped to what it already is: no change
      {0, 10, true, 0, 3.4f, 3, true},
      {0, 10, true, 0, 3.5f, 4, true},
      {0, 10, true, 3, 3.2f, 3, false},
      {0.0001f, 1, false, 0.5f, 0, 0.0001f, true},
      {0, 1, false, 0.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.set));
    Engine fresh{{}};
    GameObject& canvasObj = fresh.createObject("Canvas");
    canvasObj.canvas = std::make_unique<Canvas>();
    GameObject& s = fresh.createObject("S", &canvasObj);
    s.slider = std::make_unique<Slider>();
    s.slider->minValue = c.min;
    s.slider->maxValue = c.max;
    s.slider->wholeNumbers = c.whole;
    s.slider->value_ = c.start;
    std::vector<float> heard;
    s.slider->listeners.push_back([&](float v) { heard.push_back(v); });
    fresh.ui().setSliderValue(s, c.set);
    EXPECT_FLOAT_EQ(s.slider->value(), c.expected);
    // Exactly one event, carrying the adjusted value and not the requested one: setting 2 on a
    // range of 0 to 1 reports 1.
    EXPECT_EQ(heard, c.raised ? std::vector<float>{c.expected} : std::vector<float>{});
  }
}

TEST_F(UiTest, SliderBindingsGetTheNewValueUnlessTheyCarryTheirOwnArgument) {
  GameObject& t = withProbe(w.createObject("T"));
  GameObject& s = slider(0, 1, false, 0);
  // The first entry has no argument and receives the slider's 0.1; the second keeps its own 0.75;
  // ping takes none, so the value is dropped.
  s.slider->onValueChanged = {{ObjectRef(&t), "UiProbe", "take", {}},
                              {ObjectRef(&t), "UiProbe", "take", 0.75f},
                              {ObjectRef(&t), "UiProbe", "ping", {}}};
  ui().setSliderValue(s, 0.1f);
  EXPECT_EQ(take(), (Calls{"T:take " + std::to_string(0.1f), "T:take 0.750000", "T:ping"}));
}

TEST_F(UiTest, ABindingWhoseTargetIsGoneIsLoggedOnceAndSkipped) {
  GameObject& t = withProbe(w.createObject("T"));
  GameObject& b = onScreen("B");
  b.button = std::make_unique<Button>();
  b.button->onClick = {{ObjectRef(&t), "", "ping", {}}};
  w.destroy(t);
  w.frame();
  // Counted after the frame that follows the destruction, so that only lines written by the two
  // clicks make a difference.
  const size_t before = w.log().lines().size();
  ui().click(b);
  ui().click(b);
  EXPECT_EQ(take(), Calls{});
  EXPECT_EQ(w.log().lines().size(), before + 1);
}

TEST_F(UiTest, ScreenRectComposesTransformsBelowTheCanvas) {
  canvas = &w.createObject("Canvas");
  canvas->canvas = std::make_unique<Canvas>();
  canvas->transform.setLocalPosition({999, 999, 0});  // the screen canvas's own place is ignored
  GameObject& panel = onScreen("Panel");
  panel.transform.setLocalPosition({100, 50, 0});
  panel.transform.setLocalScale({2, 2, 1});
  GameObject& item = onScreen("Item", &panel);
  item.transform.setLocalPosition({10, 0, 0});
  item.transform.setLocalScale({-1, 0.5f, 1});
  item.rect->size = {40, 20};
  Vec2 c, h;
  ASSERT_TRUE(ui().screenRect(item, c, h));
  // The panel's scale of 2 doubles the item's offset of 10, so x is 100 + 20.
  EXPECT_FLOAT_EQ(c.x, 120);
  EXPECT_FLOAT_EQ(c.y, 50);
  EXPECT_FLOAT_EQ(h.x, 40);              // 40 x |2 x -1| / 2
  EXPECT_FLOAT_EQ(h.y, 10);              // 20 x 2 x 0.5 / 2
  // A quarter turn takes the item's offset from (20, 0) to (0, 20), which puts its centre at (100,
  // 70).
  panel.transform.setLocalRotation(90);  // the parent's rotation moves the child
  ASSERT_TRUE(ui().screenRect(item, c, h));
  EXPECT_NEAR(c.x, 100, 1e-4);
  EXPECT_NEAR(c.y, 70, 1e-4);
  // Not on screen, or the canvas itself: no box.
  EXPECT_FALSE(ui().screenRect(*canvas, c, h));
  EXPECT_FALSE(ui().screenRect(w.createObject("World"), c, h));
}

TEST_F(UiTest, ControlAtPrefersHigherCanvasSortOrderThenLaterInSceneOrder) {
  // Created before the other canvas, so it comes earlier in scene order and wins only through its
  // higher sort order. Once both orders are 0, Second wins as the last in the scene.
  GameObject& top = w.createObject("TopCanvas");
  top.canvas = std::make_unique<Canvas>();
  top.canvas->sortOrder = 1;
  GameObject& onTop = w.createObject("OnTop", &top);
  onTop.image = std::make_unique<Image>();  // no rect: the default box
  GameObject& first = onScreen("First");
  GameObject& second = onScreen("Second");
  EXPECT_EQ(ui().controlAt({0, 0}), &onTop);
  top.canvas->sortOrder = 0;
  EXPECT_EQ(ui().controlAt({0, 0}), &second);
  second.setActive(false);
  EXPECT_EQ(ui().controlAt({0, 0}), &first);
  // 51 units above the centre is just beyond the default box.
  EXPECT_EQ(ui().controlAt({0, 51}), nullptr);
  // A label needs a rect to be hit; a canvas is never a control.
  GameObject& text = w.createObject("Text", canvas);
  text.label = std::make_unique<Label>();
  first.setActive(false);
  onTop.setActive(false);
  // Every control is inactive by now, which leaves only the label without a rect and the canvases.
  EXPECT_EQ(ui().controlAt({0, 0}), nullptr);
}

TEST_F(UiTest, PointerPressAndDragSetTheSliderFromItsXAcrossTheBox) {
  GameObject& s = slider(0, 10, false, 5);
  std::vector<float> heard;
  s.slider->listeners.push_back([&](float v) { heard.push_back(v); });
  Input& in = w.input();
  in.pointerDown(1, {-100, 0});  // the left edge
  w.frame();
  EXPECT_FLOAT_EQ(s.slider->value(), 0);
  in.pointerMove(1, {50, 30});  // dragged off the box vertically: x still counts
  w.frame();
  // x = 50 lies 150 units along a box 200 wide, and 150 / 200 of the range 0 to 10 is 7.5.
  EXPECT_FLOAT_EQ(s.slider->value(), 7.5f);
  in.pointerMove(1, {400, 0});  // past the right edge
  in.pointerUp(1, {400, 0});
  w.frame();
  EXPECT_FLOAT_EQ(s.slider->value(), 10);
  EXPECT_EQ(heard, (std::vector<float>{0, 7.5f, 10}));
  // A whole-number slider rounds a drag; a press straight on the object leaves the value.
  s.slider->wholeNumbers = true;
  // This is 33 hundredths of the way across, so 3.3, rounded to 3. The release at x = 0 would give
  // 5, but a release sets no value by its own position.
  in.pointerDown(1, {-100 + 200 * 0.33f, 0});
  in.pointerUp(1, {0, 0});
  w.frame();
  EXPECT_FLOAT_EQ(s.slider->value(), 3);
  in.clickOn(s);
  // The press from clickOn and its release fall in two successive frames, so both must run before
  // the value is checked.
  w.frame();
  w.frame();
  EXPECT_FLOAT_EQ(s.slider->value(), 3);
}

TEST_F(UiTest, ImageFillStaysWithinZeroAndOne) {
  Image im;
  // The NaN row comes after a fill of 1, so the 0 it expects is really set and not just left over.
  // This differs from the slider, which keeps its old value.
  const std::pair<float, float> cases[] = {
      {0.4f, 0.4f}, {-1, 0}, {3, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (auto [in, out] : cases) {
    im.setFill(in);
    EXPECT_FLOAT_EQ(im.fill(), out);
  }
}

}  // namespace
