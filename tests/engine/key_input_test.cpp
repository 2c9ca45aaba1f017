/*
 * Drives the key-reading functions with scripted keys and checks what each key leaves in the
 * engine: the key itself, the quit, back and skip flags, next_frame and the hint line. A test
 * describes its frame in the course first, then calls start, which writes the files, and show,
 * which draws the frame; only then does it type and read. The number of keyboard polls tells a
 * single wait from a counted pause. The hint cases also look at cells, colours and cursor, because
 * showing a hint must not disturb the input going on around it.
 */
#include "engine/key_input.h"

#include "engine_fixture.h"

namespace zeft::engine {
namespace {

using KeyInput = EngineTest;

struct HotKeyCase {
  const char* script;
  int data_set;
  int frame;  // on screen (next_frame while the handler waits)
  int quit_flag, back_flag, skip_flag;
  int next_frame;
};

class HotKeys : public EngineTest, public ::testing::WithParamInterface<HotKeyCase> {};

TEST_P(HotKeys, SetTheFlagsAndTheNextFrame) {
  const auto& c = GetParam();
  // The frame is described in the files of the data set that start opens below; in the other set
  // the topic would not be found.
  auto& f = c.data_set == 0 ? course.part1(c.frame) : course.part2(c.frame);
  // 42 differs from the frame numbers and home frames in the table, so a next_frame of 42 can only
  // come from the topic.
  f.topic = 42;
  Engine& e = start(0, c.data_set);
  show(c.frame);
  // With all three raised beforehand, a key that merely left a flag alone would fail: "A" has to
  // bring them all back to 0.
  e.quit_flag = e.back_flag = e.skip_flag = 1;  // flags describe the last key only
  type(c.script);
  read_key(e);
  EXPECT_EQ(e.quit_flag, c.quit_flag);
  EXPECT_EQ(e.back_flag, c.back_flag);
  EXPECT_EQ(e.skip_flag, c.skip_flag);
  EXPECT_EQ(e.next_frame, c.next_frame);
  EXPECT_EQ(e.key_copy, e.key);
}

// Numbers above 500 in the part-2 data set name part-1 frames, so 504 is home frame 4 seen from
// there. The cases are named by index because a test name may not hold characters such as "<".
INSTANTIATE_TEST_SUITE_P(
    Keys, HotKeys,
    ::testing::Values(HotKeyCase{"<Esc>", 0, 7, 1, 0, 0, 4},     // home
                      HotKeyCase{"<Esc>", 1, 80, 1, 0, 0, 504},  // home, named from the part-2 data set
                      HotKeyCase{"<F7>", 0, 1, 0, 1, 0, 42},     // the topic in the part-1 data set
                      HotKeyCase{"<F7>", 1, 1, 0, 1, 0, 504},    // these part-2 frames lead home
                      HotKeyCase{"<F7>", 1, 59, 0, 1, 0, 504}, HotKeyCase{"<F7>", 1, 78, 0, 1, 0, 504},
                      HotKeyCase{"<F7>", 1, 111, 0, 1, 0, 504},
                      HotKeyCase{"<F7>", 1, 60, 0, 1, 0, 42},  // others to their topic
                      HotKeyCase{"<F9>", 0, 7, 0, 0, 1, 7},
                      HotKeyCase{"A", 0, 7, 0, 0, 0, 7},  // one-character 65, 66, 67 are letters
                      HotKeyCase{"B", 0, 7, 0, 0, 0, 7}, HotKeyCase{"C", 0, 7, 0, 0, 0, 7},
                      HotKeyCase{"<Right>", 0, 7, 0, 0, 0, 7}, HotKeyCase{"<Ctrl+Break>", 0, 7, 0, 0, 0, 7}),
    [](const ::testing::TestParamInfo<HotKeyCase>& p) { return "case" + std::to_string(p.index); });

TEST_F(KeyInput, ReadKeyWaitsWithoutPollingAndShowsTheCursor) {
  course.part1(1);
  start();
  show(1);
  // The cursor is placed and hidden by hand, so the checks show that read_key turns it on without
  // moving it.
  screen().locate(12, 34);
  screen().show_cursor(false);
  type("x");
  read_key(*engine);
  EXPECT_EQ(engine->key, "x");
  EXPECT_EQ(machine.keyboard().polls_used(), 1) << "one wait, not a poll loop";
  EXPECT_TRUE(screen().cursor_visible());
  EXPECT_EQ(screen().cursor_row(), 12);
  EXPECT_EQ(screen().cursor_col(), 34);
}

TEST_F(KeyInput, FlushKeysDiscardsTypedAheadKeysWithoutTheHotKeyStep) {
  course.part1(7);
  start();
  show(7);
  type("<ahead><Esc>ab</ahead>c");
  // Had the Esc gone through the hot-key step, quit_flag would be 1 and next_frame 4.
  flush_keys(*engine);
  EXPECT_EQ(engine->key, "");
  EXPECT_EQ(engine->quit_flag, 0);
  EXPECT_EQ(engine->next_frame, 7);
  // "c" stands outside the typed-ahead stretch, so the flush leaves it for the next read.
  await_key(*engine);
  EXPECT_EQ(engine->key, "c");
}

TEST_F(KeyInput, F8ShowsTheHintLineAndReadKeyGoesOn) {
  auto& f = course.part1(3);
  f.back = 1;
  f.text = {{20, 1, bg(5) + std::string(80, ' ')}};  // the hint lands on a magenta stretch
  f.hint = {14, 20, 30, "DIR - оглавление"};
  Engine& e = start();
  show(3);
  // Colours and cursor get values the hint does not use, so the checks after the key show that
  // they are put back.
  screen().set_colours(3, 1);
  screen().locate(5, 6);
  type("<F8>z");
  read_key(e);
  EXPECT_EQ(e.key, "z");
  EXPECT_EQ(e.hint_shown, 1);
  // The hint line is 25 cells wide: 5 for the prefix, 16 for this text and 4 blanks. From column
  // 30 it ends in column 54.
  EXPECT_EQ(text_at(20, 30, 25), "ДОС: DIR - оглавление    ");
  // Background 5 and hint colour 14 give 5 * 16 + 14 = 0x5E.
  EXPECT_EQ(attr(20, 30), 0x5E) << "hint colour on the background already there";
  EXPECT_EQ(attr(20, 54), 0x5E);
  EXPECT_EQ(screen().cursor_row(), 5);
  EXPECT_EQ(screen().cursor_col(), 6);
  EXPECT_EQ(screen().foreground(), 3);
  EXPECT_EQ(screen().background(), 1);

  erase_feedback(e);
  EXPECT_EQ(text_at(20, 30, 25), std::string(25, ' '));
}

TEST_F(KeyInput, F8OnAMonochromeDisplayShowsGreyOnBlack) {
  course.part1(3).hint = {14, 2, 1, "подсказка"};
  Engine& e = start(1);
  show(3);
  type("<F8>z");
  read_key(e);
  // The record asks for colour 14, yet display mode 1 draws in attribute 7.
  EXPECT_EQ(attr(2, 1), 7);
  EXPECT_EQ(text_at(2, 1, 14), "ДОС: подсказка");
}

TEST_F(KeyInput, AHintNearTheEndOfItsRowIsCutThereAndNothingScrolls) {
  course.part1(3).hint = {14, 24, 70, "TIME - время"};
  Engine& e = start();
  show(3);
  // A scroll would move this row, so it serves as a witness both for the drawing and for the
  // erasing below.
  screen().write_cells(23, 1, 'r', 7, 80);
  type("<F8>z");
  read_key(e);
  // Columns 70 to 80 leave 11 of the 25 cells.
  EXPECT_EQ(text_at(24, 70, 11), "ДОС: TIME -");
  EXPECT_EQ(row_text(23), std::string(80, 'r'));
  EXPECT_EQ(row_text(25), "");
  erase_feedback(e);
  EXPECT_EQ(row_text(24), "");
  EXPECT_EQ(row_text(23), std::string(80, 'r'));
}

struct NoHintCase {
  int row;
  int col;
};

class HintNotShown : public EngineTest, public ::testing::WithParamInterface<NoHintCase> {};

TEST_P(HintNotShown, F8DoesNothingVisible) {
  course.part1(3).hint = {14, GetParam().row, GetParam().col, "hint"};
  Engine& e = start();
  show(3);
  // This is a copy of the screen, not a reference, so it keeps the state from before F8.
  const platform::TextScreen before = screen();
  type("<F8>z");
  read_key(e);
  EXPECT_EQ(e.key, "z");
  EXPECT_EQ(e.hint_shown, 0);
  EXPECT_EQ(platform::screen_text(screen()), platform::screen_text(before));
}

// Row 0: the frame has no hint. The others lie off the screen.
INSTANTIATE_TEST_SUITE_P(Places, HintNotShown,
                         ::testing::Values(NoHintCase{0, 10}, NoHintCase{26, 10}, NoHintCase{255, 10},
                                           NoHintCase{10, 80}, NoHintCase{10, 0}));

TEST_F(KeyInput, TimedPauseRunsOutWithoutTouchingTheFlags) {
  course.part1(1);
  Engine& e = start();
  show(1);
  // The flag is raised to show that a pause without a key leaves it alone, where read_key would
  // set it anew for the key it took.
  e.quit_flag = 1;
  type("<wait>");
  timed_pause(e);
  EXPECT_EQ(e.key, "");
  EXPECT_EQ(e.quit_flag, 1);
  EXPECT_EQ(machine.keyboard().polls_used(), timed_pause_polls);
}

TEST_F(KeyInput, AKeyEndsTheTimedPauseEarly) {
  course.part1(7);
  Engine& e = start();
  show(7);
  type("<Esc>");
  timed_pause(e);
  // An ending key goes through the same hot-key step as in read_key: Esc in frame 7 sets the flag
  // and leads to frame 4.
  EXPECT_EQ(e.quit_flag, 1);
  EXPECT_EQ(e.next_frame, 4);
  EXPECT_EQ(machine.keyboard().polls_used(), 1);
}

TEST_F(KeyInput, F8DuringTheTimedPauseShowsTheHintAndStartsTheCountAgain) {
  course.part1(1).hint = {14, 3, 3, "hint"};
  Engine& e = start();
  show(1);
  type("<F8><wait>");
  timed_pause(e);
  EXPECT_EQ(e.key, "");
  EXPECT_EQ(e.hint_shown, 1);
  // F8 takes one poll and is not handed back as the key.
  EXPECT_EQ(machine.keyboard().polls_used(), 1 + timed_pause_polls) << "a full count after the F8";
}

TEST_F(KeyInput, AHintRecordBeyondTheEndOfItsFileIsACourseError) {
  course.part1(1);
  Engine& e = start();
  show(1);
  // No frame is loaded for 40. The hint record is looked up by next_frame when F8 is pressed, so
  // the error comes out of read_key.
  e.next_frame = 40;  // no such record in PC2REF1
  type("<F8>");
  try {
    read_key(e);
    // Without this line a read that raised no error would let the test pass.
    FAIL() << "no error";
  } catch (const CourseError& error) {
    EXPECT_STREQ(error.what(), "Файл курса PC2REF1: нет записи 40.");
  }
}

}  // namespace
}  // namespace zeft::engine
