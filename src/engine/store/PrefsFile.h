// The preferences store on disk: the JSON format and the file operations that keep the file
// whole across crashes (a temporary file of its own per write, fsync, rename, fsync of the
// directory).
//
// Format (version 1), entries in key order:
//   {"checksum": "9c1f...", "format": "emberstone-prefs", "version": 1,
//    "entries": {"CoinsAmount": {"type": "int", "value": 3},
//                "BgmVolume": {"type": "float", "value": 0.5},
//                "LastRewardOpen": {"type": "text", "value": "638..."}}}
// The checksum (16 hex digits; Integrity below) is left out by older builds and ignored by them.
// Floats are written as the shortest decimal that reads back as the same float; infinities and
// NaN, which JSON cannot hold as numbers, are written as the texts "inf", "-inf" and "nan".
//
// A store is small (about 10 KB for a finished game): a file above kMaxFileBytes or nested deeper
// than kMaxDepth is refused before the JSON parser sees it, so hostile content costs bounded time
// and memory, and no part of it is ever echoed whole into a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/Prefs.h"

namespace ember::prefsfile {

using Entries = std::vector<std::pair<std::string, Prefs::Value>>;

inline constexpr const char* kFileName = "prefs.json";
inline constexpr int kVersion = 1;
inline constexpr size_t kMaxFileBytes = 1 << 20;  // 1 MiB, about 100 times a finished game
inline constexpr int kMaxDepth = 8;               // the format itself needs 3

inline constexpr const char* kLastGoodName = "prefs.json.bak";  // the last good copy

std::string serialize(const Entries& entries);

// Whether a store file's checksum ("checksum": FNV-1a 64 of the entries as serialize() writes
// them) matches what it holds: a file written by this game and read back whole matches; one
// changed since (by hand, or damaged in a way that still reads) differs; older files have none.
enum class Integrity { unchecked, matches, differs };

// The store reader: store file bytes in, entries out. Pure (no I/O, no globals), never throws,
// bounded work for any input. False with a one-phrase reason (printable ASCII, at most a few
// hundred bytes) when the bytes are not a store file of a version we read. A checksum that
// differs does not stop the read (a hand-edited store loads); `integrity` says so.
bool parse(std::string_view bytes, Entries& out, std::string& reason,
           Integrity* integrity = nullptr);

// `text` cut to `max` bytes, with every byte that is not printable ASCII written as \xNN: safe to
// put into a message, a log line or the state dump whatever the input was.
std::string printable(std::string_view text, size_t max = 48);

// Creates `dir` and any missing parents with mode 0700.
bool makeDirs(const std::string& dir, std::string& error);

enum class ReadResult { ok, absent, tooLarge, failed };
// Reads the whole store file. `failed` leaves errno set (a directory or another kind of file in
// its place reads as EISDIR or EINVAL); `tooLarge` reads nothing beyond kMaxFileBytes.
ReadResult readFile(int dirFd, const char* name, std::string& out);

// Moves `name` aside to `name.bad-<n>` with the smallest n not yet taken (an earlier bad file is
// never replaced). Returns the new name, or empty on failure with `error` set.
std::string keepAside(int dirFd, const std::string& name, std::string& error);

// Whether `name` is a temporary file of a store write (ours or an older build's).
bool isTempName(std::string_view name);
// Removes the temporary files that interrupted writes left. Only the holder of the data
// directory's lock may call this: anyone else could delete a write in progress.
void removeTempFiles(int dirFd);

enum class WriteResult { written, failed, stoppedBeforeRename };

// Writes `text` to a new temporary file of its own in the directory, fsyncs it, renames it over
// the store file and fsyncs the directory; refuses (failed) a text larger than kMaxFileBytes,
// which the reader would refuse. `stopBeforeRename` (tests) leaves the temporary file
// behind as a crash would. `error` does not name the temporary file, so the same problem reads
// the same every time.
WriteResult writeAtomically(int dirFd, const std::string& text, bool stopBeforeRename,
                            std::string& error, const char* name = kFileName);

}  // namespace ember::prefsfile
