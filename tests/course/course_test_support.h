// Helpers of the course tool tests: compiling a source folder in memory, a scratch folder.
#pragma once

#include <filesystem>
#include <string>

#include "course_compiler.h"
#include "data_set_image.h"
#include "source_reader.h"
#include "support/golden.h"
#include "support/temp_folder.h"

namespace zeft::course::testing {

// Reads and compiles a data set folder; fails the test on errors.
DataSetImage compile_folder(const std::filesystem::path& folder);

// Compiles both data sets of a source course (SOURCE/part1, SOURCE/part2) into `folder`, with NAME.
void build_course(const std::filesystem::path& source, const std::filesystem::path& folder);

// Golden files: the shared helper.
using zeft::testing::compare_text_with_golden;

using zeft::testing::TempFolder;

}  // namespace zeft::course::testing
