// The preferences store on disk: the JSON format and the file operations that keep the file
// whole across crashes (temporary file, fsync, rename, fsync of the directory).
//
// Format (version 1), entries in key order:
//   {"format": "emberstone-prefs", "version": 1,
//    "entries": {"CoinsAmount": {"type": "int", "value": 3},
//                "BgmVolume": {"type": "float", "value": 0.5},
//                "LastRewardOpen": {"type": "text", "value": "638..."}}}
// Floats are written as the shortest decimal that reads back as the same float; infinities and
// NaN, which JSON cannot hold as numbers, are written as the texts "inf", "-inf" and "nan".
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Prefs.h"

namespace ember::prefsfile {

using Entries = std::vector<std::pair<std::string, Prefs::Value>>;

inline constexpr const char* kFileName = "prefs.json";
inline constexpr const char* kTempName = "prefs.json.tmp";
inline constexpr int kVersion = 1;

std::string serialize(const Entries& entries);
// False with a one-phrase reason when the text is not a store file of a version we read.
bool parse(std::string_view text, Entries& out, std::string& reason);

// Creates `dir` and any missing parents with mode 0700.
bool makeDirs(const std::string& dir, std::string& error);

// Reads the whole file. False with errno set when it cannot be read (ENOENT: there is none).
bool readFile(int dirFd, const char* name, std::string& out);

// Moves `name` aside to `name.bad-<n>` with the smallest n not yet taken (an earlier bad file is
// never replaced). Returns the new name, or empty on failure with `error` set.
std::string keepAside(int dirFd, const std::string& name, std::string& error);

enum class WriteResult { written, failed, stoppedBeforeRename };

// Writes `text` to the temporary file, fsyncs it, renames it over the store file and fsyncs the
// directory. `stopBeforeRename` (tests) leaves the temporary file behind as a crash would.
WriteResult writeAtomically(int dirFd, const std::string& text, bool stopBeforeRename,
                            std::string& error);

}  // namespace ember::prefsfile
