#include "engine/base/Log.h"

#include <cstdio>

#include "engine/base/Records.h"

namespace ember {

void Log::line(std::string text) {
  // One line per entry: line breaks inside would split it in every reader.
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
  dropOldest(lines_, kKeptLines, dropped_);
  lines_.push_back(std::move(text));
}

void Log::once(std::string text) {
  if (seen_.size() >= kKeptLines) return line(std::move(text));
  if (seen_.insert(text).second) line(std::move(text));
}

}  // namespace ember
