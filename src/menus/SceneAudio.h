// One audio component per scene kind applies the stored volumes to that scene's sound sources
// once, before its first frame: music sources get "BgmVolume", effect sources "SfxVolume". The
// level and boss-stage ones do so only when the time scale is exactly 1 (a level that starts
// frozen keeps the volumes of its scene data). A change made later reaches a scene's sources
// only when the scene loads again. Scene data keeps the sources it sets out of the mixer groups,
// so that the setting is heard once (VolumeSettings.h).
//
// Every field is an object with an audio source; the field order is the order of the tables in
// SceneAudio.cpp, which also say each source's volume.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

// Earth-world levels (only at time scale 1).
class audioearthlevel : public ember::Component {
 public:
  ember::ObjectRef jump, ready, arrow, shuriken, kunai, enterportal, button, worldtheme,
      nextstagevictory, run, hit, run2, hit2, attack, portal, gameover, nextstage, coin, explosion;
  void onStart() override;
};

// Fire-world levels (only at time scale 1).
class audiofirelevel : public ember::Component {
 public:
  ember::ObjectRef jump, ready, fire, fireball, firestone, meteor, enterportal, button, worldtheme,
      nextstagevictory, run, hit, run2, hit2, attack, portal, gameover, nextstage, coin, explosion;
  void onStart() override;
};

// Stone-boss stage (only at time scale 1).
class audioearthboss : public ember::Component {
 public:
  ember::ObjectRef attacksound, bossstonehurt, rocktrow, warning;
  void onStart() override;
};

// Wizard-boss stage (only at time scale 1).
class Audiofireboss : public ember::Component {
 public:
  ember::ObjectRef attack, attack1, attack2, attack3, bosshurt, warning;
  void onStart() override;
};

// An earth-world menu scene (whatever the time scale).
class audioportalearth : public ember::Component {
 public:
  ember::ObjectRef buttonsound, backsound, naturetheme;
  void onStart() override;
};

// World selection (whatever the time scale).
class audioworld : public ember::Component {
 public:
  ember::ObjectRef run, backsound, portalenter, worldtheme, coin;
  void onStart() override;
};

}  // namespace emberstone
