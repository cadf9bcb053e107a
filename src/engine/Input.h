// Keyboard and pointer input. Back ends (SDL, the automation harness, the bot) feed raw events;
// the frame's input phase turns them into key states and pointer events on colliders and
// on-screen controls.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"

namespace ember {

enum class Key : uint8_t { Left, Right, Up, F, Escape, Count };
bool parseKey(std::string_view name, Key& out);  // "left" "right" "up" "f" "escape"

class Input : public WorldListener {
 public:
  explicit Input(World& world);
  ~Input() override;

  // --- keys, as the game reads them this frame
  bool held(Key k) const;
  bool wentDown(Key k) const;  // pressed in this frame
  bool wentUp(Key k) const;    // released in this frame

  // --- feeding (applied at the next input phase, in order)
  void keyEvent(Key k, bool down);
  // Pointer at a screen position in reference-resolution units ((0,0) centre, y up).
  void pointerDown(int pointer, Vec2 screen);
  void pointerMove(int pointer, Vec2 screen);
  void pointerUp(int pointer, Vec2 screen);
  // Presses straight on an object (automation): its control or collider, wherever it is.
  void pointerDownOn(int pointer, GameObject& target);
  void pointerUpOn(int pointer);

  // The input phase of the frame: key edges, then pointer events.
  void beginFrame();

  void objectDeactivated(GameObject&) override;
  void objectDestroyed(GameObject&) override;

  // Maps a screen position to world units (the camera); set by the level's camera.
  Vec2 cameraCenter{0, 0};
  float pixelsPerUnit = 72;  // reference-resolution units per world unit

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  World& world_;
};

}  // namespace ember
