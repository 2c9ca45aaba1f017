// The course folder that the build leaves: the six data files compiled from the shipped lessons,
// and the delivered learner file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "course_data/course_records.h"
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

// The shipped course is far below the limit the programs read; a set with a file beyond it is not
// written at all (the programs would refuse it), and the set already there stays whole.
TEST(CourseBuild, WritesNoDataSetWithAFileBeyondTheLimit) {
  const DataSetImage shipped = testing::compile_folder(ZEFT_SOURCE_DIR "/course/part1");
  for (const auto* bytes : {&shipped.frames, &shipped.texts, &shipped.hints, &shipped.practice})
    EXPECT_LT(bytes->size() * 20, course_data::course_file_size_limit);

  testing::TempFolder scratch("zeft_build_limit");
  ASSERT_EQ(write_data_set_image(shipped, scratch.path()), "");
  DataSetImage huge = shipped;
  huge.frames.resize(huge.frames.size() + 70);
  huge.practice.resize(course_data::course_file_size_limit + 1);
  const std::string problem = write_data_set_image(huge, scratch.path());
  EXPECT_NE(problem.find("PC2DOS1: 16777217 bytes, more than 16 MB"), std::string::npos) << problem;
  EXPECT_EQ(file_bytes(scratch.path() / "PC2DR1"), shipped.frames) << "nothing of the set was written";
  EXPECT_EQ(file_bytes(scratch.path() / "PC2DOS1"), shipped.practice);
}

}  // namespace
}  // namespace zeft::course
