// Template overrides, on the JSON of object descriptions. An object that names a "template"
// starts from that template's data, and the object's own keys override it: a part setting by
// setting, components matched by type in order (their fields key by key, unmatched ones added),
// children matched by name (merged the same way, unmatched ones added); any other key replaces.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ember {

// Applies `over` to `base` in place. Linear in the sizes of both.
void mergeObject(nlohmann::json& base, const nlohmann::json& over);

}  // namespace ember
