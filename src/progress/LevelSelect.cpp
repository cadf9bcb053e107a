/*
 * Builds a world's level buttons from its records and the saved progress. The shared FillList asks
 * the subclass for rows, which point into the records, and makes one button per usable row: text,
 * lock state, click listeners, stars and boss badge. When all rows are done it arranges the
 * buttons and calls SaveAll, which writes their lock states back. Reading the store before writing
 * it is what keeps earlier unlocks. The subclasses supply only the prefix, template, container and
 * records.
 */
#include "progress/LevelSelect.h"

#include <charconv>
#include <limits>

#include "core/Cues.h"
#include "core/Tags.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Ui.h"
#include "progress/ButtonGrid.h"
#include "progress/StoreKeys.h"

namespace emberstone {

namespace {

// Null when the reference is unset or its object has no label, so callers need a single test.
ember::Label* labelOf(const ember::ObjectRef& r) {
  ember::GameObject* o = r.get();
  return o ? o->label.get() : nullptr;
}

void show(const ember::ObjectRef& r) {
  if (ember::GameObject* o = r.get()) o->setActive(true);
}

// The button shows `sprite` in place of its number; the number's label stays (hidden): the
// click still reads the scene name from it.
void showPortrait(ember::World& w, const LevelButtonNew& button, const std::string& sprite,
                  const std::string& who) {
  // On this early return the row still counts as a boss in FillList: its number shows, but its
  // Slots are not switched on.
  ember::GameObject* p = button.Portrait.get();
  if (!p || !p->image) {
    w.log().once(who +
                 ": a record names a portrait but the button template's Portrait is no "
                 "image; the number shows");
    return;
  }
  p->image->sprite = sprite;
  p->setActive(true);
  if (ember::GameObject* l = button.LevelText.get()) l->setActive(false);
}

// A boss stage is beaten once the number after it is unlocked: its win writes that flag and
// nothing else marks it. A label that is no plain decimal number ("029", "x") has no number
// after it, as the completion components recognise none.
bool bossBeaten(const ember::Prefs& prefs, std::string_view prefix, const std::string& label) {
  int n = 0;
  const char* end = label.data() + label.size();
  // The whole label must be consumed: \"29\" gives 29 and looks up the flag for 30, while \"29x\"
  // stops at the x and is refused.
  const auto [at, err] = std::from_chars(label.data(), end, n);
  // An empty label already fails on err, before its first character is looked at. The largest int
  // is refused because n + 1 would overflow.
  if (err != std::errc() || at != end || n < 1 || label[0] == '0' ||
      n == std::numeric_limits<int>::max())
    return false;
  return store::read(prefs, store::unlockKey(prefix, n + 1)) == 1;
}

void showBeaten(ember::World& w, const LevelButtonNew& button, const std::string& who) {
  if (ember::GameObject* b = button.Beaten.get()) return b->setActive(true);
  w.log().once(who +
               ": the button template has no Beaten badge; a beaten boss shows its portrait only");
}

}  // namespace

void LevelListBase::FillList() {
  ember::World& w = world();
  ember::Prefs& prefs = w.prefs();
  const std::string who = typeName();
  const ember::GameObject* tmpl = buttonTemplate().get();
  if (!tmpl) {
    w.log().once(who + ": no level button template is set; the list stays empty");
    return;
  }
  // The row's pointers lead into the records themselves, so an unlock found below changes the
  // record as well as the button.
  for (const Row& row : rows()) {
    if (!row.text) {
      w.log().once(who + ": a level record is missing from the list; skipped");
      continue;
    }
    ember::GameObject& copy = w.instantiate(*tmpl);
    auto* button = copy.get<LevelButtonNew>();
    ember::Label* label = button ? labelOf(button->LevelText) : nullptr;
    if (!button || !label || !copy.button) {
      w.log().once(who +
                   ": the level button template needs LevelButtonNew, a LevelText label "
                   "and a button; skipped");
      // The copy is already in the world by now, so it has to be removed or an unfinished button
      // would remain.
      w.destroy(copy);
      continue;
    }
    label->text = *row.text;
    const std::string levelLabel = label->text;
    const bool boss = row.portrait && !row.portrait->empty();
    if (boss) showPortrait(w, *button, *row.portrait, who);

    // The store can only add an unlock. A record that scene data marks as unlocked stays so
    // without a stored flag, and SaveAll then stores it.
    if (store::read(prefs, store::unlockKey(prefix(), levelLabel)) == 1) {
      *row.unlocked = 1;
      *row.interactable = true;
    }
    button->unlocked = *row.unlocked;
    copy.button->pressable = *row.interactable;
    // The star slots are for playable ordinary levels; a locked level or a boss does not get them.
    if (*row.interactable && !boss) show(button->Slots);

    // The scene name comes from the label as it reads at the time of the click; it only ever
    // resolves through the scene catalogue.
    copy.button->listeners.push_back([&w] { cues::play(w, cues::kButton); });
    // Label reference and prefix are captured by value, so the listener does not depend on this
    // loop's variables. If the label is gone at the click, no scene is loaded.
    copy.button->listeners.push_back([&w, labelRef = button->LevelText, p = std::string(prefix())] {
      if (ember::Label* l = labelOf(labelRef)) w.loadScene(p + l->text);
    });

    // The tests build on each other: a result of 2 passes the first two and shows star1 and star2,
    // 3 or more shows all three, 0 shows none.
    const int result = store::read(prefs, store::resultKey(prefix(), levelLabel));
    if (result > 0) {
      show(button->star1);
      prefs.save();
    }
    if (result > 1) {
      show(button->star1);
      show(button->star2);
      prefs.save();
    }
    if (result > 2) {
      show(button->star1);
      show(button->star2);
      show(button->star3);
      prefs.save();
    }
    if (boss && bossBeaten(prefs, prefix(), levelLabel)) showBeaten(w, *button, who);
    if (ember::GameObject* box = spacer().get())
      copy.setParent(box, /*keepWorldPosition=*/true);
    else
      w.log().once(who + ".Spacer is not set; the buttons stay at the top of the scene");
  }
  // The container lays its buttons out in rows (they all come from one template position).
  if (ember::GameObject* box = spacer().get()) arrangeInGrid(*box);
  SaveAll();
}

// Finds buttons by tag across the world, not by this list's rows, and stores each under this
// list's prefix. Locked buttons are written too, with the value they hold, so FillList must have
// copied stored unlocks into the buttons first.
void LevelListBase::SaveAll() {
  ember::World& w = world();
  for (ember::GameObject* o : w.findAllWithTag(tags::kLevelButton)) {
    auto* button = o->get<LevelButtonNew>();
    ember::Label* label = button ? labelOf(button->LevelText) : nullptr;
    if (!label) {
      w.log().once(std::string(typeName()) + ": '" + o->path() +
                   "' is tagged LevelButton but has no LevelButtonNew with a label; skipped");
      continue;
    }
    store::write(w.prefs(), store::unlockKey(prefix(), label->text), button->unlocked);
  }
}

void LevelListBase::DeleteAll() {
  store::deleteAll(world().prefs());
}

// Takes a complete scene name: unlike the buttons' click listener, it puts no prefix in front.
void LevelListBase::LoadLevels(std::string value) {
  world().loadScene(value);
}

std::string_view LevelManagerNew::prefix() const {
  return store::kEarth;
}

// A missing record becomes a row of nulls instead of being dropped, so FillList can report it. The
// four pointers are set together or null together, which is why testing text alone is enough
// there.
std::vector<LevelListBase::Row> LevelManagerNew::rows() {
  std::vector<Row> out;
  for (auto& r : LevelList)
    if (Level* rec = r.get())
      out.push_back({&rec->LevelText, &rec->Unlocked, &rec->IsInteractable, &rec->portrait});
    else
      out.push_back({nullptr, nullptr, nullptr, nullptr});
  return out;
}

std::string_view LevelManagerFire::prefix() const {
  return store::kFire;
}

std::vector<LevelListBase::Row> LevelManagerFire::rows() {
  std::vector<Row> out;
  for (auto& r : FireList)
    if (Fire* rec = r.get())
      out.push_back({&rec->FireText, &rec->Unlocked, &rec->IsInteractable, &rec->portrait});
    else
      out.push_back({nullptr, nullptr, nullptr, nullptr});
  return out;
}

}  // namespace emberstone

using emberstone::LevelButtonNew;
using emberstone::LevelManagerFire;
using emberstone::LevelManagerNew;

EMBER_COMPONENT(LevelButtonNew, t) {
  t.field("LevelText", &LevelButtonNew::LevelText)
      .field("unlocked", &LevelButtonNew::unlocked)
      .field("star1", &LevelButtonNew::star1)
      .field("star2", &LevelButtonNew::star2)
      .field("star3", &LevelButtonNew::star3)
      .field("STAR2", &LevelButtonNew::STAR2)
      .field("STAR3", &LevelButtonNew::STAR3)
      .field("Portrait", &LevelButtonNew::Portrait)
      .field("Beaten", &LevelButtonNew::Beaten)
      .field("Slots", &LevelButtonNew::Slots);
}

namespace {

using LevelRecord = LevelManagerNew::Level;
using FireRecord = LevelManagerFire::Fire;

// The name \"Level\" must match the one given with the LevelList field below; \"Fire\" and
// FireList pair up the same way.
const ember::Registrar<LevelRecord> levelRecord("Level", [](auto& t) {
  t.field("LevelText", &LevelRecord::LevelText)
      .field("Unlocked", &LevelRecord::Unlocked)
      .field("IsInteractable", &LevelRecord::IsInteractable)
      .field("portrait", &LevelRecord::portrait);
});

const ember::Registrar<FireRecord> fireRecord("Fire", [](auto& t) {
  t.field("FireText", &FireRecord::FireText)
      .field("Unlocked", &FireRecord::Unlocked)
      .field("IsInteractable", &FireRecord::IsInteractable)
      .field("portrait", &FireRecord::portrait);
});

template <class T>
void describeOps(ember::TypeBuilder<T>& t) {
  // Both managers offer the same operations, so they are listed once. The cast selects the
  // LoadLevels that takes a string and makes it a member pointer of T.
  t.op("FillList", &T::FillList)
      .op("SaveAll", &T::SaveAll)
      .op("DeleteAll", &T::DeleteAll)
      .op("LoadLevels", static_cast<void (T::*)(std::string)>(&T::LoadLevels))
      .needs("button sound");
}

}  // namespace

EMBER_COMPONENT(LevelManagerNew, t) {
  t.field("levelbutton", &LevelManagerNew::levelbutton)
      .field("Spacer", &LevelManagerNew::Spacer)
      .field("LevelList", &LevelManagerNew::LevelList, "Level")
      .field("Unlocked", &LevelManagerNew::Unlocked);
  describeOps(t);
}

EMBER_COMPONENT(LevelManagerFire, t) {
  t.field("Firebutton", &LevelManagerFire::Firebutton)
      .field("Spacer", &LevelManagerFire::Spacer)
      .field("FireList", &LevelManagerFire::FireList, "Fire")
      .field("Unlocked", &LevelManagerFire::Unlocked);
  describeOps(t);
}
