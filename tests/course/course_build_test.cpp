// The course folder that the build leaves: the six data files compiled from the shipped lessons,
// and the delivered learner file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "course_test_support.h"

namespace zeft::course {
namespace {

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CourseBuild, LeavesTheDataFilesOfTheShippedLessons) {
  const std::filesystem::path course = ZEFT_COURSE_DIR;
  for (int part : {1, 2}) {
    const DataSetImage expected = testing::compile_folder(ZEFT_SOURCE_DIR "/course/part" + std::to_string(part));
    const std::vector<std::string> names = data_set_file_names(part);
    EXPECT_EQ(file_bytes(course / names[0]), expected.frames) << names[0];
    EXPECT_EQ(file_bytes(course / names[1]), expected.texts) << names[1];
    EXPECT_EQ(file_bytes(course / names[2]), expected.hints) << names[2];
    EXPECT_EQ(file_bytes(course / practice_file_name(part)), expected.practice) << practice_file_name(part);
  }
}

TEST(CourseBuild, LeavesALearnerFile) {
  // Its content is the learner's once the course has run there; its size is fixed.
  EXPECT_EQ(file_bytes(std::filesystem::path(ZEFT_COURSE_DIR) / "NAME").size(), 128u);
}

}  // namespace
}  // namespace zeft::course
