/*
 * Turns built data sets back into source files and checks that nothing is lost or overwritten on
 * the way. The round trip compiles a source folder, decodes the image, writes it out as sources
 * and compiles those again, so a fault in any of these steps shows as differing bytes. The other
 * tests take the dump alone: its guard against overwriting, its division into files, and its
 * behaviour on random bytes.
 */
#include <gtest/gtest.h>

#include <random>

#include "course_dumper.h"
#include "course_test_support.h"
#include "source_writer.h"

namespace zeft::course {
namespace {

using testing::compile_folder;
using testing::TempFolder;

struct Course {
  const char* name;
  std::string folder;
};

void PrintTo(const Course& c, std::ostream* os) { *os << c.folder; }

class RoundTrip : public ::testing::TestWithParam<Course> {};

// build -> dump -> build gives the same bytes, for every data set of the course.
TEST_P(RoundTrip, DumpedSourcesBuildTheSameBytes) {
  // Each course gets a folder of its own name, so the cases cannot meet in one another's dumped
  // sources.
  TempFolder scratch(std::string("zeft_round_trip_") + GetParam().name);
  for (int part : {1, 2}) {
    const DataSetImage first = compile_folder(GetParam().folder + "/part" + std::to_string(part));
    const DataSet decoded = decode_data_set(first);
    const auto sources = scratch.path() / ("part" + std::to_string(part));
    ASSERT_EQ(write_source_folder(decoded, sources, false), "");
    const DataSetImage second = compile_folder(sources);
    // The files are compared one by one so that a failure tells which of them differs.
    EXPECT_EQ(first.frames, second.frames) << "part " << part;
    EXPECT_EQ(first.texts, second.texts) << "part " << part;
    EXPECT_EQ(first.hints, second.hints) << "part " << part;
    EXPECT_EQ(first.practice, second.practice) << "part " << part;
  }
}

INSTANTIATE_TEST_SUITE_P(Courses, RoundTrip,
                         ::testing::Values(Course{"fixture", ZEFT_COURSE_FIXTURES "/full"},
                                           Course{"shipped", ZEFT_SOURCE_DIR "/course"}),
                         [](const auto& p) { return std::string(p.param.name); });

// The three calls share one folder, so their order matters: the first fills it, the second must be
// refused because of those files, and the third may replace them. An empty string means success.
TEST(Dump, RefusesToOverwriteSourcesUnlessAsked) {
  TempFolder scratch("zeft_dump_refuses");
  const DataSet decoded = decode_data_set(compile_folder(ZEFT_COURSE_FIXTURES "/full/part2"));
  ASSERT_EQ(write_source_folder(decoded, scratch.path(), false), "");
  EXPECT_NE(write_source_folder(decoded, scratch.path(), false), "");
  EXPECT_EQ(write_source_folder(decoded, scratch.path(), true), "");
}

TEST(Dump, WritesOneFilePerTopicWithTheTopicSaidOnce) {
  const DataSet decoded = decode_data_set(compile_folder(ZEFT_COURSE_FIXTURES "/full/part1"));
  const auto files = write_sources(decoded);
  ASSERT_TRUE(files.count("data_set.toml"));
  EXPECT_EQ(files.at("data_set.toml"), "part = 1\n");
  // Topic numbers are padded to three digits, so topic 4 is in topic-004.toml.
  ASSERT_TRUE(files.count("topic-004.toml"));
  ASSERT_TRUE(files.count("topic-020.toml"));
  const std::string& topic4 = files.at("topic-004.toml");
  EXPECT_NE(topic4.find("\ntopic = 4\n"), std::string::npos);
  // The search starts at the first [[frame]], so the topic may stand only above the frames, which
  // take it from there.
  EXPECT_EQ(topic4.find("\ntopic = ", topic4.find("[[frame]]")), std::string::npos) << topic4;
  // A target in the other data set is written by its part.
  EXPECT_NE(topic4.find("{ goto = \"part2:78\" }"), std::string::npos);
}

// Damaged data files (any bytes at all) still dump: nothing is read outside its file.
TEST(Dump, SurvivesDamagedDataFiles) {
  // The fixed seed repeats the same damage on each run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 20; ++round) {
    DataSetImage image;
    image.part = 1 + round % 2;
    for (auto* file : {&image.frames, &image.texts, &image.hints}) {
      // Lengths from 0 to 4000 give empty files as well as ones that may end in the middle of a
      // record.
      file->resize(static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 4000)(random)));
      for (auto& b : *file) b = static_cast<std::uint8_t>(byte(random));
    }
    const DataSet decoded = decode_data_set(image);
    const auto files = write_sources(decoded);
    // What the random bytes decode to is not checked; the dump need only come to its end and still
    // produce the data set's own file.
    EXPECT_TRUE(files.count("data_set.toml"));
  }
}

}  // namespace
}  // namespace zeft::course
