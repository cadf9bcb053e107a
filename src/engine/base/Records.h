// Records kept for tests and the state dump (sound cues, log lines, scene loads, ad requests)
// stay bounded over any run: before an entry is added to a record that holds a quarter more than
// `keep`, the oldest entries beyond `keep` go (counted), so that at least `keep` of the latest
// remain, at most 1.25 times as many are held, and adding costs the same on average (four moves
// an entry) whatever the run's length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ember {

template <class T>
void dropOldest(std::vector<T>& record, size_t keep, uint64_t& dropped) {
  if (record.size() < keep + keep / 4 + 1) return;
  const size_t gone = record.size() - keep;
  record.erase(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(gone));
  dropped += gone;
}

}  // namespace ember
