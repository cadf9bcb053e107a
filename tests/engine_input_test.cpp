// Keys from several sources, and pointer events on colliders and on-screen controls: press,
// held, release, hover, enter and leave, per pointer, with the lifecycle rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/input/Input.h"
#include "engine/media/Sprite.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"

using namespace ember;

namespace {

// Drives the engine's input service with made-up key and pointer events, then compares what
// objects heard with exact, ordered lists of strings. A probe component on the test objects
// appends to one static list shared by the whole program, and Rig::frame clears it, runs one
// engine frame and hands back what that frame recorded. Events are fed between frames and take
// effect in the next one, so the order of feeding, running and reading matters. Key tests read
// held and edge state from the input service instead, and hit tests ask it directly without
// running a frame.
std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}

// Records every pointer call as "object:event/pointer".
class PointerProbe : public Component {
 public:
  int moveLeft = 0;  // +1 for each PlayerMoveLeft(true), -1 for each false
  void onPointerDown(const PointerEvent& e) override { note("down", e); }
  void onPointerHeld(const PointerEvent& e) override { note("held", e); }
  void onPointerUp(const PointerEvent& e) override { note("up", e); }
  void onPointerEnter(const PointerEvent& e) override { note("enter", e); }
  void onPointerHover(const PointerEvent& e) override { note("hover", e); }
  void onPointerLeave(const PointerEvent& e) override { note("leave", e); }
  // A press and its matching release cancel out, so the counter ends at 0; a lost or doubled
  // release would leave it off balance.
  void PlayerMoveLeft(bool pressed) {
    moveLeft += pressed ? 1 : -1;
    calls().push_back(gameObject().name() + ":moveLeft=" + (pressed ? "true" : "false"));
  }
  void clicked() { calls().push_back(gameObject().name() + ":clicked"); }

 private:
  // The expectations compare this text literally, for example "A:down/1" for pointer 1 going down
  // on A, so a change of format breaks them.
  void note(const char* ev, const PointerEvent& e) {
    calls().push_back(gameObject().name() + ":" + ev + "/" + std::to_string(e.pointer));
  }
};

// The constructor runs during static initialisation, before the tests, so Rig::probe can create
// the type by name. The op names must match the strings used in button bindings.
const Registrar<PointerProbe> kPointerProbe("PointerProbe", [](TypeBuilder<PointerProbe>& t) {
  t.op("PlayerMoveLeft", &PointerProbe::PlayerMoveLeft).op("clicked", &PointerProbe::clicked);
});

using Calls = std::vector<std::string>;

// A world with helpers to make controls and bodies with a probe on them.
struct Rig {
  Engine w{{}};
  // Null until control() first needs it, then shared by the later controls of this rig. It points
  // at an object made by w and does not own it.
  GameObject* canvas = nullptr;
  // The list outlives any one rig, so calls left by an earlier test or loop pass are dropped here.
  // Making a second rig inside a test also wipes what the first recorded.
  Rig() { calls().clear(); }
  Input& in() { return w.input(); }

  PointerProbe& probe(GameObject& o) {
    // The downcast is unchecked and holds because the name created is the one registered for
    // PointerProbe above.
    return static_cast<PointerProbe&>(
        o.addComponent(TypeRegistry::global().create("PointerProbe")));
  }
  // An on-screen control with a rect of `size` at screen position `at`.
  GameObject& control(const char* name, Vec2 at, Vec2 size = {100, 100}) {
    if (!canvas) {
      canvas = &w.createObject("Canvas");
      canvas->canvas = std::make_unique<Canvas>();
    }
    GameObject& o = w.createObject(name, canvas);
    o.rect = std::make_unique<RectBox>();
    o.rect->size = size;
    // The position is relative to the canvas and in screen units, whereas body() places its
    // objects in world units.
    o.transform.setLocalPosition({at.x, at.y, 0});
    probe(o);
    return o;
  }
  GameObject& button(const char* name, Vec2 at) {
    GameObject& o = control(name, at);
    o.button = std::make_unique<Button>();
    // The click binding targets the button's own object, so a click lands in the same list as the
    // pointer calls and its place after the up can be checked.
    o.button->onClick.push_back({ObjectRef(&o), "", "clicked", {}});
    return o;
  }
  // A world object with a collider of `size` at world position `at`.
  GameObject& body(const char* name, Vec2 at, Vec2 size = {1, 1}) {
    GameObject& o = w.createObject(name);
    o.collider = std::make_unique<BoxCollider>();
    o.collider->size = size;
    o.transform.setPosition({at.x, at.y, 0});
    probe(o);
    return o;
  }
  Calls frame() {
    // Drops calls left by setup or by a direct w.frame(), so the result holds this one frame's
    // calls only.
    calls().clear();
    w.frame();
    Calls c = calls();
    calls().clear();
    return c;
  }
};

// GoogleTest builds a new fixture object for every test, so each starts with its own engine and an
// emptied list.
struct InputTest : ::testing::Test, Rig {};

// --- keys

struct KeyStep {
  // An empty list means a frame without input, which shows that the edges last one frame while
  // held persists.
  std::vector<std::tuple<Key, bool, KeySource>> events;  // fed before the frame
  bool held, down, up;                                   // Key::Left after the frame
};

TEST_F(InputTest, KeysHeldAndEdgesFromEverySource) {
  constexpr auto K = KeySource::Keyboard, G = KeySource::Gamepad, S = KeySource::OnScreen;
  const Key L = Key::Left;
  // Held is the state at the frame, while the edges cover all that happened since the last one. A
  // tap that is pressed and released before frame 1 gives held false with both edges true, so it
  // is not lost. With two sources, edges mark the first holder arriving and the last one leaving:
  // the keyboard's release gives no up while the gamepad still holds.
  const std::vector<std::pair<const char*, std::vector<KeyStep>>> cases = {
      {"press, hold, release",
       {{{{L, true, K}}, true, true, false},
        {{}, true, false, false},
        {{{L, false, K}}, false, false, true},
        {{}, false, false, false}}},
      {"down and up between two frames",
       {{{{L, true, K}, {L, false, K}}, false, true, true}, {{}, false, false, false}}},
      {"up and down again between two frames",
       {{{{L, true, K}}, true, true, false}, {{{L, false, K}, {L, true, K}}, true, true, true}}},
      {"key repeat makes no new edge",
       {{{{L, true, K}}, true, true, false}, {{{L, true, K}, {L, true, K}}, true, false, false}}},
      {"held while any source holds it",
       {{{{L, true, K}}, true, true, false},
        {{{L, true, G}}, true, false, false},
        {{{L, false, K}}, true, false, false},
        {{{L, false, S}}, true, false, false},  // a source that never held it
        {{{L, false, G}}, false, false, true}}},
  };
  for (const auto& [name, steps] : cases) {
    SCOPED_TRACE(name);
    // Some cases end with Left still held, so a shared engine would carry that state into the next
    // case.
    Engine fresh{{}};
    for (size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i + 1));
      for (auto [k, d, s] : steps[i].events) fresh.input().keyEvent(k, d, s);
      fresh.frame();
      EXPECT_EQ(fresh.input().held(L), steps[i].held);
      EXPECT_EQ(fresh.input().wentDown(L), steps[i].down);
      EXPECT_EQ(fresh.input().wentUp(L), steps[i].up);
      EXPECT_FALSE(fresh.input().held(Key::Right));  // keys are independent
    }
  }
}

TEST_F(InputTest, ReleasingASourceLetsGoOfItsKeysOnly) {
  in().keyEvent(Key::Left, true, KeySource::Gamepad);
  in().keyEvent(Key::F, true, KeySource::Gamepad);
  in().keyEvent(Key::F, true, KeySource::Keyboard);
  w.frame();
  // Acts like a release of every key the gamepad holds. Left has no other holder and gets an up
  // edge in the next frame.
  in().releaseKeys(KeySource::Gamepad);
  w.frame();
  EXPECT_FALSE(in().held(Key::Left));
  EXPECT_TRUE(in().wentUp(Key::Left));
  EXPECT_TRUE(in().held(Key::F));  // the keyboard still holds it
  EXPECT_FALSE(in().wentUp(Key::F));
  Key k;
  // Key names are matched by case: the lower-case form parses and the capitalised one is refused.
  EXPECT_TRUE(parseKey("escape", k));
  EXPECT_EQ(k, Key::Escape);
  EXPECT_FALSE(parseKey("Escape", k));
}

// --- pointers

TEST_F(InputTest, HeldEveryFrameWhileThePointerMovesOffAndReleaseGoesToTheOriginalObject) {
  // The buttons are 100 wide and 300 apart, so a pointer can be over A, over B or over neither.
  button("A", {0, 0});
  button("B", {300, 0});
  in().pointerDown(1, {10, 0});
  EXPECT_EQ(frame(), (Calls{"A:enter/1", "A:down/1", "A:held/1", "A:hover/1"}));
  // Held stays with the object that took the press, while hover follows the pointer. The leave of
  // the old object comes before the enter of the new one.
  in().pointerMove(1, {300, 0});  // now over B
  EXPECT_EQ(frame(), (Calls{"A:leave/1", "B:enter/1", "A:held/1", "B:hover/1"}));
  in().pointerMove(1, {600, 0});  // over nothing
  EXPECT_EQ(frame(), (Calls{"B:leave/1", "A:held/1"}));
  // B still gets an enter for the release position, then a leave, because a lifted touch is no
  // longer anywhere.
  in().pointerUp(1, {300, 0});  // released over B: up on A, no click anywhere
  EXPECT_EQ(frame(), (Calls{"B:enter/1", "A:up/1", "B:leave/1"}));
  EXPECT_EQ(frame(), Calls{});
}

TEST_F(InputTest, MouseKeepsHoveringAfterReleaseATouchLeaves) {
  button("A", {0, 0});
  in().pointerMove(Input::kMouse, {0, 0});
  EXPECT_EQ(frame(), (Calls{"A:enter/0", "A:hover/0"}));
  // Press and release arrive before one frame, so down, up and click all come out but no held.
  // There is no second enter, as the mouse was already over A.
  in().pointerDown(Input::kMouse, {0, 0});
  in().pointerUp(Input::kMouse, {0, 0});
  EXPECT_EQ(frame(), (Calls{"A:down/0", "A:up/0", "A:clicked", "A:hover/0"}));
  in().pointerMove(2, {0, 0});  // a touch that is not down is nowhere
  EXPECT_EQ(frame(), (Calls{"A:hover/0"}));
}

struct ClickCase {
  const char* name;
  bool pressable;
  Vec2 down, up;
  bool clicks;
};

TEST_F(InputTest, ButtonClicksOnlyOnReleaseOverItWhilePressable) {
  const ClickCase cases[] = {
      {"release over it", true, {0, 0}, {40, 40}, true},
      {"release off it", true, {0, 0}, {200, 0}, false},
      {"pressed elsewhere, released over it", true, {200, 0}, {0, 0}, false},
      {"not pressable", false, {0, 0}, {0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Hides the fixture's own rig, so each case gets a new engine, button and pointer state.
    Rig t;
    GameObject& b = t.button("B", {0, 0});
    b.button->pressable = c.pressable;
    int listened = 0;
    b.button->listeners.push_back([&] { ++listened; });
    t.in().pointerDown(1, c.down);
    // The press needs a frame of its own so that pressedLook can be read before the release is
    // fed.
    t.w.frame();
    EXPECT_EQ(b.button->pressedLook, c.pressable && (c.down == Vec2{0, 0}));
    t.in().pointerUp(1, c.up);
    Calls got = t.frame();
    const bool clicked = std::find(got.begin(), got.end(), "B:clicked") != got.end();
    EXPECT_EQ(clicked, c.clicks);
    // A listener added in code must run exactly as often as the binding from button(): once for a
    // click, otherwise not at all.
    EXPECT_EQ(listened, c.clicks ? 1 : 0);
    EXPECT_FALSE(b.button->pressedLook);
  }
}

TEST_F(InputTest, ClickOnPressesInOneFrameAndReleasesInTheNext) {
  GameObject& b = button("B", {500, 500});  // wherever it is
  // The first touch id is 1, since the mouse reports as 0. The release waits for the second frame,
  // so the button hears a held and shows its pressed look for one frame.
  const int id = in().clickOn(b);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(frame(), (Calls{"B:enter/1", "B:down/1", "B:held/1", "B:hover/1"}));
  EXPECT_TRUE(b.button->pressedLook);
  EXPECT_EQ(frame(), (Calls{"B:up/1", "B:clicked", "B:leave/1"}));
  EXPECT_FALSE(b.button->pressedLook);
  EXPECT_FALSE(in().pointerIsDown(id));
}

TEST_F(InputTest, PressOnHoldsUntilReleaseOnAndTakesFreeTouchIds) {
  GameObject& a = button("A", {0, 0});
  GameObject& b = button("B", {300, 0});
  EXPECT_EQ(in().pressOn(a), 1);
  EXPECT_EQ(in().pressOn(b), 2);  // taken before the frame: not reused
  // Nothing is pressing the canvas, so there is nothing to release and the call reports false.
  EXPECT_FALSE(in().releaseOn(*canvas));
  w.frame();
  frame();
  // By now enter and down have gone out in the earlier frames. What remains is the steady pattern:
  // every held in pointer order, then every hover.
  EXPECT_EQ(frame(), (Calls{"A:held/1", "B:held/2", "A:hover/1", "B:hover/2"}));
  EXPECT_TRUE(in().releaseOn(a));
  EXPECT_FALSE(in().releaseOn(a));  // already on its way
  EXPECT_EQ(frame(), (Calls{"A:up/1", "A:clicked", "A:leave/1", "B:held/2", "B:hover/2"}));
  EXPECT_EQ(in().pressOn(a), 1);  // free again
}

TEST_F(InputTest, ThreePointersAtOnceOnThreeObjects) {
  // Holding move-left with touch 1 while touch 2 taps jump and touch 3 taps fire.
  GameObject& left = body("tombolkiri", {-3, -2});
  GameObject& jump = body("tombollompat", {3, -2});
  GameObject& fire = control("fire", {400, -250});
  // The bodies live in world units, so their centres are converted before a pointer can be put on
  // them; "fire" is already in screen units.
  auto screen = [&](GameObject& o) { return in().worldToScreen(o.transform.position().xy()); };
  in().pointerDown(1, screen(left));
  w.frame();
  in().pointerDown(2, screen(jump));
  in().pointerDown(3, {400, -250});
  // Enter and down go out pointer by pointer, 2 before 3. Held for all three pointers follows,
  // then hover for all three.
  EXPECT_EQ(frame(),
            (Calls{"tombollompat:enter/2", "tombollompat:down/2", "fire:enter/3", "fire:down/3",
                   "tombolkiri:held/1", "tombollompat:held/2", "fire:held/3", "tombolkiri:hover/1",
                   "tombollompat:hover/2", "fire:hover/3"}));
  in().pointerUp(2, screen(jump));
  in().pointerUp(3, {400, -250});
  EXPECT_EQ(frame(), (Calls{"tombollompat:up/2", "tombollompat:leave/2", "fire:up/3",
                            "fire:leave/3", "tombolkiri:held/1", "tombolkiri:hover/1"}));
  EXPECT_EQ(in().pressedObject(1), &left);
  EXPECT_EQ(in().pressedObject(2), nullptr);
  (void)fire;
}

TEST_F(InputTest, PressOnADeactivatedOrDestroyedObjectEndsSilently) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
    Rig t;
    GameObject& a = t.button("A", {0, 0});
    GameObject& under = t.body("Under", {0, 0});  // a collider beneath the control
    t.in().pointerDown(1, {0, 0});
    t.w.frame();
    EXPECT_TRUE(a.button->pressedLook);
    if (destroy)
      t.w.destroy(a);
    else
      a.setActive(false);
    // No held, no hover, no leave for A; the pointer is now over what lies beneath, but its
    // press stays let go.
    EXPECT_EQ(t.frame(), (Calls{"Under:enter/1", "Under:hover/1"}));
    // After a destroy, the frame above has removed A, so the reference may be used only in the
    // deactivated case.
    if (!destroy) {
      EXPECT_FALSE(a.button->pressedLook);
      // Active again before the release, A lies under the pointer once more, yet the dropped press
      // must not come back as an up or a click.
      a.setActive(true);
    }
    t.in().pointerUp(1, {0, 0});
    Calls c = t.frame();
    EXPECT_EQ(std::count(c.begin(), c.end(), "A:up/1"), 0);
    EXPECT_EQ(std::count(c.begin(), c.end(), "A:clicked"), 0);
    (void)under;
  }
}

TEST_F(InputTest, DisabledComponentsStillGetPointerEventsInactiveObjectsNone) {
  GameObject& a = body("A", {0, 0});
  // The probe is the only component body() adds, so index 0 is the one that records.
  a.components()[0]->setEnabled(false);
  in().pointerDown(1, {0, 0});
  in().pointerUp(1, {0, 0});
  EXPECT_EQ(frame(), (Calls{"A:enter/1", "A:down/1", "A:up/1", "A:leave/1"}));
  a.setActive(false);
  in().pointerDown(1, {0, 0});
  EXPECT_EQ(frame(), Calls{});
  EXPECT_EQ(in().pressedObject(1), nullptr);
  EXPECT_TRUE(in().pointerIsDown(1));  // the finger is down, on nothing
}

TEST_F(InputTest, ColliderHitTestFollowsCameraScaleOffsetAndRotation) {
  in().cameraCenter = {10, 0};
  in().pixelsPerUnit = 100;
  GameObject& a = body("A", {12, 1}, {1, 1});
  a.transform.setLocalScale({-2, 1, 1});  // mirrored: |scale| counts
  // World x 12 minus the scaled offset 1 puts the centre at 11, and the width is 2, so the box
  // spans x 10 to 12 and y 0.5 to 1.5. With the camera at x 10 and 100 pixels per unit, that is
  // screen 0 to 200 by 50 to 150, edges included: 200 hits and 201 misses.
  a.collider->offset = {0.5f, 0};         // scaled with the object: centre at x = 12 - 1
  struct Case {
    Vec2 screen;
    bool hit;
  } cases[] = {{{100, 100}, true}, {{0, 100}, true},    {{-1, 100}, false},
               {{200, 100}, true}, {{201, 100}, false}, {{100, 151}, false}};
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "," + std::to_string(c.screen.y));
    EXPECT_EQ(in().objectAt(c.screen) == &a, c.hit);
  }
  // Rotated a quarter turn: the box stands upright.
  a.transform.setLocalScale({1, 1, 1});
  a.collider->offset = {};
  a.collider->size = {3, 1};
  // The 3 by 1 box now spans screen x 150 to 250 and y -50 to 250. Both points below would give
  // the opposite answer if the rotation were ignored.
  a.transform.setRotation(90);
  EXPECT_EQ(in().objectAt({200, 220}), &a);
  EXPECT_EQ(in().objectAt({340, 100}), nullptr);
  // A switched-off collider is not hit.
  a.collider->setEnabled(false);
  // This is the exact centre of the box, so only the disabled collider can explain the miss.
  EXPECT_EQ(in().objectAt({200, 100}), nullptr);
}

TEST_F(InputTest, TopmostTakesThePressControlsOverTheWorld) {
  GameObject& back = body("Back", {0, 0}, {4, 4});
  GameObject& front = body("Front", {0, 0}, {4, 4});
  back.sprite = std::make_unique<Sprite>();
  back.sprite->orderInLayer = 5;  // drawn above the later object
  front.sprite = std::make_unique<Sprite>();
  EXPECT_EQ(in().objectAt({0, 0}), &back);
  GameObject& ui = control("Panel", {0, 0});
  // The control wins even over a sprite with a raised order in its layer.
  EXPECT_EQ(in().objectAt({0, 0}), &ui);
  ui.setActive(false);  // an inactive control blocks nothing
  EXPECT_EQ(in().objectAt({0, 0}), &back);
}

TEST_F(InputTest, APressOnABareChildGoesToTheButtonAbove) {
  GameObject& b = button("B", {0, 0});
  GameObject& text = w.createObject("Text", &b);
  text.rect = std::make_unique<RectBox>();
  text.label = std::make_unique<Label>();
  // The UI lookup gives the topmost control, here the text, which has no probe or button. The
  // input lookup then climbs to the parent that can take the press.
  EXPECT_EQ(w.ui().controlAt({0, 0}), &text);
  EXPECT_EQ(in().objectAt({0, 0}), &b);
  in().pointerDown(1, {0, 0});
  in().pointerUp(1, {0, 0});
  EXPECT_EQ(frame(), (Calls{"B:enter/1", "B:down/1", "B:up/1", "B:clicked", "B:leave/1"}));
}

TEST_F(InputTest, PressAndReleaseBindingsDriveAHeldControl) {
  GameObject& player = w.createObject("Player");
  PointerProbe& p = probe(player);
  GameObject& left = control("MoveLeft", {-500, -300});
  left.button = std::make_unique<Button>();
  left.button->pressable = false;  // pointer bindings do not depend on it
  left.button->onPress.push_back({ObjectRef(&player), "PointerProbe", "PlayerMoveLeft", true});
  left.button->onRelease.push_back({ObjectRef(&player), "PointerProbe", "PlayerMoveLeft", false});
  in().pointerDown(1, {-500, -300});
  // The control's own down handler is heard before its onPress binding runs, and held and hover
  // follow in the same frame.
  EXPECT_EQ(frame(), (Calls{"MoveLeft:enter/1", "MoveLeft:down/1", "Player:moveLeft=true",
                            "MoveLeft:held/1", "MoveLeft:hover/1"}));
  in().pointerMove(1, {0, 0});
  in().pointerUp(1, {0, 0});  // released off the control: still released
  EXPECT_EQ(frame(), (Calls{"MoveLeft:leave/1", "MoveLeft:up/1", "Player:moveLeft=false"}));
  EXPECT_EQ(p.moveLeft, 0);
}

TEST_F(InputTest, TwoPointersOnOneButtonKeepItPressedUntilBothLetGo) {
  GameObject& b = button("B", {0, 0});
  in().pointerDown(1, {0, 0});
  in().pointerDown(2, {10, 10});
  w.frame();
  // This release happens over the button, but pointer 2 still presses it, so the pressed look must
  // stay.
  in().pointerUp(1, {0, 0});
  w.frame();
  EXPECT_TRUE(b.button->pressedLook);
  // Letting go off the button makes no click, yet it still ends the last press and clears the
  // look.
  in().pointerUp(2, {200, 200});
  w.frame();
  EXPECT_FALSE(b.button->pressedLook);
}

}  // namespace
