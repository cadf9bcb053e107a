/*
 * Turns pointer events on the menu buttons into looks, sounds and scene changes. A press changes
 * the button's scale; a release restores it, plays a cue and does the button's work. Five classes
 * hand a scene name to startSceneLoad(), which waits and then loads it, while the exit button runs
 * a timed sequence of its own. The options and close buttons load nothing: they are a pair that
 * switches the same board and the same four buttons in opposite directions.
 */
#include "menus/MenuButtons.h"

#include "core/Cues.h"
#include "core/SceneNames.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace emberstone {

namespace {
// Waits between a release and its scene load or quit, in seconds of scaled time.
constexpr double kMenuLoadWait = 0.2;
constexpr double kSelectWorldWait = 1.0;
constexpr double kWorldWait = 0.5;
constexpr double kBackWait = 0.3;
constexpr double kExitWait = 1.0;
}  // namespace

// --- buttonmenustart

void buttonmenustart::onPointerHover(const ember::PointerEvent&) {
  // Hover arrives on every frame, so only steps that can be repeated belong here.
  show(Button_startclick, "Button_startclick");
}
// Takes away the highlight only; a shrink from onPointerDown() stays until onPointerUp() restores
// the scale.
void buttonmenustart::onPointerLeave(const ember::PointerEvent&) {
  hide(Button_startclick, "Button_startclick");
}
void buttonmenustart::onPointerDown(const ember::PointerEvent&) {
  // Shown here as well as on hover, so that a press with no hover before it is highlighted too.
  show(Button_startclick, "Button_startclick");
  shrink();
}
void buttonmenustart::onPointerUp(const ember::PointerEvent&) {
  hide(Button_startclick, "Button_startclick");
  restore();
  playCue(cues::kButton);
  // The first argument names the sequence, not a scene. Only the load waits: the highlight, scale
  // and cue above are dealt with at once.
  startSceneLoad("startworld", kMenuLoadWait, std::string(scenes::kSelectWorld));
}

// --- buttonshop

void buttonshop::onPointerHover(const ember::PointerEvent&) {
  show(Button_startclick, "Button_startclick");
}
void buttonshop::onPointerLeave(const ember::PointerEvent&) {
  hide(Button_startclick, "Button_startclick");
}
void buttonshop::onPointerDown(const ember::PointerEvent&) {
  show(Button_startclick, "Button_startclick");
  shrink();
}
void buttonshop::onPointerUp(const ember::PointerEvent&) {
  hide(Button_startclick, "Button_startclick");
  restore();
  playCue(cues::kButton);
  // The sequence name is the start button's as well; the third argument alone decides which scene
  // is loaded.
  startSceneLoad("startworld", kMenuLoadWait, std::string(scenes::kShop));
}

// --- buttonoption

void buttonoption::onPointerHover(const ember::PointerEvent&) {
  show(Button_optionclick, "Button_optionclick");
}
void buttonoption::onPointerLeave(const ember::PointerEvent&) {
  hide(Button_optionclick, "Button_optionclick");
}
void buttonoption::onPointerDown(const ember::PointerEvent&) {
  // The board appears on the press and the four buttons go on the release, so both are active
  // while the press is held.
  show(OptionBoard, "OptionBoard");
  shrink();
}
void buttonoption::onPointerUp(const ember::PointerEvent&) {
  // Usually hides this button's own object too; the rest of the release still runs.
  hide(buttonstart, "buttonstart");
  hide(buttonstore, "buttonstore");
  // Inside this class the name means the ObjectRef field, not the class.
  hide(buttonoption, "buttonoption");
  hide(buttonexit, "buttonexit");
  // Done even though the button may be inactive by now, so that it has its normal size when
  // buttonx shows it again.
  restore();
  playCue(cues::kButton);
}

// --- buttonx

void buttonx::onPointerDown(const ember::PointerEvent&) {
  shrink();
}
void buttonx::onPointerUp(const ember::PointerEvent&) {
  // Undoes what buttonoption did. The four fields must refer to the same objects in both
  // components, or a button hidden there is not brought back here.
  hide(OptionBoard, "OptionBoard");
  show(buttonstart, "buttonstart");
  show(buttonstore, "buttonstore");
  show(buttonoption, "buttonoption");
  show(buttonexit, "buttonexit");
  restore();
  playCue(cues::kButtonBack);
}

// --- buttonexit

void buttonexit::onPointerHover(const ember::PointerEvent&) {
  show(Button_exitclick, "Button_exitclick");
}
void buttonexit::onPointerLeave(const ember::PointerEvent&) {
  hide(Button_exitclick, "Button_exitclick");
}
void buttonexit::onPointerDown(const ember::PointerEvent&) {
  show(Button_exitclick, "Button_exitclick");
  shrink();
}
void buttonexit::onPointerUp(const ember::PointerEvent&) {
  hide(Button_exitclick, "Button_exitclick");
  restore();
  playCue(cues::kButton);
  // Unlike the scene-loading buttons, the time scale is left as it is.
  startSequence("Exit", Exit());
}
ember::Task buttonexit::Exit() {
  // Suspends this sequence only, while frames go on. The second is scaled time: at a time scale of
  // 0.5 the quit comes after 2 s.
  co_await ember::Seconds{kExitWait};
  world().quit();
}

// --- buttonselectworld

void buttonselectworld::onPointerHover(const ember::PointerEvent&) {
  show(Button_levelclick, "Button_levelclick");
  // setScale() makes sure the base scale is recorded before it writes 18 by 17, so leave and
  // release can go back to it.
  setScale(kHoverX, kHoverY);  // absolute, whatever the base scale
}
void buttonselectworld::onPointerLeave(const ember::PointerEvent&) {
  hide(Button_levelclick, "Button_levelclick");
  // Needed here, unlike in the main menu buttons, because hover changes the scale and not just the
  // highlight.
  restore();
}
void buttonselectworld::onPointerDown(const ember::PointerEvent&) {
  show(Button_levelclick, "Button_levelclick");
  // Worked out from the base scale, not from the hover's 18 by 17.
  enlarge();
}
void buttonselectworld::onPointerUp(const ember::PointerEvent&) {
  hide(Button_levelclick, "Button_levelclick");
  restore();
  playCue(cues::kPortalEnter);
  // In this class `world` is the string field and hides the component's world() accessor, so
  // anything that needs the game world goes through base class helpers such as this one.
  startSceneLoad("startworld", kSelectWorldWait, world);
}

// --- buttonworld

void buttonworld::onPointerDown(const ember::PointerEvent&) {
  show(Button_levelclick, "Button_levelclick");
  shrink();
}
void buttonworld::onPointerUp(const ember::PointerEvent&) {
  hide(Button_levelclick, "Button_levelclick");
  playCue(cues::kButton);
  restore();
  startSceneLoad("startworld", kWorldWait, world);
}

// --- buttonback

void buttonback::onPointerHover(const ember::PointerEvent&) {
  // With a base scale of 0.8 hovering grows the button to 1; with a base of 1 its width and height
  // stay as they are.
  setScale(1, 1);
}  // absolute
void buttonback::onPointerLeave(const ember::PointerEvent&) {
  restore();
}
void buttonback::onPointerDown(const ember::PointerEvent&) {
  // This button has no highlight object, so the scale alone shows hover and press.
  enlarge();
}
void buttonback::onPointerUp(const ember::PointerEvent&) {
  restore();
  playCue(cues::kButtonBack);
  startSceneLoad("startworld", kBackWait, menu);
}

}  // namespace emberstone

using emberstone::baseScaleFields;
using emberstone::buttonback;
using emberstone::buttonexit;
using emberstone::buttonmenustart;
using emberstone::buttonoption;
using emberstone::buttonselectworld;
using emberstone::buttonshop;
using emberstone::buttonworld;
using emberstone::buttonx;
namespace cues = emberstone::cues;

// In each registration below, needs() names the cue that the class's onPointerUp() plays; a change
// of cue has to be made in both places.
EMBER_COMPONENT(buttonmenustart, t) {
  t.field("Button_startclick", &buttonmenustart::Button_startclick);
  baseScaleFields(t).needs(std::string(cues::kButton));
}
EMBER_COMPONENT(buttonshop, t) {
  t.field("Button_startclick", &buttonshop::Button_startclick);
  baseScaleFields(t).needs(std::string(cues::kButton));
}
EMBER_COMPONENT(buttonoption, t) {
  t.field("Button_optionclick", &buttonoption::Button_optionclick)
      .field("OptionBoard", &buttonoption::OptionBoard)
      .field("buttonstart", &buttonoption::buttonstart)
      .field("buttonstore", &buttonoption::buttonstore)
      .field("buttonoption", &buttonoption::buttonoption)
      .field("buttonexit", &buttonoption::buttonexit);
  baseScaleFields(t).needs(std::string(cues::kButton));
}
EMBER_COMPONENT(buttonx, t) {
  t.field("OptionBoard", &buttonx::OptionBoard)
      .field("buttonstart", &buttonx::buttonstart)
      .field("buttonstore", &buttonx::buttonstore)
      .field("buttonoption", &buttonx::buttonoption)
      .field("buttonexit", &buttonx::buttonexit);
  baseScaleFields(t).needs(std::string(cues::kButtonBack));
}
EMBER_COMPONENT(buttonexit, t) {
  t.field("Button_exitclick", &buttonexit::Button_exitclick);
  baseScaleFields(t).needs(std::string(cues::kButton));
}
EMBER_COMPONENT(buttonselectworld, t) {
  t.field("Button_levelclick", &buttonselectworld::Button_levelclick)
      .field("world", &buttonselectworld::world);
  baseScaleFields(t).needs(std::string(cues::kPortalEnter));
}
EMBER_COMPONENT(buttonworld, t) {
  t.field("Button_levelclick", &buttonworld::Button_levelclick).field("world", &buttonworld::world);
  baseScaleFields(t).needs(std::string(cues::kButton));
}
EMBER_COMPONENT(buttonback, t) {
  t.field("menu", &buttonback::menu);
  baseScaleFields(t).needs(std::string(cues::kButtonBack));
}
