// What the fuzzers feed, one entry per reader of outside data. Each takes any bytes and must
// return: no crash, no sanitizer report, no exception, no hang. The fuzz mains (fuzz_*.cpp) call
// these, and the regression test replays every input that once failed (tests/fixtures/fuzz/).
#pragma once

#include <string_view>

namespace ember::fuzz {

// The store file reader; a store it accepts must write back to the same entries.
void storeFile(std::string_view bytes);
// The scene loader with the game's content (shared templates, controllers, art): the bytes as a
// scene file, and, when they are a single object, as a template that a scene copies.
void sceneFile(std::string_view bytes);
// The automation script parser.
void scriptFile(std::string_view bytes);
// The recording reader, every record it accepts read back, and the replay's check of them.
void recordingFile(std::string_view bytes);

}  // namespace ember::fuzz
