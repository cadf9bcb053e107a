// Placeholder until the file-backed store lands: memory only.
#include "engine/Prefs.h"

#include <map>

namespace ember {

struct Prefs::Impl {
  std::string dir;
  std::map<std::string, Value, std::less<>> values;
};

Prefs::Prefs(std::string dir, Log*) : impl_(std::make_unique<Impl>()) { impl_->dir = std::move(dir); }
Prefs::~Prefs() = default;
int32_t Prefs::getInt(std::string_view k, int32_t d) const {
  auto it = impl_->values.find(k);
  if (it == impl_->values.end()) return d;
  auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : d;
}
float Prefs::getFloat(std::string_view k, float d) const {
  auto it = impl_->values.find(k);
  if (it == impl_->values.end()) return d;
  auto* v = std::get_if<float>(&it->second);
  return v ? *v : d;
}
std::string Prefs::getString(std::string_view k, std::string_view d) const {
  auto it = impl_->values.find(k);
  if (it == impl_->values.end()) return std::string(d);
  auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(d);
}
void Prefs::setInt(std::string_view k, int32_t v) { impl_->values[std::string(k)] = v; }
void Prefs::setFloat(std::string_view k, float v) { impl_->values[std::string(k)] = v; }
void Prefs::setString(std::string_view k, std::string_view v) {
  impl_->values[std::string(k)] = std::string(v);
}
bool Prefs::hasKey(std::string_view k) const { return impl_->values.count(k) != 0; }
void Prefs::deleteAll() { impl_->values.clear(); }
std::vector<std::pair<std::string, Prefs::Value>> Prefs::entries() const {
  return {impl_->values.begin(), impl_->values.end()};
}
void Prefs::save() {}
void Prefs::commit() {}
std::string Prefs::path() const { return {}; }
uint64_t Prefs::filesWritten() const { return 0; }

}  // namespace ember
