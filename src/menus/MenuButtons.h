// The buttons of the non-level scenes: the main menu's start, shop, options and exit, the
// options board's close button, the world-selection and world buttons, and the back button.
// Each is a press-animated button on an object with a collider; the engine reports hover
// (every frame over it), leave, press and release on that collider.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "menus/PressAnimatedButton.h"

namespace emberstone {

// Main menu: start. Release loads "SelectWorld" 0.2 s later.
class buttonmenustart : public PressAnimatedButton {
 public:
  ember::ObjectRef Button_startclick;  // highlight shown while touched

  void onPointerHover(const ember::PointerEvent&) override;
  void onPointerLeave(const ember::PointerEvent&) override;
  void onPointerDown(const ember::PointerEvent&) override;
  void onPointerUp(const ember::PointerEvent&) override;
};

// Main menu: shop. Release loads "Shop" 0.2 s later.
class buttonshop : public PressAnimatedButton {
 public:
  ember::ObjectRef Button_startclick;

  void onPointerHover(const ember::PointerEvent&) override;
  void onPointerLeave(const ember::PointerEvent&) override;
  void onPointerDown(const ember::PointerEvent&) override;
  void onPointerUp(const ember::PointerEvent&) override;
};

// Main menu: options. Press shows the board; release hides the four main menu buttons.
class buttonoption : public PressAnimatedButton {
 public:
  ember::ObjectRef Button_optionclick;
  ember::ObjectRef OptionBoard;
  ember::ObjectRef buttonstart, buttonstore, buttonoption, buttonexit;

  void onPointerHover(const ember::PointerEvent&) override;
  void onPointerLeave(const ember::PointerEvent&) override;
  void onPointerDown(const ember::PointerEvent&) override;
  void onPointerUp(const ember::PointerEvent&) override;
};

// Options board: close. Release hides the board and brings the main menu buttons back.
class buttonx : public PressAnimatedButton {
 public:
  ember::ObjectRef OptionBoard;
  ember::ObjectRef buttonstart, buttonstore, buttonoption, buttonexit;

  void onPointerDown(const ember::PointerEvent&) override;
  void onPointerUp(const ember::PointerEvent&) override;
};

// Main menu: exit. Release quits 1 s of scaled time later (the time scale is left alone).
class buttonexit : public PressAnimatedButton {
 public:
  ember::ObjectRef Button_exitclick;

  void onPointerHover(const ember::PointerEvent&) override;
  void onPointerLeave(const ember::PointerEvent&) override;
  void onPointerDown(const ember::PointerEvent&) override;
  void onPointerUp(const ember::PointerEvent&) override;

 private:
  ember::Task Exit();
};

// World selection: a world's portal. Hover takes the absolute scale (18, 17, 0); press enlarges;
// release loads `world` 1 s later.
class buttonselectworld : public PressAnimatedButton {
 public:
  ember::ObjectRef Button_levelclick;
  std::string world;  // scene to load

  void onPointerHover(const ember::PointerEvent&) override;
  void onPointerLeave(const ember::PointerEvent&) override;
  void onPointerDown(const ember::PointerEvent&) override;
  void onPointerUp(const ember::PointerEvent&) override;

  static constexpr float kHoverX = 18, kHoverY = 17;
};

// A world button (no hover look): release loads `world` 0.5 s later.
class buttonworld : public PressAnimatedButton {
 public:
  ember::ObjectRef Button_levelclick;
  std::string world;

  void onPointerDown(const ember::PointerEvent&) override;
  void onPointerUp(const ember::PointerEvent&) override;
};

// Back: hover takes the absolute scale (1, 1, 0); press enlarges; release loads `menu` 0.3 s
// later.
class buttonback : public PressAnimatedButton {
 public:
  std::string menu;  // scene to load

  void onPointerHover(const ember::PointerEvent&) override;
  void onPointerLeave(const ember::PointerEvent&) override;
  void onPointerDown(const ember::PointerEvent&) override;
  void onPointerUp(const ember::PointerEvent&) override;
};

}  // namespace emberstone
