// Every input that ever broke a fuzz harness (fuzz/regressions/<harness>/), and every seed of its
// corpus, replayed through the same harness in the normal test suite: a fault found once stays
// fixed in every build, sanitizers or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harnesses.h"

namespace zeft::reliability {
namespace {

struct Case {
  const fuzz::Harness* harness;
  std::filesystem::path file;
};

std::vector<Case> all_cases() {
  std::vector<Case> cases;
  for (const fuzz::Harness& harness : fuzz::harnesses) {
    for (const char* kind : {"regressions", "corpus"}) {
      const std::filesystem::path folder = std::filesystem::path(ZEFT_FUZZ_DIR) / kind / harness.name;
      std::error_code ec;
      for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
          cases.push_back({&harness, entry.path()});
      }
    }
  }
  return cases;
}

class FuzzReplay : public ::testing::TestWithParam<Case> {};

TEST_P(FuzzReplay, RunsCleanThroughItsHarness) {
  const Case& c = GetParam();
  std::ifstream in(c.file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A broken promise aborts the test program, naming it on stderr; getting here is the pass.
  c.harness->run(fuzz::Input(bytes.data(), bytes.size()));
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  std::string name = std::string(info.param.harness->name) + "_" +
                     info.param.file.parent_path().parent_path().filename().string() + "_" +
                     info.param.file.filename().string();
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Committed, FuzzReplay, ::testing::ValuesIn(all_cases()), case_name);

TEST(FuzzReplay, EveryHarnessHasASeedCorpus) {
  for (const fuzz::Harness& harness : fuzz::harnesses) {
    const auto folder = std::filesystem::path(ZEFT_FUZZ_DIR) / "corpus" / harness.name;
    EXPECT_TRUE(std::filesystem::is_directory(folder) && !std::filesystem::is_empty(folder)) << folder;
  }
}

}  // namespace
}  // namespace zeft::reliability
