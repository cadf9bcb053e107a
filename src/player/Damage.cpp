#include "player/Damage.h"

#include <string>

#include "core/Cues.h"
#include "core/Format.h"
#include "core/HurtFlash.h"
#include "core/Names.h"
#include "core/Rumble.h"
#include "engine/input/Haptics.h"
#include "engine/media/Animator.h"
#include "engine/scene/World.h"
#include "engine/ui/Ui.h"

namespace emberstone {

namespace {
constexpr double kProtection = 2.0;   // s of game time after a counted hit
constexpr double kStarDelay = 1.0;    // s of game time before the star display changes
constexpr double kHideDelay = 0.5;    // s of real time from the losing hit to the ninja hidden
constexpr double kFreezeDelay = 2.0;  // s of real time from the losing hit to the freeze
constexpr const char* kDieState = "playerdie";
}  // namespace

void Damage::onCreate() {
  ember::GameObject* text = world().find(names::kLifeText);
  lifeText = text && text->label ? text : nullptr;
  if (!lifeText)
    world().log().once("Damage: no label named \"LifeText\" in the scene; the lives are not shown");
  lifeScoreCount = 3;
  showLives();
  canDamage = true;
  starappear();
}

void Damage::onStart() {
  world().setTimeScale(1);
}

void Damage::showLives() {
  if (ember::GameObject* text = lifeText.get(); text && text->label)
    text->label->text = "x " + decimal(lifeScoreCount);
}

void Damage::starappear() {
  switch (lifeScoreCount) {
    case 1:
      startSequence("Star1Appear", Star1Appear());
      break;
    case 2:
      startSequence("Star2Appear", Star2Appear());
      break;
    case 3:
      startSequence("Star3Appear", Star3Appear());
      break;
    default:
      break;  // no zero-star display: the stars keep what they last showed
  }
}

void Damage::DealDamage() {
  if (!canDamage) return;
  --lifeScoreCount;
  cues::play(world(), cues::kHit);
  world().haptics().pulse(kLifeLostRumble, kLifeLostRumbleMs);
  const ember::SequenceHandle flash = startSequence("Hurtcolor", hurtFlash(gameObject()));
  if (lifeScoreCount >= 0) {
    showLives();
    starappear();
    if (lifeScoreCount == 0) {
      // The flash stops on its first step: the ninja dies at 30 % opacity.
      stopSequence(flash);
      setActive(gameover, "gameover", true);
      setActive(buttonpause, "buttonpause", false);
      if (gameObject().animator)
        gameObject().animator->play(kDieState);
      else
        world().log().once("Damage: no animation controller on '" + gameObject().path() +
                           "' to play \"playerdie\"");
      cues::stop(world(), cues::kRun);
      // `player` is usually the ninja's own object: these two must outlive its hiding, or the
      // game over would never freeze the game.
      startSequence("GameOver", GameOver(), ember::SequenceLife::UntilDestroyed);
      startSequence("freezegame", freezegame(), ember::SequenceLife::UntilDestroyed);
    }
  }
  canDamage = false;
  startSequence("WaitForDamage", WaitForDamage());
}

void Damage::setActive(const ember::ObjectRef& ref, const char* field, bool on) {
  if (ember::GameObject* o = ref.get())
    o->setActive(on);
  else
    world().log().once(std::string("Damage: field '") + field + "' names no object on '" +
                       gameObject().path() + "'; skipped");
}

void Damage::setStars(bool first, bool second, bool third) {
  setActive(star1, "star1", first);
  setActive(star2, "star2", second);
  setActive(star3, "star3", third);
}

ember::Task Damage::WaitForDamage() {
  co_await ember::Seconds{kProtection};
  canDamage = true;
}

ember::Task Damage::GameOver() {
  co_await ember::RealSeconds{kHideDelay};
  // When `player` is this component's own object, hiding it ends this component's sequences:
  // this one still finishes its step, a pending freezegame does not.
  setActive(player, "player", false);
  setActive(UIDistanceCanvas, "UIDistanceCanvas", false);
}

ember::Task Damage::freezegame() {
  co_await ember::RealSeconds{kFreezeDelay};
  world().setTimeScale(0);
}

ember::Task Damage::Star1Appear() {
  co_await ember::Seconds{kStarDelay};
  setStars(true, false, false);
}

ember::Task Damage::Star2Appear() {
  co_await ember::Seconds{kStarDelay};
  setStars(true, true, false);
}

ember::Task Damage::Star3Appear() {
  co_await ember::Seconds{kStarDelay};
  setStars(true, true, true);
}

void Damage::describe(ember::TypeBuilder<Damage>& t) {
  t.field("player", &Damage::player)
      .field("gameover", &Damage::gameover)
      .field("buttonpause", &Damage::buttonpause)
      .field("UIDistanceCanvas", &Damage::UIDistanceCanvas)
      .field("star1", &Damage::star1)
      .field("star2", &Damage::star2)
      .field("star3", &Damage::star3)
      .field("lifeText", &Damage::lifeText)
      .field("lifeScoreCount", &Damage::lifeScoreCount)
      .field("canDamage", &Damage::canDamage)
      .op("DealDamage", &Damage::DealDamage)
      .op("starappear", &Damage::starappear)
      .needs(std::string(names::kLifeText))
      .needs(std::string(cues::kHit))
      .needs(std::string(cues::kRun));
}

}  // namespace emberstone

static const ember::Registrar<emberstone::Damage> kDamageType("Damage",
                                                              &emberstone::Damage::describe);
