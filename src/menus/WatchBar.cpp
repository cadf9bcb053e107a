/*
 * Shows the state of the watch desk on a bar of controls and passes the presses on to it. The bar
 * redraws itself from the desk on every update, so the pause, speed and share presses change only
 * the desk and leave labels and icons to onUpdate. WatchButton begins a watch and hands its screen
 * to the bar, which shows it again on Back.
 */
#include "menus/WatchBar.h"

#include <string>

#include "engine/replay/WatchDesk.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Ui.h"
#include "progress/Switch.h"

namespace emberstone {

namespace {
void setText(const ember::ObjectRef& ref, const std::string& text) {
  // onUpdate calls this every frame, but the label is written only when its text differs; an unset
  // reference is skipped without a log entry.
  if (ember::GameObject* o = ref.get(); o && o->label && o->label->text != text)
    o->label->text = text;
}

std::string said(const ember::WatchDesk& desk) {
  using State = ember::WatchDesk::State;
  switch (desk.state()) {
    case State::Asked:
      return "Loading your run...";
    case State::Playing:
      return desk.paused() ? "Paused" : "Watching your run";
    case State::Ended:
      // Only the exact detail "same" reports a matching end; any other detail, an empty one
      // included, gives the second text.
      return desk.detail() == "same" ? "The end: just as you played it"
                                     : "The end (this replay went its own way)";
    case State::Failed:
      return "Cannot watch: " + desk.detail();
    case State::Off:
      break;
  }
  return "";
}
}  // namespace

void WatchBar::open(ember::GameObject& screen) {
  // Kept as a reference that Back checks again, since the screen may be gone by then.
  screen_ = ember::ObjectRef(&screen);
  gameObject().setActive(true);
}

void WatchBar::onUpdate() {
  const ember::WatchDesk& desk = world().watch();
  setText(label, said(desk));
  setActive(world(), pauseIcon, !desk.paused(), "WatchBar.pauseIcon");
  setActive(world(), playIcon, desk.paused(), "WatchBar.playIcon");
  setText(speedText, desk.speed() > 1 ? "1x" : "2x");
  setText(sharedText, desk.shared());
  // Equality here means the band is wrong: active with no text, or inactive with some. Only then
  // is it switched.
  if (ember::GameObject* b = sharedBand.get(); b && b->activeSelf() == desk.shared().empty())
    b->setActive(!desk.shared().empty());
}

void WatchBar::Share() {
  world().watch().askShare();
}

void WatchBar::TogglePause() {
  world().watch().setPaused(!world().watch().paused());
}

void WatchBar::ToggleSpeed() {
  // Goes from 1 to 2 and from 2 back to 1. The test must stay the same as the one for speedText in
  // onUpdate, or the button would promise the wrong speed.
  world().watch().setSpeed(world().watch().speed() > 1 ? 1 : 2);
}

void WatchBar::Back() {
  world().watch().stop();
  gameObject().setActive(false);
  if (ember::GameObject* s = screen_.get()) s->setActive(true);
}

void WatchButton::onStart() {
  world().watch().attemptEnded(world().time().frame());
}

void WatchButton::Watch() {
  ember::GameObject* b = bar.get();
  WatchBar* w = b ? b->get<WatchBar>() : nullptr;
  ember::GameObject* s = screen.get();
  // Both references are checked before anything changes, so a failed press leaves the screen
  // visible and asks for no watch.
  if (!w || !s) return world().log().once("WatchButton: its bar or screen is not set; no watch");
  world().watch().ask();
  s->setActive(false);
  w->open(*s);
}

EMBER_COMPONENT(WatchBar, t) {
  t.field("label", &WatchBar::label)
      .field("pauseIcon", &WatchBar::pauseIcon)
      .field("playIcon", &WatchBar::playIcon)
      .field("speedText", &WatchBar::speedText)
      .field("sharedBand", &WatchBar::sharedBand)
      .field("sharedText", &WatchBar::sharedText)
      .op("TogglePause", &WatchBar::TogglePause)
      .op("ToggleSpeed", &WatchBar::ToggleSpeed)
      .op("Share", &WatchBar::Share)
      .op("Back", &WatchBar::Back);
}

EMBER_COMPONENT(WatchButton, t) {
  t.field("bar", &WatchButton::bar)
      .field("screen", &WatchButton::screen)
      .op("Watch", &WatchButton::Watch);
}

}  // namespace emberstone
