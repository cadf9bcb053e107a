// Every call of the game's view is answered by the engine behind it.
#include "engine/scene/World.h"

#include "engine/scene/Engine.h"

namespace ember {

// The unchecked downcast is valid only because Engine is the sole kind of World: the constructor
// is private and Engine is the friend that can reach it. Any other World here would be undefined
// behaviour.
Engine& World::self() {
  return static_cast<Engine&>(*this);
}
const Engine& World::self() const {
  return static_cast<const Engine&>(*this);
}

// Engine must declare its own member for each call forwarded like this. Otherwise name lookup on
// self() finds the World member again and the call recurses without end.
Time& World::time() {
  return self().time();
}
const Time& World::time() const {
  return self().time();
}
float World::timeScale() const {
  return self().timeScale();
}
void World::setTimeScale(float s) {
  self().setTimeScale(s);
}
WallClock& World::wallClock() {
  return self().wallClock();
}

GameObject* World::get(ObjectId id) const {
  return self().get(id);
}
GameObject* World::find(std::string_view nameOrPath) const {
  return self().find(nameOrPath);
}
std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  return self().findAllWithTag(tag);
}
// This is a reference, not a copy as from findAllWithTag, so a loop that may change the scene
// should copy the list first.
const std::vector<GameObject*>& World::sceneOrder() const {
  return self().sceneOrder();
}
GameObject& World::instantiate(const GameObject& original, Vec3 position, float rotationDeg) {
  return self().instantiate(original, position, rotationDeg);
}
GameObject& World::instantiate(const GameObject& original) {
  return self().instantiate(original);
}
void World::destroy(GameObject& obj, double delay) {
  self().destroy(obj, delay);
}

Random& World::random() {
  return self().random();
}
Log& World::log() {
  return self().log();
}
Physics& World::physics() {
  return self().physics();
}
Audio& World::audio() {
  return self().audio();
}
Input& World::input() {
  return self().input();
}
Ui& World::ui() {
  return self().ui();
}
Prefs& World::prefs() {
  return self().prefs();
}

bool World::loadScene(std::string_view name) {
  return self().loadScene(name);
}
bool World::loadScene(int buildIndex) {
  return self().loadScene(buildIndex);
}
const std::string& World::sceneName() const {
  return self().sceneName();
}
int World::sceneIndex() const {
  return self().sceneIndex();
}
void World::quit() {
  self().quit();
}

// The first request for a type inserts an empty pointer, which the caller must fill; later
// requests reach the same slot. Adding other types leaves the reference valid, even when the map
// rehashes.
std::shared_ptr<void>& World::runStateSlot(std::type_index type) {
  return self().runState_[type];
}

}  // namespace ember
