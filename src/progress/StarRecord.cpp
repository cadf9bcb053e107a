/*
 * Keeps a level's best result by copying the lives each frame and comparing them with the stored
 * record when the exit is touched. The base class does the work; the templates at the end register
 * one component type per world and level.
 */
#include "progress/StarRecord.h"

#include <utility>

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "progress/LivesLeft.h"

namespace emberstone {

void StarRecordBase::onStart() {
  highscore = store::read(world().prefs(), store::resultKey(worldPrefix(), levelNumber()));
}

void StarRecordBase::onUpdate() {
  // Cleared first, so a counter that has gone since the last frame cannot leave an old count
  // valid.
  livesCopied_ = false;
  if (auto lives = livesOn(gameObject())) {
    lifescore = *lives;
    livesCopied_ = true;
  } else {
    // No lives to copy: nothing this level does can be a result, whatever is stored.
    lifescore = 0;
    world().log().once(type().name + ": no Damage component on '" + gameObject().path() +
                       "'; no result is recorded");
  }
}

void StarRecordBase::onTriggerEnter(ember::GameObject& other) {
  if (other.name() == exitName()) calculate();
}

void StarRecordBase::calculate() {
  // Strictly greater: with a record of 2, arriving with 3 lives stores 3, while 2 or 1 writes
  // nothing. Before the first update the flag is false, so nothing is stored either.
  if (livesCopied_ && lifescore > highscore) {
    highscore = lifescore;
    store::write(world().prefs(), store::resultKey(worldPrefix(), levelNumber()), lifescore);
    world().prefs().save();
  }
}

void StarRecordBase::DeleteAll() {
  store::deleteAll(world().prefs());
}

namespace {

template <StarWorld W, int N>
void registerOne() {
  using T = StarRecord<W, N>;
  const std::string number = std::to_string(N);
  const std::string name = (W == StarWorld::Earth ? "StarL" : "Fire") + number;
  // `highscore` and `lifescore` belong to the base, so their member pointers are cast to the
  // concrete type T.
  ember::TypeRegistry::global()
      .add<T>(name)
      .field("highscore" + number, static_cast<int T::*>(&T::highscore))
      .field("lifescore", static_cast<int T::*>(&T::lifescore))
      .op("calculate", &T::calculate)
      .op("DeleteAll", &T::DeleteAll);
}

template <int... I>
void registerAll(std::integer_sequence<int, I...>) {
  (registerOne<StarWorld::Earth, I + 1>(), ...);
  (registerOne<StarWorld::Fire, I + 1>(), ...);
}

// Initialising this constant does the registering; the comma expression then yields true.
[[maybe_unused]] const bool registered =
    (registerAll(std::make_integer_sequence<int, kLevelCount>{}), true);

}  // namespace

}  // namespace emberstone
