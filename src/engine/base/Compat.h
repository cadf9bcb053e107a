// What differs between the standard libraries and C libraries the game is built with:
// libstdc++ and glibc natively; libc++ 13 and musl in the browser (and on phone toolchains of
// the same age). The rest of the code uses these names and stays one code base.
//
// - Coroutines: libc++ 13 has them only in <experimental/coroutine>, namespace
//   std::experimental. Use ember::coro::handle / suspend_always / suspend_never.
// - std::bit_cast is missing from libc++ 13: floatBits() gives a float's bit pattern.
// - libc++ has no floating-point std::from_chars nor std::to_chars: parseDouble() reads a
//   decimal number, shortestFloat() writes one.
// - musl has no renameat2: renameNoReplace() fails with ENOSYS there, and callers fall back.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#if __has_include(<coroutine>) && (!defined(_LIBCPP_VERSION) || _LIBCPP_VERSION >= 14000)
#include <coroutine>
namespace ember::coro {
template <class P = void>
using handle = std::coroutine_handle<P>;
using std::suspend_always;
using std::suspend_never;
}  // namespace ember::coro
#else
#include <experimental/coroutine>
namespace ember::coro {
template <class P = void>
using handle = std::experimental::coroutine_handle<P>;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace ember::coro
#endif

#include <fcntl.h>
#include <stdio.h>

namespace ember {

// The bits of a float: -0.0 differs from 0.0, and a NaN equals itself.
inline uint32_t floatBits(float f) {
  static_assert(sizeof(float) == sizeof(uint32_t));
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// A decimal real number filling all of `s` (as strtod reads it in the "C" locale, which the game
// never changes). False for empty text, junk after the number, leading spaces or overflow.
inline bool parseDouble(std::string_view s, double& out) {
  if (s.empty() || s.front() == ' ' || s.front() == '\t' || s.front() == '\n') return false;
  const std::string text(s);
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return false;
  if (errno == ERANGE && (v == HUGE_VAL || v == -HUGE_VAL)) return false;  // tiny values are kept
  out = v;
  return true;
}

// The decimal with the fewest significant digits (at most 9, always enough) that reads back as
// exactly `f`: 0.1f is "0.1", not "0.100000001". For finite values only.
inline std::string shortestFloat(float f) {
  char buf[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (floatBits(std::strtof(buf, nullptr)) == floatBits(f)) break;
  }
  return buf;
}

// Renames `from` to `to` in one directory unless `to` exists (EEXIST then). Where the C library
// or the kernel cannot do that atomically, fails with ENOSYS and the caller checks first.
inline int renameNoReplace(int dirFd, const char* from, const char* to) {
#if defined(__GLIBC__) && defined(RENAME_NOREPLACE)
  return ::renameat2(dirFd, from, dirFd, to, RENAME_NOREPLACE);
#else
  (void)dirFd, (void)from, (void)to;
  errno = ENOSYS;
  return -1;
#endif
}

}  // namespace ember
