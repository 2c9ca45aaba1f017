// Helpers of the course tool tests: compiling a source folder in memory, a scratch folder.
#pragma once

#include <filesystem>
#include <string>

#include "course_compiler.h"
#include "data_set_image.h"
#include "source_reader.h"
#include "support/golden.h"

namespace zeft::course::testing {

// Reads and compiles a data set folder; fails the test on errors.
DataSetImage compile_folder(const std::filesystem::path& folder);

// Compiles both data sets of a source course (SOURCE/part1, SOURCE/part2) into `folder`, with NAME.
void build_course(const std::filesystem::path& source, const std::filesystem::path& folder);

// Golden files: the shared helper.
using zeft::testing::compare_text_with_golden;

// A fresh empty folder under the system's temporary folder, removed when the object goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace zeft::course::testing
