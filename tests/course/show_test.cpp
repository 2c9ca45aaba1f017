// show: a frame of a built course drawn by the engine, compared with golden screens.
#include <gtest/gtest.h>

#include "ansi_screen.h"
#include "course_test_support.h"
#include "frame_show.h"
#include "support/golden.h"

namespace zeft::course {
namespace {

const std::filesystem::path golden = ZEFT_COURSE_GOLDEN;

class Show : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new testing::TempFolder("zeft_show");
    testing::build_course(ZEFT_COURSE_FIXTURES "/full", scratch_->path());
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  static platform::TextScreen draw(int part, int frame, bool mono) {
    std::string error;
    auto screen = draw_frame({scratch_->path(), part, frame, mono}, error);
    EXPECT_TRUE(screen.has_value()) << error;
    return screen.value_or(platform::TextScreen{});
  }
  static inline testing::TempFolder* scratch_ = nullptr;
};

struct GoldenFrame {
  const char* file;
  int part;
  int frame;
  bool mono;
};

void PrintTo(const GoldenFrame& g, std::ostream* os) { *os << g.file; }

class ShowGolden : public Show, public ::testing::WithParamInterface<GoldenFrame> {};

// Frame 2 has box drawing, every colour code, backgrounds and a tabulation; frame 10 has explicit
// pieces on one row of a cleared screen and on the status row.
TEST_P(ShowGolden, MatchesTheGoldenScreen) {
  const GoldenFrame& g = GetParam();
  const std::string difference = zeft::testing::compare_with_golden(draw(g.part, g.frame, g.mono), golden / g.file);
  EXPECT_EQ(difference, "");
}

INSTANTIATE_TEST_SUITE_P(Frames, ShowGolden,
                         ::testing::Values(GoldenFrame{"show_part1_frame2_colour.txt", 1, 2, false},
                                           GoldenFrame{"show_part1_frame2_mono.txt", 1, 2, true},
                                           GoldenFrame{"show_part1_frame10_colour.txt", 1, 10, false}));

TEST_F(Show, AnUnusedOrMissingFrameIsAnError) {
  std::string error;
  EXPECT_FALSE(draw_frame({scratch_->path(), 1, 3, false}, error));
  EXPECT_NE(error.find("part 1 has no frame 3"), std::string::npos) << error;
  EXPECT_FALSE(draw_frame({scratch_->path(), 2, 400, false}, error));
  EXPECT_NE(error.find("PC2DR2"), std::string::npos) << error;
}

TEST(ShowNames, FramesAreNamedByNumberOrPart) {
  EXPECT_EQ(parse_frame_name("12", 1), (std::pair{1, 12}));
  EXPECT_EQ(parse_frame_name("12", 2), (std::pair{2, 12}));
  EXPECT_EQ(parse_frame_name("part2:78", 1), (std::pair{2, 78}));
  EXPECT_FALSE(parse_frame_name("0", 1));
  EXPECT_FALSE(parse_frame_name("501", 1));
  EXPECT_FALSE(parse_frame_name("part3:1", 1));
  EXPECT_FALSE(parse_frame_name("12x", 1));
}

// The terminal's colour numbers have red and blue the other way round; bright colours are 90-97.
TEST(Ansi, MapsPcAttributesToTerminalColours) {
  EXPECT_EQ(sgr_of(0x1E), "\x1b[0;93;44m");    // yellow on blue
  EXPECT_EQ(sgr_of(0x4C), "\x1b[0;91;41m");    // light red on red
  EXPECT_EQ(sgr_of(0x84), "\x1b[0;31;40;5m");  // red, blinking
  EXPECT_EQ(sgr_of(0x70), "\x1b[0;30;47m");    // reverse video
  EXPECT_EQ(sgr_of(0x03), "\x1b[0;36;40m");    // cyan
}

}  // namespace
}  // namespace zeft::course
