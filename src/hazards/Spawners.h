// The hazard spawners, fired by animation events of their scene objects. The placing ones drop
// a copy of their hazard where they stand; the pushing ones make it at a spawn point and give
// its body a random push to the left.
#pragma once

#include <string_view>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

class Spawner : public ember::Component {
 protected:
  // A copy of `tmpl` at `pos` turned by `rotDeg`; null (logged once) when the template is empty.
  ember::GameObject* make(const ember::ObjectRef& tmpl, const char* field, ember::Vec3 pos,
                          float rotDeg);
  // Copy at the spawner's own place; `upright` drops its rotation. Then the cue, if any.
  void place(const ember::ObjectRef& tmpl, const char* field, bool upright, std::string_view cue);
  // Copy at `point`, upright, pushed by (x from xMin..xMax, y from yMin..yMax) in continuous
  // mode; a zero-width y range is not drawn. Then the cue, if any.
  void push(const ember::ObjectRef& tmpl, const char* field, const ember::ObjectRef& point,
            const char* pointField, float xMin, float xMax, float yMin, float yMax,
            std::string_view cue);
};

class copyarrow : public Spawner {
 public:
  ember::ObjectRef arrow;
  void copy();
};
class copyblock : public Spawner {
 public:
  ember::ObjectRef block;
  void copy();
};
class copyfire : public Spawner {
 public:
  ember::ObjectRef fire;
  void copy();
};
class copyfireball : public Spawner {
 public:
  ember::ObjectRef fireball;
  void copy();  // the copy starts upright whatever the spawner's rotation
};
class copykunai : public Spawner {
 public:
  ember::ObjectRef Kunai;
  void copy();
};
class copyshuriken : public Spawner {
 public:
  ember::ObjectRef Shuriken;
  void copy();
};

// Meteors: pushed left by 30..550 and down by 10..50.
class copymetoer : public Spawner {
 public:
  ember::ObjectRef meteor;
  ember::ObjectRef meteorpoint;
  void Attack();
};
// Stones: pushed left by 300..2000, level.
class copystone : public Spawner {
 public:
  ember::ObjectRef firestone;
  ember::ObjectRef stonepoint;
  void Attack();
};
// Fireballs: pushed left by 100..700, level; no sound.
class fireballattack : public Spawner {
 public:
  ember::ObjectRef fireball;
  ember::ObjectRef fireballpoint;
  void attack();
};

}  // namespace emberstone
