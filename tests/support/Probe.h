// A test component that records what the engine calls on it, in order.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace testing_support {

// Every call of every probe, as "name:event", in call order.
std::vector<std::string>& probeCalls();

class Probe : public ember::Component {
 public:
  int count = 0;
  float speed = 1.5f;
  bool flag = false;
  std::string label = "probe";
  ember::ObjectRef target;
  std::vector<ember::ObjectRef> targets;
  ember::Ref<Probe> peer;

  void onCreate() override { note("create"); }
  void onStart() override { note("start"); }
  void onUpdate() override { note("update"); }
  void onTriggerEnter(ember::GameObject& o) override { note("trigger:" + o.name()); }
  void onCollisionEnter(ember::GameObject& o) override { note("collision:" + o.name()); }
  void onPointerDown(const ember::PointerEvent&) override { note("down"); }

  void bump() { ++count; }
  void add(int n) { count += n; }
  void setSpeed(float s) { speed = s; }
  void say(std::string s) { label = std::move(s); }

 private:
  void note(const std::string& e) { probeCalls().push_back(gameObject().name() + ":" + e); }
};

}  // namespace testing_support
