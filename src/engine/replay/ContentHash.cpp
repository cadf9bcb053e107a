#include "engine/replay/ContentHash.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/replay/Recording.h"

namespace ember {

namespace fs = std::filesystem;

namespace {
// FNV-1a over 8-byte words (the rest byte by byte): every step is a bijection of the hash, so a
// changed word always changes the result; 8 times fewer multiplications than byte by byte.
uint64_t hashWords(const char* p, size_t n, uint64_t h) {
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w = 0;
    for (int i = 0; i < 8; ++i)
      w |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    h = (h ^ w) * 0x100000001b3ull;
  }
  return fnv1a(std::string_view(p, n), h);
}
}  // namespace

bool contentHash(const std::string& dir, uint64_t& out, std::string& error) {
  std::error_code ec;
  std::vector<std::string> files;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // Hidden files and Python's caches are a working copy's, not the game's.
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.' || name == "__pycache__") {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file(ec))
      files.push_back(it->path().lexically_relative(dir).generic_string());
  }
  if (ec) return error = "cannot read the content folder '" + dir + "': " + ec.message(), false;
  std::sort(files.begin(), files.end());
  uint64_t h = fnv1a({});
  std::vector<char> buf(1 << 16);
  for (const std::string& f : files) {
    h = fnv1a(f, h);
    h = fnv1a(std::string_view("\0", 1), h);  // a path never runs into its bytes
    // A font only draws: the page's copy, cut to the glyphs the game shows, is the same game.
    if (f.rfind("fonts/", 0) == 0) continue;
    std::ifstream in(fs::path(dir) / f, std::ios::binary);
    if (!in) return error = "cannot read '" + dir + "/" + f + "'", false;
    uint64_t size = 0;
    while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0) {
      const auto n = static_cast<size_t>(in.gcount());
      h = hashWords(buf.data(), n, h);
      size += n;
    }
    if (in.bad()) return error = "cannot read '" + dir + "/" + f + "'", false;
    h = fnv1a(std::to_string(size), h);  // and one file's end never reads as the next's path
  }
  out = h;
  return true;
}

}  // namespace ember
