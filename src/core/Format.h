// Number formatting and parsing the game shows and stores.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace emberstone {

// Plain decimal, sign only when negative: 3 -> "3", -2 -> "-2".
inline std::string decimal(int v) {
  return std::to_string(v);
}

// A whole number with at least two digits: 5 -> "05", 123 -> "123", -5 -> "-05".
inline std::string twoDigits(long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, v < 0 ? "-%02lld" : "%02lld", v < 0 ? -v : v);
  return buf;
}

// Unsigned 64-bit decimal; false for anything else (empty, sign, junk, overflow).
inline bool parseU64(std::string_view s, uint64_t& out) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace emberstone
