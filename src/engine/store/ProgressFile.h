// A player's progress as one file, to carry to another phone or to keep where a browser's storage
// cannot lose it: the whole store in the store file's own format (PrefsFile.h), so an exported
// file is a store file, and an imported one is read and checked exactly as the store file is
// (regular file, at most kMaxFileBytes, nesting, JSON, each entry's type), by the store's reader.
#pragma once

#include <string>
#include <string_view>

#include "engine/store/PrefsFile.h"

namespace ember::progressfile {

inline constexpr const char* kDefaultName = "emberstone-progress.json";

// Where the options board's export and import go by default: the user's documents folder
// ($XDG_DOCUMENTS_DIR, else ~/Documents when there is one), else the data directory.
std::string defaultPath(const std::string& dataDir);

// The store's entries as a progress file.
std::string text(const prefsfile::Entries& entries);
// Writes `text` to `path` whole or not at all (a temporary file beside it, flushed, renamed
// over it). False with a one-line reason.
bool write(const std::string& path, const std::string& text, std::string& problem);
// Reads `path` as the store file is read (never a FIFO or a device, never more than the store
// file's limit) and checks it with the store's reader. False with a one-line reason (what is
// wrong with the file; nothing of it is echoed but printable, short parts).
bool read(const std::string& path, prefsfile::Entries& out, std::string& problem);
// The same check for bytes already in memory (a browser's upload).
bool check(std::string_view bytes, prefsfile::Entries& out, std::string& problem);

}  // namespace ember::progressfile
