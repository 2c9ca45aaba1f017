// play: a part program run on a key script, compared with golden logs.
#include "course_play.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "course_test_support.h"
#include "data_set_image.h"

namespace zeft::course {
namespace {

const std::filesystem::path golden = ZEFT_COURSE_GOLDEN;

struct GoldenPlay {
  const char* file;
  int part;
  const char* keys;
  bool screens;
};

void PrintTo(const GoldenPlay& g, std::ostream* os) { *os << g.file; }

class PlayGolden : public ::testing::TestWithParam<GoldenPlay> {};

// Each run starts from a learner file that says the display is known (colour), as after a return
// from part 2, so part 1 opens at its home frame.
std::filesystem::path returning_learner(const std::filesystem::path& folder) {
  std::vector<std::uint8_t> record = delivered_learner_record();
  record[2] = 0;  // display_mode 0
  auto path = folder / "returning-NAME";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
  return path;
}

TEST_P(PlayGolden, MatchesTheGoldenLog) {
  const GoldenPlay& g = GetParam();
  testing::TempFolder scratch(std::string("zeft_play_") + g.file);
  const auto course = scratch.path() / "course";
  testing::build_course(ZEFT_COURSE_FIXTURES "/full", course);
  PlayRequest request;
  request.course = course;
  request.part = g.part;
  request.keys = g.keys;
  request.learner_file = returning_learner(scratch.path());
  request.every_screen = g.screens;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(play(request, out, err), 0) << err.str();
  EXPECT_EQ(testing::compare_text_with_golden(out.str(), golden / g.file), "");

  // The course folder's own learner file is left as it was: the run works on a copy.
  std::ifstream name(course / "NAME", std::ios::binary);
  std::vector<std::uint8_t> kept((std::istreambuf_iterator<char>(name)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, delivered_learner_record());
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlayGolden,
                         ::testing::Values(
                             // A refused menu key, a wrong and a right answer with their feedback and tunes, the
                             // hand-over to part 2 at its frame 78.
                             GoldenPlay{"play_part1_answer_and_hand_over.txt", 1, "01DIR<Enter>dir a:<Enter><wait>9",
                                        false},
                             // F9 answers for the learner; the leave frame keeps the place (frame 17), Esc goes home,
                             // and the script runs out there.
                             GoldenPlay{"play_part1_leave_frame.txt", 1, "8<F9><wait><Esc>", false},
                             // Part 2 leaves its frames through the launcher; every screen on the way.
                             GoldenPlay{"play_part2_back_to_launcher.txt", 2, "2", true}));

// A learner who takes what F9 takes everywhere, from the home menu on, goes through the five
// topics in the order of the menu: each topic's last menu leads to the next one.
TEST(Play, F9FromTheHomeMenuGoesThroughEveryTopicInOrder) {
  testing::TempFolder scratch("zeft_play_default_route");
  PlayRequest request;
  request.course = ZEFT_COURSE_DIR;
  request.part = 1;
  for (int i = 0; i < 400; ++i) request.keys += "<F9><wait>";
  request.learner_file = returning_learner(scratch.path());
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(play(request, out, err), 0) << err.str();

  const char* topic_starts[] = {"frame 10 of part 1", "frame 1 of part 2", "frame 40 of part 1", "frame 100 of part 1",
                                "frame 59 of part 2", "frame 77 of part 2"};  // the last before the drills of part 2
  const std::string log = out.str();
  std::size_t at = log.find("frame 4 of part 1\n");
  ASSERT_NE(at, std::string::npos) << log;
  for (const char* start : topic_starts) {
    at = log.find(std::string(start) + "\n", at);
    ASSERT_NE(at, std::string::npos) << start << " not reached in order:\n" << log;
  }
}

TEST(Play, AMalformedScriptIsAWrongCommandLine) {
  testing::TempFolder scratch("zeft_play_bad_script");
  testing::build_course(ZEFT_COURSE_FIXTURES "/full", scratch.path());
  PlayRequest request;
  request.course = scratch.path();
  request.keys = "<NoSuchKey>";
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(play(request, out, err), 2);
  EXPECT_NE(err.str().find("unknown key <nosuchkey>"), std::string::npos) << err.str();
}

TEST(Play, MissingCourseDataIsReported) {
  testing::TempFolder scratch("zeft_play_no_data");
  PlayRequest request;
  request.course = scratch.path();
  request.keys = "1";
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(play(request, out, err), 1);
  EXPECT_NE(err.str().find("PC2DR1"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace zeft::course
