/*
 * Fans each new text out to standard error, the log and a capped list.
 */
#include "engine/base/Notices.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"

namespace ember {

void Notices::post(std::string text) {
  if (std::find(seen_.begin(), seen_.end(), text) != seen_.end()) return;
  // Kept even when list_ is full, so repeats stay silent.
  seen_.push_back(text);
  if (echo_) std::fprintf(stderr, "emberstone: %s\n", text.c_str());
  if (log_) log_->line(text);
  if (list_.size() < kMax) list_.push_back({std::move(text), Clock::now()});
}

}  // namespace ember
