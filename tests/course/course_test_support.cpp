#include "course_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace zeft::course::testing {

DataSetImage compile_folder(const std::filesystem::path& folder) {
  Diagnostics d;
  std::optional<DataSet> set = read_data_set(folder, d);
  EXPECT_TRUE(set.has_value()) << folder;
  if (!set) return {};
  DataSetImage image = compile_data_set(*set, d);
  for (const Diagnostic& x : d.all())
    if (x.severity == Severity::error) ADD_FAILURE() << format(x);
  return image;
}

void build_course(const std::filesystem::path& source, const std::filesystem::path& folder) {
  for (int part : {1, 2}) {
    const DataSetImage image = compile_folder(source / ("part" + std::to_string(part)));
    EXPECT_EQ(write_data_set_image(image, folder), "");
  }
  bool written = false;
  EXPECT_EQ(deliver_learner_file(folder, written), "");
}

std::string compare_text_with_golden(const std::string& text, const std::filesystem::path& file) {
  const char* update = std::getenv("ZEFT_UPDATE_GOLDEN");
  if (update && std::string_view(update) == "1") {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return out ? "" : "cannot write " + file.string();
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return file.string() + " is missing; run the tests with ZEFT_UPDATE_GOLDEN=1 to write it";
  const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (expected == text) return "";
  std::istringstream want(expected);
  std::istringstream got(text);
  std::string a;
  std::string b;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(want, a));
    const bool more_b = static_cast<bool>(std::getline(got, b));
    if (!more_a && !more_b) break;
    if (a != b || more_a != more_b)
      return file.filename().string() + " line " + std::to_string(line) + ":\n  expected: " + a + "\n  actual:   " + b;
  }
  return file.filename().string() + " differs";
}

ScratchFolder::ScratchFolder(const std::string& name)
    : path_(std::filesystem::temp_directory_path() / (name + "." + std::to_string(::getpid()))) {
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace zeft::course::testing
