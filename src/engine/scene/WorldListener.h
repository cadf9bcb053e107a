// Services that follow objects entering and leaving the active scene (physics, pointers); the
// engine tells every listener it was given (Engine::addListener).
#pragma once

namespace ember {

class GameObject;

class WorldListener {
 public:
  virtual ~WorldListener() = default;
  virtual void objectActivated(GameObject&) {}
  virtual void objectDeactivated(GameObject&) {}
  virtual void objectDestroyed(GameObject&) {}
};

}  // namespace ember
