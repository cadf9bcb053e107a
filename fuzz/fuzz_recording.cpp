// libFuzzer entry: see FuzzTargets.h.
#include <cstddef>
#include <cstdint>

#include "FuzzTargets.h"

// Passes the bytes on as a view, uncopied; a failed check aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ember::fuzz::recordingFile({reinterpret_cast<const char*>(data), size});
  return 0;
}
