/*
 * Tries the numbers up to the limit without stopping early; their decimal texts all differ, so at
 * most one matches. Unlocking only sets a flag and never clears one.
 */
#include "progress/LevelNumber.h"

#include <string>

#include "engine/store/Prefs.h"
#include "progress/StoreKeys.h"

namespace emberstone {

int recogniseLevel(std::string_view sceneName, std::string_view prefix, int amount) {
  int found = 0;
  for (int i = 1; i <= amount; ++i)
    if (sceneName == std::string(prefix) + std::to_string(i)) found = i;
  return found;
}

void unlockNextLevel(ember::World& w, std::string_view prefix, int current, int amount) {
  const int next = current + 1;
  if (next <= amount) store::write(w.prefs(), store::unlockKey(prefix, next), 1);
}

}  // namespace emberstone
