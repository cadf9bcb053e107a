/*
 * Converts preference entries to JSON text and back, and carries out the file operations that
 * store that text. serialize and parse mirror each other, with the float and integer helpers
 * keeping values exact and within 32 bits. The caller runs makeDirs first, opens the directory,
 * and passes its descriptor to the reading, renaming and writing functions. Most failures arrive
 * through errno, so the code reads or saves it before another system call can change it.
 */
#include "engine/PrefsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

namespace ember::prefsfile {

namespace {

using nlohmann::json;

const char* const kFormat = "emberstone-prefs";

// The decimal with the fewest digits that still reads back as exactly `f` (0.1f is written as
// 0.1, not 0.10000000149011612), checked here rather than trusted.
json floatToJson(float f) {
  // JSON has no literal for NaN or the infinities, so they travel as strings, which floatFromJson
  // turns back.
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  if (res.ec == std::errc() && std::from_chars(buf, res.ptr, d).ec == std::errc() &&
      std::bit_cast<uint32_t>(static_cast<float>(d)) == std::bit_cast<uint32_t>(f))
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
  // The largest float is 2^128 - 2^104 and the next step up would be 2^128, so the midpoint is
  // 2^128 - 2^103.
  const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
  if (!(std::fabs(d) < limit)) return false;
  // Values between the largest float and the limit are clamped, since they are out of range for
  // the cast: 3.4028235e38 as a double lies just above the largest float and becomes it.
  out = std::fabs(d) > kMax ? (d > 0 ? kMax : -kMax) : static_cast<float>(d);
  return true;
}

bool intFromJson(const json& v, int32_t& out) {
  // Unsigned values are tested first, because one above the int64_t range would wrap if read as
  // signed. 2147483647 passes and 2147483648 is refused.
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

std::string sysError(const char* what, const char* name) {
  return std::string(what) + " " + name + ": " + std::strerror(errno);
}

bool writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    // write may take only part of the data: if it accepts 6 of 10 bytes, the next round sends the
    // other 4. An interrupted call is simply repeated.
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w, n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

std::string serialize(const Entries& entries) {
  // Starts as an explicit object so that an empty store is written as {}; a default json value is
  // null, which parse would refuse as "entries".
  json all = json::object();
  for (const auto& [key, value] : entries) {
    json e = json::object();
    if (auto* i = std::get_if<int32_t>(&value)) {
      e["type"] = "int", e["value"] = *i;
    } else if (auto* f = std::get_if<float>(&value)) {
      e["type"] = "float", e["value"] = floatToJson(*f);
    } else {
      e["type"] = "text", e["value"] = std::get<std::string>(value);
    }
    all[key] = std::move(e);
  }
  json doc = {{"format", kFormat}, {"version", kVersion}, {"entries", std::move(all)}};
  // Game keys and texts are plain text; a stray invalid UTF-8 byte becomes U+FFFD rather than
  // losing the whole save.
  return doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

bool parse(std::string_view text, Entries& out, std::string& reason) {
  json doc;
  try {
    doc = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    std::string what = e.what();
    // Drop the library's "[json.exception.parse_error.101] " tag; the rest says where.
    if (auto close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
      what.erase(0, close + 2);
    reason = what;
    return false;
  }
  // The null default makes a missing "format" compare unequal instead of throwing.
  if (!doc.is_object() || doc.value("format", json()) != kFormat) {
    reason = "not a preferences file";
    return false;
  }
  // On a non-const object, operator[] inserts null for a missing key. A missing version is
  // therefore reported as null, and missing entries fail the object test below.
  const json& version = doc["version"];
  if (!version.is_number_integer() || version.get<int64_t>() != kVersion) {
    reason = "unsupported format version " + version.dump() + " (this game reads version " +
             std::to_string(kVersion) + ")";
    return false;
  }
  const json& entries = doc["entries"];
  if (!entries.is_object()) {
    reason = "\"entries\" is not an object";
    return false;
  }
  // Cleared only once the header is accepted. If a later entry is bad, the entries before it
  // remain here, so a caller must ignore the output when the result is false.
  out.clear();
  out.reserve(entries.size());
  for (const auto& [key, e] : entries.items()) {
    const auto bad = [&](const char* why) {
      reason = "entry \"" + key + "\" " + why;
      return false;
    };
    if (!e.is_object() || !e.contains("value")) return bad("is not {\"type\", \"value\"}");
    // value() returns a temporary here, and binding it to the const reference keeps it alive for
    // the comparisons. A missing type is null and ends in the last branch.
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
  return true;
}

bool makeDirs(const std::string& dir, std::string& error) {
  // Creates each prefix in turn: "/a/b" gives "/a", then "/a/b". Searching from index 1 passes
  // over a leading slash, which would otherwise give an empty first part.
  for (size_t pos = 1;; ++pos) {
    pos = dir.find('/', pos);
    const std::string part = dir.substr(0, pos);
    if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = sysError("cannot create directory", part.c_str());
      return false;
    }
    if (pos == std::string::npos) break;
  }
  struct stat st {};
  // mkdir also reports EEXIST for a plain file, so the final path is checked to be a directory.
  // Setting ENOTDIR gives sysError a fitting reason, as a successful stat sets none.
  const bool ok =
      ::stat(dir.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || (errno = ENOTDIR, false));
  if (!ok) {
    error = sysError("cannot use directory", dir.c_str());
    return false;
  }
  return true;
}

bool readFile(int dirFd, const char* name, std::string& out) {
  const int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out.clear();
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // close may overwrite errno, and Prefs::Impl::load relies on it to tell a missing file from
      // an unreadable one.
      const int err = errno;
      ::close(fd);
      errno = err;
      return n == 0;
    }
    out.append(buf, static_cast<size_t>(n));
  }
}

std::string keepAside(int dirFd, const std::string& name, std::string& error) {
  for (int n = 1; n < 100000; ++n) {
    const std::string to = name + ".bad-" + std::to_string(n);
    // The kernel refuses to replace an existing target, so files kept earlier survive: with .bad-1
    // present, EEXIST moves the loop on to .bad-2.
    if (::renameat2(dirFd, name.c_str(), dirFd, to.c_str(), RENAME_NOREPLACE) == 0) return to;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) break;
    // A file system without no-replace renames: look first (nothing else writes here).
    struct stat st {};
    if (::fstatat(dirFd, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
    if (errno == ENOENT && ::renameat(dirFd, name.c_str(), dirFd, to.c_str()) == 0) return to;
    break;
  }
  error = std::string("cannot rename it: ") + std::strerror(errno);
  return {};
}

WriteResult writeAtomically(int dirFd, const std::string& text, bool stopBeforeRename,
                            std::string& error) {
  const int fd = ::openat(dirFd, kTempName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = sysError("cannot create", kTempName);
    return WriteResult::failed;
  }
  const auto fail = [&](const char* what, const char* name) {
    // The message is built before unlinkat, which could change errno.
    error = sysError(what, name);
    ::unlinkat(dirFd, kTempName, 0);
    return WriteResult::failed;
  };
  // A temporary file left by an older build may carry a wider mode; O_CREAT only sets new files.
  if (::fchmod(fd, 0600) != 0 || !writeAll(fd, text.data(), text.size()) || ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return fail("cannot write", kTempName);
  }
  // Some file systems report a delayed write error only at close, so the old store is not replaced
  // until close succeeds.
  if (::close(fd) != 0) return fail("cannot write", kTempName);
  // The temporary file stays behind on purpose here, as after a crash; Prefs::Impl::open removes
  // it at the next start.
  if (stopBeforeRename) return WriteResult::stoppedBeforeRename;
  if (::renameat(dirFd, kTempName, dirFd, kFileName) != 0)
    return fail("cannot rename over", kFileName);
  // The rename is durable only once the directory itself is on disk.
  if (::fsync(dirFd) != 0) {
    // The new file is already in place under its final name, so there is no temporary file to
    // remove; failure here means only that its survival of a power loss is not assured.
    error = sysError("cannot flush the directory of", kFileName);
    return WriteResult::failed;
  }
  return WriteResult::written;
}

}  // namespace ember::prefsfile
