// Names of parametrised test cases in words, for ctest's and gtest's output: a script such as
// "frames 1\njump\n" names its case "frames_1_jump", never an index or a dump of bytes.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

// Letters and digits kept; every other run of characters becomes one '_' ('-' before a digit
// reads "minus"); none at either end.
inline std::string caseName(std::string_view text) {
  std::string out;
  bool gap = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isalnum(c)) {
      if (gap && !out.empty()) out += '_';
      gap = false;
      out += static_cast<char>(c);
    } else if (c == '-' && i + 1 < text.size() &&
               std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      if (!out.empty()) out += '_';
      out += "minus";
      gap = true;
    } else {
      gap = true;
    }
  }
  return out.empty() ? "empty" : out;
}

}  // namespace testing_support
