#include "menus/LevelButtons.h"

#include "core/Cues.h"
#include "core/Names.h"
#include "engine/input/Input.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace emberstone {

// --- buttonpause

void buttonpause::onPointerDown(const ember::PointerEvent&) {
  show(PapanPause, "PapanPause");
  shrink();
}

void buttonpause::onPointerUp(const ember::PointerEvent&) {
  restore();
  playCue(cues::kButton);
  // Stopped, not paused: the run sound stays silent after a resume until the ninja runs again.
  cues::stop(world(), cues::kRun);
  showInterstitial();
  startSequence("delaypause", delaypause());
}

void buttonpause::showInterstitial() {
  // Shows one only if it has finished loading; without one the pause goes on as usual.
  ember::GameObject* ads = world().find(names::kAdsManager);
  if (!ads) {
    world().log().once("no \"AdsManager\" object in the scene: the pause shows no advertisement");
    return;
  }
  if (ember::TypeRegistry::callOnObject(*ads, "DisplayInterstitial") == 0)
    world().log().once(
        "\"AdsManager\" has no component with DisplayInterstitial: the pause "
        "shows no advertisement");
}

ember::Task buttonpause::delaypause() {
  co_await ember::Seconds{kFreezeDelay};
  world().setTimeScale(0);
  // Usually this component's own object: the steps after it still run.
  hide(buttonpause, "buttonpause");
  hide(controller, "controller");
}

void buttonpause::onUpdate() {
  // Escape (a gamepad's back too) is where a desktop player reaches to pause; the board's
  // resume button takes the next one.
  const ember::Input& in = world().input();
  if (in.wentDown(ember::Key::Back) || in.wentDown(ember::Key::Escape)) pauseNow();
}

void buttonpause::pauseNow() {
  cancelPendingPause();
  restore();
  show(PapanPause, "PapanPause");
  cues::stop(world(), cues::kRun);
  world().setTimeScale(0);
  hide(buttonpause, "buttonpause");
  hide(controller, "controller");
}

void buttonpause::cancelPendingPause() {
  stopSequence("delaypause");
}

// --- buttonresume

void buttonresume::onPointerDown(const ember::PointerEvent&) {
  show(button_resumeclick, "button_resumeclick");
  shrink();
}

void buttonresume::onUpdate() {
  // Only an Escape that came after the pause: the one that paused went down in an earlier frame.
  if (pausedFrames_ < 1) {
    ++pausedFrames_;
    return;
  }
  if (world().input().wentDown(ember::Key::Escape)) onPointerUp({});
}

void buttonresume::onPointerUp(const ember::PointerEvent&) {
  pausedFrames_ = 0;
  hide(button_resumeclick, "button_resumeclick");
  if (ember::GameObject* p = pausebutton.get())
    if (auto* pause = p->get<emberstone::buttonpause>()) pause->cancelPendingPause();
  show(pausebutton, "pausebutton");
  playCue(cues::kButton);
  cues::resume(world(), cues::kRun);  // continues a paused sound; a stopped one stays silent
  hide(PapanPause, "PapanPause");
  restore();
  world().setTimeScale(1);
  show(controller, "controller");
}

// --- buttonretry

void buttonretry::onPointerDown(const ember::PointerEvent&) {
  show(Button_retryclick, "Button_retryclick");
  shrink();
}

void buttonretry::onPointerUp(const ember::PointerEvent&) {
  hide(Button_retryclick, "Button_retryclick");
  playCue(cues::kButton);
  restore();
  // The time scale becomes 1 in the same call, so the wait ends also from a frozen game.
  startSceneLoad("Loadscene", kReloadDelay, currentscene);
}

// --- buttonnextlevel

void buttonnextlevel::onStart() {
  PressAnimatedButton::onStart();
  world().setTimeScale(1);
}

void buttonnextlevel::onPointerDown(const ember::PointerEvent&) {
  show(Button_nextlevelclick, "Button_nextlevelclick");
  shrink();
}

void buttonnextlevel::onPointerUp(const ember::PointerEvent&) {
  hide(Button_nextlevelclick, "Button_nextlevelclick");
  playCue(cues::kButton);
  restore();
  // Its completion component unlocks the next level and loads the next scene when it starts.
  show(levelcompleted, "levelcompleted");
}

}  // namespace emberstone

using emberstone::baseScaleFields;
using emberstone::buttonnextlevel;
using emberstone::buttonpause;
using emberstone::buttonresume;
using emberstone::buttonretry;
namespace cues = emberstone::cues;

EMBER_COMPONENT(buttonpause, t) {
  t.field("PapanPause", &buttonpause::PapanPause)
      .field("buttonpause", &buttonpause::buttonpause)
      .field("controller", &buttonpause::controller);
  baseScaleFields(t).needs(std::string(cues::kButton)).needs(std::string(cues::kRun));
}
EMBER_COMPONENT(buttonresume, t) {
  t.field("PapanPause", &buttonresume::PapanPause)
      .field("button_resumeclick", &buttonresume::button_resumeclick)
      .field("pausebutton", &buttonresume::pausebutton)
      .field("controller", &buttonresume::controller);
  baseScaleFields(t).needs(std::string(cues::kButton)).needs(std::string(cues::kRun));
}
EMBER_COMPONENT(buttonretry, t) {
  t.field("Button_retryclick", &buttonretry::Button_retryclick)
      .field("currentscene", &buttonretry::currentscene);
  baseScaleFields(t).needs(std::string(cues::kButton));
}
EMBER_COMPONENT(buttonnextlevel, t) {
  t.field("Button_nextlevelclick", &buttonnextlevel::Button_nextlevelclick)
      .field("levelcompleted", &buttonnextlevel::levelcompleted);
  baseScaleFields(t).needs(std::string(cues::kButton));
}
