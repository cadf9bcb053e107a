// The argument of an operation called by name: none, or one int, float, bool or text.
#pragma once

#include <string>
#include <variant>

namespace ember {

using Value = std::variant<std::monostate, int, float, bool, std::string>;

}  // namespace ember
