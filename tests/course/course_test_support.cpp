/*
 * Turns course source folders into data set images and, for tests that need files, into a built
 * course: both parts are compiled and written to one folder, then the learner file is added.
 */
#include "course_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace zeft::course::testing {

DataSetImage compile_folder(const std::filesystem::path& folder) {
  Diagnostics d;
  std::optional<DataSet> set = read_data_set(folder, d);
  EXPECT_TRUE(set.has_value()) << folder;
  // EXPECT_TRUE does not leave the function, so this return keeps the empty optional from being
  // dereferenced.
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

}  // namespace zeft::course::testing
