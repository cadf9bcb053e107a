// A world's level-select screen: one button per level record, made from a button template.
// A button shows the level's label, can be pressed only when the level is unlocked (by the
// scene's record or by a stored 1), shows up to three stars for the stored best result, and
// on a click plays "button sound" and loads prefix + label ("Level12", "Fire12"). A record that
// names a portrait is the boss stage's: its button shows the boss in place of its number, and,
// once the boss is beaten, the button's `Beaten` badge. A boss stage keeps no result of its own;
// it is beaten when the unlock flag of the number after it reads 1, which its result screen and
// final button write on a win (Level29 writes "Level30"). After the list is built every level
// button's lock state is written back to the store (0 for a locked one). `LevelManagerNew` is the
// earth screen ("Level"), `LevelManagerFire` the fire screen. The buttons stand in rows under
// `Spacer`, in list order (ButtonGrid.h).
//
// The records are scene data: each sits as a `Level` (or `Fire`) component on its own object,
// and the manager's list names those objects in order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

// One level button: references only, no behaviour.
class LevelButtonNew : public ember::Component {
 public:
  ember::ObjectRef LevelText;  // the label showing the level's number
  int unlocked = 0;            // 1 = unlocked
  ember::ObjectRef star1, star2, star3;
  ember::ObjectRef STAR2, STAR3;  // unused
  ember::ObjectRef Portrait;      // an image shown in place of the number when the record has one
  ember::ObjectRef Beaten;        // shown on a boss stage's button once its boss is beaten
  // The empty places the stars light up in, shown on a button that can be pressed (a locked
  // one shows its lock there; a boss stage keeps no stars).
  ember::ObjectRef Slots;
};

// What the two managers share; `prefix` is "Level" or "Fire".
class LevelListBase : public ember::Component {
 public:
  void onStart() override { FillList(); }
  void FillList();
  // Writes each active "LevelButton"'s lock state under prefix + its label's text.
  void SaveAll();
  void DeleteAll();
  // Loads the scene named `value`; a name the scene catalogue does not know is logged and
  // nothing loads.
  void LoadLevels(std::string value);

 protected:
  struct Row {
    std::string* text;
    int* unlocked;
    bool* interactable;
    const std::string* portrait;
  };
  virtual std::string_view prefix() const = 0;
  virtual const ember::ObjectRef& buttonTemplate() const = 0;
  virtual const ember::ObjectRef& spacer() const = 0;
  virtual std::vector<Row> rows() = 0;
  virtual const char* typeName() const = 0;
};

class LevelManagerNew : public LevelListBase {
 public:
  class Level : public ember::Component {
   public:
    std::string LevelText;  // the label; also the number in the level's keys and scene name
    int Unlocked = 0;
    bool IsInteractable = false;
    std::string portrait;  // a sprite shown in place of the number (the boss stage's boss)
  };

  ember::ObjectRef levelbutton;  // template carrying LevelButtonNew and a button
  ember::ObjectRef Spacer;       // the buttons' container
  std::vector<ember::Ref<Level>> LevelList;
  int Unlocked = 0;  // unused

 protected:
  std::string_view prefix() const override;
  const ember::ObjectRef& buttonTemplate() const override { return levelbutton; }
  const ember::ObjectRef& spacer() const override { return Spacer; }
  std::vector<Row> rows() override;
  const char* typeName() const override { return "LevelManagerNew"; }
};

class LevelManagerFire : public LevelListBase {
 public:
  class Fire : public ember::Component {
   public:
    std::string FireText;
    int Unlocked = 0;
    bool IsInteractable = false;
    std::string portrait;  // as Level::portrait
  };

  ember::ObjectRef Firebutton;
  ember::ObjectRef Spacer;
  std::vector<ember::Ref<Fire>> FireList;
  int Unlocked = 0;  // unused

 protected:
  std::string_view prefix() const override;
  const ember::ObjectRef& buttonTemplate() const override { return Firebutton; }
  const ember::ObjectRef& spacer() const override { return Spacer; }
  std::vector<Row> rows() override;
  const char* typeName() const override { return "LevelManagerFire"; }
};

}  // namespace emberstone
