// Records kept for tests and the state dump (sound cues, log lines, scene loads) stay bounded
// over any run: before an entry is added to a full record, the oldest half goes (counted), so
// that at least `keep` of the latest entries remain, at most twice as many are held, and adding
// costs the same on average whatever the run's length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ember {

template <class T>
void dropOldest(std::vector<T>& record, size_t keep, uint64_t& dropped) {
  if (record.size() < 2 * keep) return;
  const size_t gone = record.size() - keep;
  record.erase(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(gone));
  dropped += gone;
}

}  // namespace ember
