/*
 * Checks JSON input before other code uses it: a file is tested for type and size, read whole,
 * measured for nesting depth and only then parsed. readJsonFile hands its text to parseJsonText,
 * which runs jsonDepth before the library builds a tree. Failures return false with a message that
 * starts with the file or text name. The two number readers work on parsed values, apply the
 * caller's range, and leave the output untouched when they refuse.
 */
#include "engine/JsonFile.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

namespace ember {

int jsonDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char c = *p++;
    if (c == '"') {
      // The closing quote: the next one not escaped by an odd run of backslashes.
      for (;;) {
        const void* q = std::memchr(p, '"', static_cast<size_t>(end - p));
        if (!q) return deepest;  // unterminated: the parser says so
        const char* quote = static_cast<const char*>(q);
        const char* b = quote;
        while (b > p && b[-1] == '\\') --b;
        p = quote + 1;
        // An even run of backslashes leaves the quote unescaped: in a\\" the run is 2 and the
        // string ends, in a\" it is 1 and the search goes on behind that quote. Brackets inside
        // strings are skipped this way and do not count as nesting.
        if ((quote - b) % 2 == 0) break;
      }
    } else if (c == '[' || c == '{') {
      // Scanning stops at the first level past the limit, so the result is exact only up to there:
      // with limit 2, the text [[[[ returns 3.
      if (++depth > deepest && (deepest = depth) > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

bool parseJsonText(std::string_view text, const std::string& name, nlohmann::json& out,
                   std::string& error) {
  if (jsonDepth(text, limits::kMaxJsonDepth) > limits::kMaxJsonDepth) {
    error = name + ": arrays and objects nest deeper than " +
            std::to_string(limits::kMaxJsonDepth) + " levels; flatten the data";
    return false;
  }
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    // The library quotes what it last read, which may be most of a hostile file.
    error = name + ": not valid JSON (" + limits::shortText(e.what(), 200) + ")";
    return false;
  } catch (const std::exception& e) {  // out of memory, a string too long
    error = name + ": cannot be read (" + limits::shortText(e.what(), 200) + ")";
    return false;
  }
  return true;
}

bool readJsonFile(const std::string& file, nlohmann::json& out, std::string& error,
                  size_t maxBytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto status = fs::status(file, ec);
  if (ec || !fs::exists(status)) return error = file + ": cannot open the file", false;
  if (!fs::is_regular_file(status))
    return error = file + ": is not a file (a directory or a device?)", false;
  const auto size = fs::file_size(file, ec);
  if (ec) return error = file + ": cannot read the file size", false;
  if (size > maxBytes)
    return error = file + ": " + std::to_string(size) + " bytes is too large (at most " +
                   std::to_string(maxBytes) + ")",
           false;
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!f) return error = file + ": cannot open the file", false;
  // One buffer for every read on this thread: a level's text is read on each load.
  thread_local std::string text;
  text.resize(static_cast<size_t>(size));
  const size_t got = std::fread(text.data(), 1, text.size(), f.get());
  // A file that shrank gives a short read; one that grew from 100 to 101 bytes still has a byte
  // left for fgetc. In both cases parsing is skipped.
  const bool whole = got == text.size() && std::fgetc(f.get()) == EOF;  // not changed meanwhile
  const bool ok = whole && parseJsonText(text, file, out, error);
  if (!whole) error = file + ": the file changed while it was read";
  if (text.capacity() > (size_t{1} << 20)) std::string().swap(text);  // keep no large buffer
  return ok;
}

bool readNumber(const nlohmann::json& v, limits::Range r, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  if (!limits::inRange(d, r)) return false;
  out = static_cast<float>(d);
  return true;
}

bool readInteger(const nlohmann::json& v, limits::Range r, int& out) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    // The library stores parsed non-negative integers as unsigned, so the bound is tested before
    // the cast: 3000000000 is refused instead of wrapping to a negative int.
    if (u > static_cast<uint64_t>(INT_MAX) || !limits::inRange(static_cast<double>(u), r))
      return false;
    out = static_cast<int>(u);
    return true;
  }
  if (!v.is_number_integer()) return false;
  const auto i = v.get<int64_t>();
  if (i < INT_MIN || i > INT_MAX || !limits::inRange(static_cast<double>(i), r)) return false;
  out = static_cast<int>(i);
  return true;
}

}  // namespace ember
