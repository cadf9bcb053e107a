/*
 * Turns content files and in-memory text into JSON documents under size and depth bounds, and
 * single JSON values into range-checked numbers. A file passes checks of its kind and size, is
 * read in one go into a per-thread buffer, and then goes to the parser, whose events pass a depth
 * counter on their way to the library's document builder. A failed read or parse returns false
 * with a message, and a document reaches the caller only after its whole text has parsed.
 */
#include "engine/base/JsonFile.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

namespace ember {

namespace {

using Json = nlohmann::json;

// The parser's own document builder, stopped at a nesting depth: the parser itself is iterative,
// but copying, comparing and printing a document recurse, so no deeper document is ever made.
class BoundedDocument {
 public:
  BoundedDocument(Json& out, int limit) : dom_(out, /*allow_exceptions=*/true), limit_(limit) {}
  bool tooDeep() const { return tooDeep_; }

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) {
    return dom_.number_float(v, s);
  }
  bool string(Json::string_t& v) { return dom_.string(v); }
  bool binary(Json::binary_t& v) { return dom_.binary(v); }
  bool key(Json::string_t& v) { return dom_.key(v); }
  bool start_object(std::size_t n) { return enter() && dom_.start_object(n); }
  // The comma steps out one level first and then returns the builder's answer, so siblings do not
  // add up: [[],[]] never gets past depth 2.
  bool end_object() { return --depth_, dom_.end_object(); }
  bool start_array(std::size_t n) { return enter() && dom_.start_array(n); }
  bool end_array() { return --depth_, dom_.end_array(); }
  template <class Exception>
  bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
    return dom_.parse_error(at, token, e);  // throws e
  }

 private:
  bool enter() {
    // With a limit of 100 the 100th open level passes and the 101st sets tooDeep_, before the
    // builder makes a value for it.
    if (++depth_ <= limit_) return true;
    tooDeep_ = true;
    return false;  // stops the parser
  }
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  int limit_, depth_ = 0;
  bool tooDeep_ = false;
};

}  // namespace

bool parseJsonText(std::string_view text, const std::string& name, nlohmann::json& out,
                   std::string& error) {
  try {
    Json doc;
    BoundedDocument sax(doc, limits::kMaxJsonDepth);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &sax);
    // Asked before ok: stopping at the limit also makes sax_parse return false, which would
    // otherwise be reported as bad JSON.
    if (sax.tooDeep()) {
      error = name + ": arrays and objects nest deeper than " +
              std::to_string(limits::kMaxJsonDepth) + " levels; flatten the data";
      return false;
    }
    if (!ok) return error = name + ": not valid JSON", false;
    out = std::move(doc);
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
  // Refused before opening, since fopen on a named pipe could wait for a writer.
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
  // A short read or a byte past the measured size skips the parse, so out keeps its old value.
  const bool whole = got == text.size() && std::fgetc(f.get()) == EOF;  // not changed meanwhile
  const bool ok = whole && parseJsonText(text, file, out, error);
  if (!whole) error = file + ": the file changed while it was read";
  // Swapping with an empty string gives the memory back, which clear() need not do; a buffer of up
  // to 1 MiB stays for the next read.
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
  // The parser stores non-negative whole numbers as unsigned and negative ones as signed, and
  // is_number_integer is true of both. Testing for unsigned first keeps 18446744073709551615 from
  // being read as -1; 3.0 is stored as a float and refused below.
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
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
