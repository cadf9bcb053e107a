/*
 * Turns the store's entries into JSON text and back, and does the file work around that text.
 * serialize() builds the entries object, sums it and wraps it; parse() checks size and depth, runs
 * the JSON parser, checks the entries one by one, then rebuilds the same object to compare the
 * sum. writeAtomically() goes from a temporary file to a rename, using names that isTempName() and
 * removeTempFiles() recognise. Only the counter for those names is kept between calls.
 */
#include "engine/store/PrefsFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/Compat.h"

namespace ember::prefsfile {

namespace {

using nlohmann::json;

const char* const kFormat = "emberstone-prefs";

// The decimal with the fewest digits that still reads back as exactly `f` (0.1f is written as
// 0.1, not 0.10000000149011612), checked here rather than trusted.
json floatToJson(float f) {
  // nlohmann dumps a NaN or an infinite number as null, which floatFromJson() refuses, and parse()
  // would then refuse the whole file; hence the texts.
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  double d = 0;
  // Comparing bits rather than values keeps -0.0 apart from 0.0, which == would call equal.
  if (parseDouble(shortestFloat(f), d) && floatBits(static_cast<float>(d)) == floatBits(f))
    return d;
  return static_cast<double>(f);  // always exact, only longer
}

bool floatFromJson(const json& v, float& out) {
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == "nan") return out = std::numeric_limits<float>::quiet_NaN(), true;
    if (s == "inf") return out = std::numeric_limits<float>::infinity(), true;
    if (s == "-inf") return out = -std::numeric_limits<float>::infinity(), true;
    return false;
  }
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // The shortest decimal of the largest float reads as a double a little beyond it, which still
  // rounds to it; anything from the midpoint to the next power of two up would be infinite, was
  // never written by us, and converting it is undefined.
  constexpr float kMax = std::numeric_limits<float>::max();
  // Floats just below 2^128 are 2^104 apart, so the largest is 2^128 - 2^104 and half a step above
  // it is 2^128 - 2^103, the first value refused. A double holds it exactly.
  const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
  if (!(std::fabs(d) < limit)) return false;
  // Between the largest float and the limit the value is clamped instead of cast: 3.4028235e38
  // lies slightly above the largest float and comes back as exactly that float.
  out = std::fabs(d) > kMax ? (d > 0 ? kMax : -kMax) : static_cast<float>(d);
  return true;
}

bool intFromJson(const json& v, int32_t& out) {
  // Unsigned has to be tested first: is_number_integer() is true for it as well, and reading
  // 18446744073709551615 as int64_t would give -1, which passes the range check below. 2147483648
  // is refused here, -2147483648 is accepted below, and 3.0 is a float to the library and refused.
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    return out = static_cast<int32_t>(u), true;
  }
  if (!v.is_number_integer()) return false;
  const auto i = v.get<int64_t>();
  if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
    return false;
  return out = static_cast<int32_t>(i), true;
}

// Whether arrays and objects nest deeper than `limit`, found without parsing (strings skipped,
// escapes honoured). Linear in the bytes, no recursion.
bool nestedDeeperThan(std::string_view s, int limit) {
  // With a limit of 8, the ninth bracket open at once returns true. A stray closer can take this
  // below zero, but the JSON parser stops with an error at that byte.
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

std::string sysError(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

bool writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w, n -= static_cast<size_t>(w);
  }
  return true;
}

// A name no other write uses: this process's id and a counter, created exclusively.
int createTemp(int dirFd, std::string& name) {
  static std::atomic<uint64_t> serial{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = std::string(kFileName) + "." + std::to_string(::getpid()) + "-" +
           std::to_string(serial.fetch_add(1, std::memory_order_relaxed)) + ".tmp";
    const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Only a taken name, such as one left by a killed process with the same id, leads to another
    // try. Any other error comes back at once as -1 with errno set.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

// The limit counts output characters and is tested before each byte, so an escape can run past it:
// with 48, a line feed met at 47 characters makes 51, and the dots follow if text remains.
std::string printable(std::string_view text, size_t max) {
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (out.size() >= max) {
      out += "...";
      break;
    }
    // Unsigned, because where char is signed a byte such as 0xc3 would be negative and index
    // outside kHex.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

namespace {
const char* const kChecksum = "checksum";

// Starts from an object because a default json is null, which parse() refuses as "entries". The
// library sorts the object by key whatever the order of `entries`, and a repeated key keeps its
// last value.
json entriesJson(const Entries& entries) {
  json all = json::object();
  for (const auto& entry : entries) {
    const Prefs::Value& value = entry.second;
    json e = json::object();
    if (auto* i = std::get_if<int32_t>(&value)) {
      e["type"] = "int", e["value"] = *i;
    } else if (auto* f = std::get_if<float>(&value)) {
      e["type"] = "float", e["value"] = floatToJson(*f);
    } else {
      e["type"] = "text", e["value"] = std::get<std::string>(value);
    }
    all[entry.first] = std::move(e);
  }
  return all;
}

// Game keys and texts are plain text; a stray invalid UTF-8 byte becomes U+FFFD rather than
// losing the whole save.
std::string jsonText(const json& doc) {
  return doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

// Sums the dumped text, so indentation, number format and the U+FFFD replacement are part of the
// sum. Changing any of them makes files already written read as Integrity::differs.
std::string checksumOf(const json& entries) {
  uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a 64
  for (unsigned char c : jsonText(entries)) h = (h ^ c) * 0x100000001b3ull;
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}
}  // namespace

std::string serialize(const Entries& entries) {
  json all = entriesJson(entries);
  const std::string sum = checksumOf(all);
  return jsonText(
      {{kChecksum, sum}, {"format", kFormat}, {"version", kVersion}, {"entries", std::move(all)}});
}

// Goes from cheap checks to costly ones. `out` is empty on every false return, so one bad entry
// refuses the whole file, and `integrity` leaves `unchecked` only after all entries were read and
// the file has a checksum text.
bool parse(std::string_view text, Entries& out, std::string& reason, Integrity* integrity) {
  out.clear();
  if (integrity) *integrity = Integrity::unchecked;
  if (text.size() > kMaxFileBytes) {
    reason = "too large (" + std::to_string(text.size()) + " bytes; a store file is at most " +
             std::to_string(kMaxFileBytes) + ")";
    return false;
  }
  if (nestedDeeperThan(text, kMaxDepth)) {
    reason = "nested more than " + std::to_string(kMaxDepth) + " levels deep";
    return false;
  }
  try {
    json doc;
    try {
      doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
      // The library's text quotes what it last read, which may be anything: keep it short and
      // printable. Drop its "[json.exception.parse_error.101] " tag; the rest says where.
      std::string what = e.what();
      if (auto close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
        what.erase(0, close + 2);
      reason = "not valid JSON: " + printable(what, 160);
      return false;
    }
    if (!doc.is_object() || doc.value("format", json()) != kFormat) {
      reason = "not a preferences file";
      return false;
    }
    // On a non-const document [] adds a null for a missing member, so an absent "version" or
    // "entries" is caught by the type check after it.
    const json& version = doc["version"];
    if (!version.is_number_integer()) {
      reason = "\"version\" is not a whole number";
      return false;
    }
    if (version.get<int64_t>() != kVersion) {
      reason = "unsupported format version " + std::to_string(version.get<int64_t>()) +
               " (this game reads version " + std::to_string(kVersion) + ")";
      return false;
    }
    const json& entries = doc["entries"];
    if (!entries.is_object()) {
      reason = "\"entries\" is not an object";
      return false;
    }
    out.reserve(entries.size());
    for (const auto& item : entries.items()) {
      const std::string& key = item.key();
      const json& e = item.value();
      const auto bad = [&](const char* why) {
        reason = "entry \"" + printable(key) + "\" " + why;
        out.clear();
        return false;
      };
      // contains() has to come first, as [] with a missing key on a const object is undefined in
      // this library. A missing "type" becomes null and ends in the last branch.
      if (!e.is_object() || !e.contains("value")) return bad("is not {\"type\", \"value\"}");
      const json& type = e.value("type", json());
      const json& v = e["value"];
      if (type == "int") {
        int32_t i = 0;
        if (!intFromJson(v, i)) return bad("is not a 32-bit integer");
        out.emplace_back(key, i);
      } else if (type == "float") {
        float f = 0;
        if (!floatFromJson(v, f)) return bad("is not a 32-bit float");
        out.emplace_back(key, f);
      } else if (type == "text") {
        if (!v.is_string()) return bad("is not a text");
        out.emplace_back(key, v.get<std::string>());
      } else {
        return bad("has no type int, float or text");
      }
    }
    // What was read, written again, sums to the file's checksum when nothing changed it.
    const json& sum = doc.value(kChecksum, json());
    // The entries are built anew from `out`, so only values count: a file re-indented by an editor
    // still matches, while a 3 changed to 4 differs.
    if (integrity && sum.is_string())
      *integrity = sum == checksumOf(entriesJson(out)) ? Integrity::matches : Integrity::differs;
    return true;
  } catch (const std::exception& e) {  // any library surprise is unreadable content, not a crash
    reason = "unreadable (" + printable(e.what(), 160) + ")";
    out.clear();
    return false;
  }
}

// Walks the path slash by slash, from 1 to pass over a leading one: "/a/b" tries "/a", then
// "/a/b". EEXIST also covers a plain file, so the stat() at the end decides.
bool makeDirs(const std::string& dir, std::string& error) {
  for (size_t pos = 1;; ++pos) {
    pos = dir.find('/', pos);
    const std::string part = dir.substr(0, pos);
    if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = sysError(("cannot create directory " + part).c_str());
      return false;
    }
    if (pos == std::string::npos) break;
  }
  struct stat st {};
  const bool ok =
      ::stat(dir.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || (errno = ENOTDIR, false));
  if (!ok) {
    error = sysError(("cannot use directory " + dir).c_str());
    return false;
  }
  return true;
}

ReadResult readFile(int dirFd, const char* name, std::string& out) {
  out.clear();
  // Non-blocking: a FIFO in the file's place must not hang the start.
  const int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? ReadResult::absent : ReadResult::failed;
  // close() may change errno, which callers read after `failed`.
  const auto finish = [fd](ReadResult r) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return r;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return finish(ReadResult::failed);
  if (S_ISDIR(st.st_mode)) return errno = EISDIR, finish(ReadResult::failed);
  if (!S_ISREG(st.st_mode)) return errno = EINVAL, finish(ReadResult::failed);
  if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) return finish(ReadResult::tooLarge);
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return finish(ReadResult::failed);
    if (n == 0) return finish(ReadResult::ok);
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > kMaxFileBytes) return finish(ReadResult::tooLarge);  // grew while read
  }
}

// With bad-1 and bad-2 taken, two renames fail with EEXIST and the third gives bad-3. An error
// that means neither a taken name nor an unsupported call ends the search.
std::string keepAside(int dirFd, const std::string& name, std::string& error) {
  for (int n = 1; n < 100000; ++n) {
    const std::string to = name + ".bad-" + std::to_string(n);
    if (renameNoReplace(dirFd, name.c_str(), to.c_str()) == 0) return to;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) break;
    // No no-replace renames here (file system or C library): look first (only the lock holder
    // renames here).
    struct stat st {};
    // A plain rename would replace the target, so the name must be shown to be free first; not
    // following links makes a dangling link count as taken.
    if (::fstatat(dirFd, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
    if (errno == ENOENT && ::renameat(dirFd, name.c_str(), dirFd, to.c_str()) == 0) return to;
    break;
  }
  error = sysError("cannot rename it");
  return {};
}

// Matches prefs.json.tmp and names like prefs.json.4242-0.tmp from createTemp(). The store file,
// prefs.json.bak and prefs.json.bad-1 must not match, since removeTempFiles() deletes what does.
bool isTempName(std::string_view name) {
  const std::string_view base = kFileName;
  if (name.size() < base.size() + 4 || name.substr(0, base.size()) != base) return false;
  const std::string_view rest = name.substr(base.size());
  return rest == ".tmp" ||
         (rest.size() > 5 && rest[0] == '.' && rest.substr(rest.size() - 4) == ".tmp");
}

void removeTempFiles(int dirFd) {
  // A fresh open rather than a dup(): a duplicate would share its read position with `dirFd`, and
  // closedir() closes the descriptor it was given.
  const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* d = ::fdopendir(fd);
  if (!d) {
    ::close(fd);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d))
    if (isTempName(e->d_name)) names.emplace_back(e->d_name);
  ::closedir(d);
  for (const auto& n : names) ::unlinkat(dirFd, n.c_str(), 0);
}

WriteResult writeAtomically(int dirFd, const std::string& text, bool stopBeforeRename,
                            std::string& error, const char* name) {
  // The reader refuses such a file at the next start: writing it would lose the whole store.
  if (text.size() > kMaxFileBytes) {
    error = "the store would be " + std::to_string(text.size()) + " bytes, more than the " +
            std::to_string(kMaxFileBytes) + " a store file may hold; kept the last one written";
    return WriteResult::failed;
  }
  std::string temp;
  const int fd = createTemp(dirFd, temp);
  if (fd < 0) {
    error = sysError("cannot create a temporary file");
    return WriteResult::failed;
  }
  const auto fail = [&](const char* what) {
    error = sysError(what);
    ::unlinkat(dirFd, temp.c_str(), 0);
    return WriteResult::failed;
  };
  // Without the fsync before the rename, a power loss could leave the store's name on a file whose
  // data never reached the disk.
  if (!writeAll(fd, text.data(), text.size()) || ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return fail("cannot write the temporary file");
  }
  if (::close(fd) != 0) return fail("cannot write the temporary file");
  if (stopBeforeRename) return WriteResult::stoppedBeforeRename;
  if (::renameat(dirFd, temp.c_str(), dirFd, name) != 0)
    return fail("cannot rename the temporary file over it");
  // The rename is durable only once the directory itself is on disk.
  if (::fsync(dirFd) != 0) {
    // The new file already stands under `name` and the temporary name is gone, so nothing is
    // unlinked; `failed` tells the caller that the rename may not outlast a power loss.
    error = sysError("cannot flush its directory");
    return WriteResult::failed;
  }
  return WriteResult::written;
}

}  // namespace ember::prefsfile
