// The identity of a content folder: one hash over every file's path (relative, '/'-separated)
// and bytes, in path order. A recording carries it, so that a replay against other scene data,
// art or settings is refused instead of going its own way. Hidden files and __pycache__ folders
// are left out; the fonts (fonts/) count by their paths only, since they change no game state
// (the browser build ships a font cut to the glyphs the game shows).
#pragma once

#include <cstdint>
#include <string>

namespace ember {

// False with `error` when the folder or a file in it cannot be read.
bool contentHash(const std::string& dir, uint64_t& out, std::string& error);

}  // namespace ember
