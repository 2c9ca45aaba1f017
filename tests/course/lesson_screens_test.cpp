// The shipped part-1 lessons as the engine draws them: golden screens of key frames, and the screen
// places that the frames' handlers write to, which the lesson text must leave free.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course_data/course_records.h"
#include "engine/data_sets.h"
#include "frame_show.h"
#include "platform/plain_file.h"
#include "platform/record_file.h"
#include "platform/text_screen.h"
#include "support/golden.h"

namespace zeft::course {
namespace {

const std::filesystem::path course = ZEFT_COURSE_DIR;
const std::filesystem::path golden = ZEFT_COURSE_GOLDEN;

platform::TextScreen draw(int frame, bool mono = false, int part = 1) {
  std::string error;
  auto screen = draw_frame({course, part, frame, mono}, error);
  EXPECT_TRUE(screen.has_value()) << "frame " << frame << ": " << error;
  return screen.value_or(platform::TextScreen{});
}

std::string row_text(const platform::TextScreen& screen, int row, int first = 1, int last = 80) {
  std::string text;
  for (int col = first; col <= last; ++col) text += static_cast<char>(screen.char_at(row, col));
  return text;
}

bool row_is_blank(const platform::TextScreen& screen, int row) {
  return row_text(screen, row).find_first_not_of(' ') == std::string::npos;
}

struct GoldenFrame {
  const char* file;
  int frame;
  bool mono;
  int part = 1;  // the data set
};

void PrintTo(const GoldenFrame& g, std::ostream* os) { *os << g.file; }

class LessonGolden : public ::testing::TestWithParam<GoldenFrame> {};

TEST_P(LessonGolden, MatchesTheGoldenScreen) {
  const GoldenFrame& g = GetParam();
  EXPECT_EQ(zeft::testing::compare_with_golden(draw(g.frame, g.mono, g.part), golden / g.file), "");
}

// The home menu in colour and on a monochrome display, the keyboard's five-keys frame (key caps
// drawn with another background, reverse video in monochrome), the TIME exercise, the frame that
// tells how the course is used, and the leave frames of both data sets, whose texts say what F10
// and a later start do.
INSTANTIATE_TEST_SUITE_P(Frames, LessonGolden,
                         ::testing::Values(GoldenFrame{"lesson_part1_home_colour.txt", 4, false},
                                           GoldenFrame{"lesson_part1_home_mono.txt", 4, true},
                                           GoldenFrame{"lesson_part1_five_keys_mono.txt", 17, true},
                                           GoldenFrame{"lesson_part1_time_colour.txt", 107, false},
                                           GoldenFrame{"lesson_part1_how_to_use_colour.txt", 3, false},
                                           GoldenFrame{"lesson_part1_leave_colour.txt", 184, false},
                                           GoldenFrame{"lesson_part2_leave_colour.txt", 184, false, 2}));

struct FreeRows {
  const char* why;
  int frame;
  std::vector<int> rows;
};

void PrintTo(const FreeRows& f, std::ostream* os) { *os << "frame " << f.frame << ": " << f.why; }

class LessonFreeRows : public ::testing::TestWithParam<FreeRows> {};

TEST_P(LessonFreeRows, LeavesTheHandlersRowsEmpty) {
  const FreeRows& f = GetParam();
  const platform::TextScreen screen = draw(f.frame);
  for (const int row : f.rows) EXPECT_TRUE(row_is_blank(screen, row)) << "row " << row << ": " << row_text(screen, row);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, LessonFreeRows,
    ::testing::Values(FreeRows{"the resume question, the greeting and the refusal", 1, {20, 21, 22, 24}},
                      FreeRows{"the TIME prompt and the status line", 107, {21, 22, 23, 24, 25}},
                      FreeRows{"the DATE prompt and the status line", 112, {21, 22, 23, 24, 25}},
                      FreeRows{"the runaway alarm", 48, {18, 19, 20, 21, 22, 23, 24, 25}},
                      FreeRows{"the verdict of the memory exercise", 28, {25}}));

// The memory exercise restores "    ____" on the answer rows for another try, and the marks and the
// echoed digits land there: the frame must draw exactly that.
TEST(LessonScreens, TheMemoryExerciseDrawsItsFiveAnswerPlaces) {
  const platform::TextScreen screen = draw(28);
  for (int row = 3; row <= 11; row += 2) EXPECT_EQ(row_text(screen, row, 1, 9), "    ____ ") << "row " << row;
}

// The note of the BATCH list scrolls the screen up four rows and lands on rows 21-22; it reads as
// item 6 only when the list runs down to row 24.
TEST(LessonScreens, TheBatchListEndsOnTheRowAboveItsNote) {
  const platform::TextScreen screen = draw(50);
  EXPECT_FALSE(row_is_blank(screen, 24));
  EXPECT_TRUE(row_is_blank(screen, 25));
}

// The type of each frame of the built part-1 data set (0 where a record is unused).
std::vector<int> part1_frame_types() {
  platform::RecordFile file(course / course_data::data_set_files[0].frame_file, course_data::frame_record_length,
                            platform::read_plain_file);
  std::vector<int> types(1, 0);
  for (long n = 1; n <= file.record_count() && file.read(n) == platform::RecordStatus::ok; ++n)
    types.push_back(course_data::FrameRecord(file.view()).type_code() % 100);
  return types;
}

// Row 25 belongs to the engine's prompts: no frame of part 1 writes there. A practice frame's own
// handler names its keys there.
TEST(LessonScreens, NoFrameWritesOnTheStatusLine) {
  constexpr int practice_type = 30;
  const std::vector<int> types = part1_frame_types();
  int frames = 0;
  for (int frame = 1; frame <= 500; ++frame) {
    const bool practice =
        frame < static_cast<int>(types.size()) && types[static_cast<std::size_t>(frame)] == practice_type;
    std::string error;
    const auto screen = draw_frame({course, 1, frame, false}, error);
    if (!screen) continue;
    ++frames;
    if (practice) continue;
    EXPECT_TRUE(row_is_blank(*screen, 25)) << "frame " << frame << ": " << row_text(*screen, 25);
  }
  EXPECT_GT(frames, 0);
}

}  // namespace
}  // namespace zeft::course
