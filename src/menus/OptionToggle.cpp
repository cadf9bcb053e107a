/*
 * Shows a stored flag as a label and an optional mark, and flips it on request; nothing is cached,
 * so each call reads the store anew.
 */
#include "menus/OptionToggle.h"

#include "engine/input/PlayerOptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Ui.h"

namespace emberstone {

bool OptionToggle::on() const {
  return ember::options::flag(world().prefs(), key);
}

void OptionToggle::Toggle() {
  if (key.empty()) return world().log().once("OptionToggle.key is empty; toggle skipped");
  // Writes the opposite of what on() reports, so a stored 5 counts as on and becomes 0.
  world().prefs().setInt(key, on() ? 0 : 1);
}

void OptionToggle::onUpdate() {
  const bool now = on();
  if (ember::GameObject* t = text.get(); t && t->label) {
    const char* s = now ? "On" : "Off";
    if (t->label->text != s) t->label->text = s;
  }
  // Switched only on a difference, not on every frame.
  if (ember::GameObject* m = mark.get(); m && m->activeSelf() != now) m->setActive(now);
}

EMBER_COMPONENT(OptionToggle, t) {
  t.field("key", &OptionToggle::key)
      .field("text", &OptionToggle::text)
      .field("mark", &OptionToggle::mark)
      .op("Toggle", &OptionToggle::Toggle);
}

}  // namespace emberstone
