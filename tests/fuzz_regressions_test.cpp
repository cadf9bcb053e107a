// Every input that once crashed, hung or tripped a sanitizer in a fuzz target, replayed through
// the same entry (fuzz/FuzzTargets.h): each must simply return. tools/fuzz.sh saves a failing
// input as build-fuzz/crash-TARGET-*; it goes under tests/fixtures/fuzz/TARGET/ with its fix.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(FuzzRegressions, EveryRecordedInputReturns) {
  const struct {
    const char* dir;
    void (*entry)(std::string_view);
  } targets[] = {{"store", ember::fuzz::storeFile},
                 {"scene", ember::fuzz::sceneFile},
                 {"script", ember::fuzz::scriptFile},
                 {"recording", ember::fuzz::recordingFile}};
  const fs::path root = fs::path(EMBER_TEST_DIR) / "fixtures" / "fuzz";
  int replayed = 0;
  for (const auto& t : targets)
    for (const auto& e : fs::directory_iterator(root / t.dir)) {
      if (!e.is_regular_file() || e.path().filename() == "README") continue;
      SCOPED_TRACE(e.path().string());
      t.entry(readAll(e.path()));  // a failure aborts under the sanitizers, as in the fuzzer
      ++replayed;
    }
  EXPECT_GT(replayed, 0);
}

}  // namespace
