/*
 * Overlays an object's JSON on its template's, changing the base in place. mergeObject walks the
 * override's keys and hands the lists to mergeComponents and mergeChildren; mergeChildren calls
 * back into mergeObject, so the merge goes as deep as the matched children do. Where the two sides
 * differ in kind, the override's value replaces the base's whole.
 */
#include "engine/content/SceneMerge.h"

#include <deque>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>

#include "engine/scene/Parts.h"

namespace ember {

namespace {

using Json = nlohmann::json;

// The text under `key` of an object, or null.
const std::string* textAt(const Json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

void mergeComponents(Json& base, const Json& over) {
  if (!base.is_array() || !over.is_array()) {
    base = over;
    return;
  }
  // The template's components not matched yet, by type, in order.
  std::unordered_map<std::string, std::deque<size_t>> unmatched;
  // Holds indexes rather than references, because the push_back below can move the elements.
  for (size_t i = 0; i < base.size(); ++i)
    if (const std::string* t = textAt(base[i], "type")) unmatched[*t].push_back(i);
  for (const Json& o : over) {
    const std::string* t = textAt(o, "type");
    auto it = t ? unmatched.find(*t) : unmatched.end();
    if (it == unmatched.end() || it->second.empty()) {
      // With template types [player, gun, gun] and an override of [gun, gun, gun], the first two
      // overlay indexes 1 and 2, and the third lands here as index 3.
      base.push_back(o);
      continue;
    }
    Json& b = base[it->second.front()];
    it->second.pop_front();
    for (auto kv = o.begin(); kv != o.end(); ++kv) {
      auto fields = b.find("fields");
      if (kv.key() == "fields" && kv->is_object() && fields != b.end() && fields->is_object())
        fields->update(*kv);
      else
        b[kv.key()] = *kv;
    }
  }
}

void mergeChildren(Json& base, const Json& over) {
  if (!base.is_array() || !over.is_array()) {
    base = over;
    return;
  }
  // The first child of each name; a child the override adds can be matched by a later one.
  std::unordered_map<std::string, size_t> byName;
  for (size_t i = 0; i < base.size(); ++i)
    if (const std::string* n = textAt(base[i], "name")) byName.emplace(*n, i);
  for (const Json& o : over) {
    // A child that names its own template is appended even when its name matches, since
    // mergeObject skips the "template" key and merging would lose it.
    const std::string* n = o.is_object() && !o.contains("template") ? textAt(o, "name") : nullptr;
    auto it = n ? byName.find(*n) : byName.end();
    if (it != byName.end()) {
      mergeObject(base[it->second], o);
      continue;
    }
    base.push_back(o);
    if (const std::string* added = textAt(o, "name")) byName.emplace(*added, base.size() - 1);
  }
}

}  // namespace

void mergeObject(Json& base, const Json& over) {
  if (!base.is_object() || !over.is_object()) {
    base = over;
    return;
  }
  for (auto kv = over.begin(); kv != over.end(); ++kv) {
    const std::string& k = kv.key();
    if (k == "template") continue;
    if (k == "components") {
      // base[k] is created as null when the template has no such list, and the override's list is
      // then taken whole.
      mergeComponents(base[k], *kv);
    } else if (k == "children") {
      mergeChildren(base[k], *kv);
    } else if (kv->is_object() && findPart(k)) {
      auto b = base.find(k);
      if (b != base.end() && b->is_object())
        b->update(*kv);
      else
        base[k] = *kv;
    } else {
      base[k] = *kv;
    }
  }
}

}  // namespace ember
