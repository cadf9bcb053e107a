/*
 * Keeps the coin balance in the world's run state and writes it to the preferences on every
 * change; loading copies the stored value back.
 */
#include "economy/CoinsAmount.h"

#include <limits>
#include <string>

#include "core/Format.h"
#include "engine/store/Prefs.h"
#include "progress/StoreKeys.h"

namespace emberstone {

int32_t coins(ember::World& w) {
  return w.runState<CoinsAmount>().value();
}

void changeCoins(ember::World& w, int32_t delta) {
  auto& balance = w.runState<CoinsAmount>();
  // Added in 64 bits so the sum cannot overflow before the clamp: 2147483647 + 1 stays 2147483647.
  const int64_t sum = int64_t{balance.value_} + delta;
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  balance.value_ = static_cast<int32_t>(sum < lo ? lo : (sum > hi ? hi : sum));
  store::write(w.prefs(), store::kCoinsAmount, balance.value_);
}

// Replaces the running balance without writing.
void loadCoins(ember::World& w) {
  w.runState<CoinsAmount>().value_ = store::read(w.prefs(), store::kCoinsAmount);
}

std::string coinLabel(int32_t balance) {
  return decimal(balance) + " G";
}

}  // namespace emberstone
