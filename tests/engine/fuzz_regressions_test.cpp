// Every input the fuzzers ever broke a reader with (fuzz/regressions/NAME), and their seeds
// (fuzz/corpus/NAME), replayed through the fuzz targets' own entry functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "fuzz/FuzzEntries.h"

namespace furrow::fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file()) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

class FuzzRegressions : public ::testing::TestWithParam<Entry> {};

}  // namespace

// Readable case names in test lists and failure messages.
void PrintTo(const Entry& e, std::ostream* os) { *os << e.name; }

namespace {

TEST_P(FuzzRegressions, KeptInputsKeepEveryPromise) {
  const Entry& entry = GetParam();
  const fs::path root = FURROW_FUZZ_DIR;
  auto seeds = filesIn(root / "corpus" / entry.name);
  EXPECT_FALSE(seeds.empty()) << "no seeds in " << (root / "corpus" / entry.name);
  auto inputs = filesIn(root / "regressions" / entry.name);
  inputs.insert(inputs.end(), seeds.begin(), seeds.end());
  for (const fs::path& input : inputs) EXPECT_EQ(entry.run(detail::readBytes(input)), "") << input;
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegressions, ::testing::ValuesIn(kEntries),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace furrow::fuzz
