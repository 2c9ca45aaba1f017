// Helpers of the course tool tests: compiling a source folder in memory, a scratch folder.
#pragma once

#include <filesystem>
#include <string>

#include "course_compiler.h"
#include "data_set_image.h"
#include "source_reader.h"

namespace zeft::course::testing {

// Reads and compiles a data set folder; fails the test on errors.
DataSetImage compile_folder(const std::filesystem::path& folder);

// Compiles both data sets of a source course (SOURCE/part1, SOURCE/part2) into `folder`, with NAME.
void build_course(const std::filesystem::path& source, const std::filesystem::path& folder);

// Empty when `text` equals the golden file; otherwise the first line that differs. With
// ZEFT_UPDATE_GOLDEN=1 the file is written anew instead.
std::string compare_text_with_golden(const std::string& text, const std::filesystem::path& file);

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
