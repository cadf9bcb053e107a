/*
 * Passes button presses to the app's progress desk as requests, and turns the desk's later answers
 * into message text. A press only asks; onUpdate compares the desk's answer count with the last
 * one seen and, when it moved, reports on the request still pending. A good import leaves an offer
 * on the desk, which Replace accepts and Keep drops.
 */
#include "menus/ProgressPanel.h"

#include <variant>

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/ProgressTransfer.h"
#include "engine/ui/Ui.h"
#include "progress/StoreKeys.h"
#include "progress/Switch.h"

namespace emberstone {

namespace {

// What a good progress file holds, in a player's words: "12 levels unlocked, 340 G".
std::string summary(const ember::prefsfile::Entries& entries) {
  int levels = 0, coins = 0;
  for (const auto& [key, value] : entries) {
    // An entry of another type is skipped, so a coin amount that is not stored as an int32_t shows
    // as 0 G.
    const auto* i = std::get_if<int32_t>(&value);
    if (!i) continue;
    if (key == store::kCoinsAmount.text) coins = *i;
    // A level counts only if its key is one of these prefixes followed by nothing but digits and
    // its value is exactly 1; the bare prefix, or a longer name that merely begins with it, does
    // not count.
    for (std::string_view prefix : {store::kEarth, store::kFire})
      if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0 &&
          key.find_first_not_of("0123456789", prefix.size()) == std::string::npos && *i == 1)
        ++levels;
  }
  return std::to_string(levels) + (levels == 1 ? " level" : " levels") + " unlocked, " +
         std::to_string(coins) + " G";
}

}  // namespace

void ProgressPanel::say(const std::string& text) {
  if (ember::GameObject* o = message.get(); o && o->label && o->label->text != text)
    o->label->text = text;
}

void ProgressPanel::onStart() {
  seen_ = world().progress().answers();  // earlier outcomes are not this board's news
  setActive(world(), confirm, false, "ProgressPanel.confirm");
}

void ProgressPanel::Export() {
  // The flags exclude each other: only the button pressed last has its outcome reported, and an
  // answer to the earlier request passes without a message.
  exporting_ = true, importing_ = false;
  setActive(world(), confirm, false, "ProgressPanel.confirm");
  world().progress().dropOffer();
  world().progress().askExport();
  say("Saving your progress...");
}

void ProgressPanel::Import() {
  importing_ = true, exporting_ = false;
  setActive(world(), confirm, false, "ProgressPanel.confirm");
  // An old offer left on the desk would pass the test in onUpdate at the next answer and be shown
  // as the new file.
  world().progress().dropOffer();
  world().progress().askImport();
  say("Reading a progress file...");
}

void ProgressPanel::Replace() {
  ember::ProgressTransfer& desk = world().progress();
  // An offer with a problem stays on the desk after showOffer has described it, so its presence
  // alone is not enough to go on.
  if (!desk.offer() || !desk.offer()->problem.empty()) return;
  desk.accept();  // the store is replaced at the end of this frame, before the menu loads
  setActive(world(), confirm, false, "ProgressPanel.confirm");
  say("Progress imported");
  world().loadScene(menu);
}

void ProgressPanel::Keep() {
  world().progress().dropOffer();
  setActive(world(), confirm, false, "ProgressPanel.confirm");
  say("Nothing changed: your progress is as it was");
}

void ProgressPanel::showOffer() {
  const auto& offer = world().progress().offer();
  if (!offer) return;
  // Only the last part of the path is shown: "saves/my.txt" has its slash at 5 and gives "my.txt";
  // a name without a slash is shown whole.
  const size_t slash = offer->from.rfind('/');
  const std::string name = slash == std::string::npos ? offer->from : offer->from.substr(slash + 1);
  if (!offer->problem.empty()) {
    say("Not imported, nothing changed:\n" + name + ": " + offer->problem);
    return;
  }
  say("Replace your progress with " + name + "?\nIt has " + summary(offer->entries) + ".");
  setActive(world(), confirm, true, "ProgressPanel.confirm");
}

void ProgressPanel::onUpdate() {
  ember::ProgressTransfer& desk = world().progress();
  if (desk.answers() == seen_) return;
  // Taken as seen even if neither branch below fits; the pending flag then stays set and waits for
  // a later answer.
  seen_ = desk.answers();
  if (importing_ && desk.offer()) {
    importing_ = false;
    showOffer();
  } else if (exporting_ && desk.exported()) {
    exporting_ = false;
    const auto& e = *desk.exported();
    say(e.problem.empty() ? "Saved to " + e.to : "Not saved: " + e.problem);
  }
}

EMBER_COMPONENT(ProgressPanel, t) {
  t.field("message", &ProgressPanel::message)
      .field("confirm", &ProgressPanel::confirm)
      .field("menu", &ProgressPanel::menu)
      .op("Export", &ProgressPanel::Export)
      .op("Import", &ProgressPanel::Import)
      .op("Replace", &ProgressPanel::Replace)
      .op("Keep", &ProgressPanel::Keep);
}

}  // namespace emberstone
