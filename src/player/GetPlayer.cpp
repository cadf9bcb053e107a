/*
 * Reads the stored character number once at start and switches scene objects on or off to match.
 * The entries of `Player` are matched by index; after them come four pairs in which exactly one
 * side is turned on.
 */
#include "player/GetPlayer.h"

#include <string>

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "progress/StoreKeys.h"
#include "progress/Switch.h"

namespace emberstone {

void GetPlayer::onStart() {
  ember::World& w = world();
  // The field's initial 0 is passed as the default, which stands for the first ninja.
  currentPlayer = w.prefs().getInt(store::kCurrentPlayer.text, currentPlayer);
  w.log().line("player" + std::to_string(currentPlayer));
  // Each entry is set, not just the chosen one: with 1 stored and two entries, entry 0 goes off
  // and entry 1 on. A number outside the list matches no index, so every entry goes off.
  for (size_t i = 0; i < Player.size(); ++i)
    setActive(w, Player[i], static_cast<int>(i) == currentPlayer, "GetPlayer.Player");
  // Any other stored value leaves the companions as the scene has them.
  if (currentPlayer != 0 && currentPlayer != 1) return;
  const bool first = currentPlayer == 0;
  setActive(w, Buttoncontroller, first, "GetPlayer.Buttoncontroller");
  setActive(w, Buttoncontroller2, !first, "GetPlayer.Buttoncontroller2");
  setActive(w, gameoverninja, first, "GetPlayer.gameoverninja");
  setActive(w, gameoverninjamei, !first, "GetPlayer.gameoverninjamei");
  setActive(w, nextstageninja, first, "GetPlayer.nextstageninja");
  setActive(w, nextstageninjamei, !first, "GetPlayer.nextstageninjamei");
  setActive(w, iconrun, first, "GetPlayer.iconrun");
  setActive(w, iconrunmei, !first, "GetPlayer.iconrunmei");
}

}  // namespace emberstone

using emberstone::GetPlayer;

EMBER_COMPONENT(GetPlayer, t) {
  t.field("Player", &GetPlayer::Player)
      .field("Buttoncontroller", &GetPlayer::Buttoncontroller)
      .field("Buttoncontroller2", &GetPlayer::Buttoncontroller2)
      .field("gameoverninja", &GetPlayer::gameoverninja)
      .field("gameoverninjamei", &GetPlayer::gameoverninjamei)
      .field("nextstageninja", &GetPlayer::nextstageninja)
      .field("nextstageninjamei", &GetPlayer::nextstageninjamei)
      .field("iconrun", &GetPlayer::iconrun)
      .field("iconrunmei", &GetPlayer::iconrunmei);
}
