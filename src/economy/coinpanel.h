// Shows the shared coin balance and keeps the store's "CoinsAmount" equal to it. Its start
// replaces the balance with the stored value.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class coinpanel : public ember::Component {
 public:
  ember::ObjectRef cointext;  // label showing the balance
  // The balance itself is shared by all coin panels: see CoinsAmount.h.

  void onStart() override;
  void onUpdate() override;

 private:
  void showBalance();
};

}  // namespace emberstone
