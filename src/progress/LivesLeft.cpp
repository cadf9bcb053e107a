#include "progress/LivesLeft.h"

#include "engine/TypeRegistry.h"

namespace emberstone {

namespace {
constexpr const char* kDamage = "Damage";
constexpr const char* kLives = "lifeScoreCount";
}  // namespace

std::optional<int> livesOn(const ember::GameObject& obj) {
  const ember::Component* c = obj.getByTypeName(kDamage);
  if (!c) return std::nullopt;
  const ember::FieldInfo* f = c->type().field(kLives);
  if (!f || !f->dump) return std::nullopt;
  const ember::Json v = f->dump(*c);
  if (!v.is_number_integer()) return std::nullopt;
  return v.get<int>();
}

std::optional<int> livesOnOrBelow(const ember::GameObject& obj) {
  if (auto n = livesOn(obj)) return n;
  for (const ember::GameObject* ch : obj.children())
    if (ch->activeSelf())
      if (auto n = livesOnOrBelow(*ch)) return n;
  return std::nullopt;
}

}  // namespace emberstone
