// The intro of a boss stage: "warning sound" at once, then after 3.5 s the "get ready" panel
// and the warning text are hidden, the boss's driver and health components are switched on,
// and the ninja's weapon components (GetWeapon, then GetWeapon1 on the object "GetWeapon").
// `warning` opens the stone boss ("StoneBoss"), `warningfire` the wizard ("BossWizard").
#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

class BossIntro : public ember::Component {
 public:
  ember::ObjectRef Getready;     // hidden when the warning ends
  ember::ObjectRef warningtext;  // hidden when the warning ends

  void onStart() override;

  template <class T>
  static void describe(ember::TypeBuilder<T>& t) {
    t.field("Getready", static_cast<ember::ObjectRef T::*>(&BossIntro::Getready))
        .field("warningtext", static_cast<ember::ObjectRef T::*>(&BossIntro::warningtext))
        .needs("warning sound")
        .needs(std::string(T::kBossName))
        .needs("GetWeapon");
  }

 protected:
  virtual void enableBoss() = 0;

 private:
  ember::Task Warning();
};

class warning : public BossIntro {
 public:
  static constexpr std::string_view kBossName = "StoneBoss";

 protected:
  void enableBoss() override;
};

class warningfire : public BossIntro {
 public:
  static constexpr std::string_view kBossName = "BossWizard";

 protected:
  void enableBoss() override;
};

}  // namespace emberstone
