// The drills of the drill table on the drill course: each lesson driven frame by frame until its
// line stands whole on the screen, and the drills with their own course (39, 56, 57, 59, 60).
#include <gtest/gtest.h>

#include <vector>

#include "drill_harness.h"
#include "engine/answers.h"
#include "part2/drill_table.h"

namespace zeft::part2::testing {
namespace {

// One frame of a lesson: the keys that complete its drill and the frame that the drill must then
// choose.
struct LessonFrame {
  int frame;
  const char* keys;
  int next;
};

// A lesson as a chain of frames, in which the `next` of one entry is the frame of the following
// entry. `line` gives the finished word and its place on the screen.
struct LessonCase {
  LessonLine line;
  std::vector<LessonFrame> frames;
  // The word the lesson started from, and where it stands: it must stay as it was typed.
  const char* word;
  // Only the row is kept, because the starting word begins in the same column as the finished
  // line.
  int word_row;
};

// The keys edit the starting word into the lesson's line. In the first lesson F1 recalls Q from
// QWERTYUIOP, u takes the place of W and F1 recalls E, then s takes the place of R and F1 recalls
// T, which gives QUEST. In the second, one, two and three Del keys pass over 1, 34 and 678, while
// F1 recalls 2, 5 and 9.
const LessonCase lessons[] = {
    {quest_line,
     {{frame::qwerty, "qwertyuiop<F5>", frame::quest_q},
      {frame::quest_q, "<F1>", frame::quest_ue},
      {frame::quest_ue, "u<F1>", frame::quest_st},
      {frame::quest_st, "s<F1><Enter>", frame::ins_drill}},
     "QWERTYUIOP@",
     5},
    {line_259,
     {{frame::digits, "1234567890<F5>", frame::del_1},
      {frame::del_1, "<Del>", frame::recall_2},
      {frame::recall_2, "<F1>", frame::del_del_5},
      {frame::del_del_5, "<Del><Del><F1>", frame::del3_9},
      {frame::del3_9, "<Del><Del><Del><F1>", frame::end_259},
      {frame::end_259, "<Enter>", frame::cue}},
     "1234567890@",
     9},
    {compute_line,
     {{frame::cue, "cue<F5>", frame::recall_c},
      {frame::recall_c, "<F1>", frame::ins_omp},
      {frame::ins_omp, "<Ins>omp<Ins>", frame::recall_u},
      {frame::recall_u, "<F1>", frame::ins_t},
      {frame::ins_t, "<Ins>t", frame::end_compute},
      {frame::end_compute, "<F1><Enter>", frame::histake}},
     "CUE@",
     13},
    {mistake_line,
     {{frame::histake, "histake<F5>", frame::type_m},
      {frame::type_m, "m", frame::end_mistake},
      {frame::end_mistake, "<F3><Enter>", frame::struggling}},
     "HISTAKE@",
     17},
    {string_line,
     {{frame::struggling, "struggling<F5>", frame::f2_str},
      {frame::f2_str, "<F2>u", frame::f4_i},
      {frame::f4_i, "<F4>i", frame::end_string},
      {frame::end_string, "<F3><Enter>", frame::esc_line}},
     "STRUGGLING@",
     21},
};

// One rig serves all frames of a lesson, since each drill adds only its own part and the line is
// whole only if the earlier parts survive the loading of the next frame.
TEST(Lessons, EachLessonBuildsItsLineWholeAcrossItsFrames) {
  for (const LessonCase& lesson : lessons) {
    SCOPED_TRACE(lesson.line.word);
    DrillRig rig;
    for (const LessonFrame& f : lesson.frames) {
      SCOPED_TRACE(f.frame);
      // ASSERT ends the test here, because the later frames would build on an unfinished line.
      ASSERT_TRUE(rig.run(f.frame, f.keys)) << "the drill still waits for a key";
      EXPECT_EQ(rig.engine().next_frame, f.next);
    }
    const std::string word = lesson.line.word;
    const int length = static_cast<int>(word.size());
    // The line, a blank after it (Enter draws nothing) and nothing before it.
    EXPECT_EQ(rig.text_at(lesson.line.row, lesson.line.col - 1, length + 2), " " + word + " ");
    EXPECT_EQ(rig.text_at(lesson.word_row, lesson.line.col, static_cast<int>(std::string(lesson.word).size())),
              lesson.word);
    EXPECT_EQ(rig.beeps(), 0);
    EXPECT_EQ(rig.status_line(), "");
  }
}

// A table entry can work through its own handler or through a list of steps. An entry with neither
// would give the learner nothing to do.
TEST(Lessons, EveryDrillTypeHasADrill) {
  for (int type = first_drill_type; type <= last_drill_type; ++type) {
    const Drill* drill = find_drill(type);
    ASSERT_NE(drill, nullptr) << type;
    EXPECT_EQ(drill->frame_type, type);
    EXPECT_TRUE(drill->own_handler != nullptr || drill->step_count > 0) << type;
  }
  // A type outside the table must give null, not a neighbouring entry.
  EXPECT_EQ(find_drill(34), nullptr);
  EXPECT_EQ(find_drill(61), nullptr);
  // 37 and 38 are one handler that tells them apart by frame_type.
  EXPECT_EQ(find_drill(37)->own_handler, find_drill(38)->own_handler);
}

// Beeps and tunes are recorded separately, so a case can expect a tune without a beep. `tunes`
// lists what was played, in order.
struct InsDrillCase {
  const char* name;
  const char* keys;
  int next;
  int beeps;
  std::vector<std::string> tunes;
};

// Unlike the Ins step of ins_omp, which refuses keypad 0 and waits again, this drill accepts it as
// an answer: it plays wrong_tune and branches to num_lock_on. In "x<KP0>" the x accounts for the
// one beep and keypad 0 for the one tune.
TEST(InsDrill, KeypadZeroTakesOnRightWhileInsAndSkipTakeOnWrong) {
  const InsDrillCase cases[] = {
      {"keypad 0: Num Lock is on", "<KP0>", frame::num_lock_on, 0, {engine::wrong_tune}},
      {"Ins: the way on", "<Ins>", frame::digits, 0, {}},
      {"F9: the way on", "<F9>", frame::digits, 0, {}},
      {"another key, then keypad 0", "x<KP0>", frame::num_lock_on, 1, {engine::wrong_tune}},
      {"another key, then Ins", "<Del><Ins>", frame::digits, 1, {}},
      {"Esc", "<Esc>", 504, 0, {}},
  };
  for (const InsDrillCase& c : cases) {
    SCOPED_TRACE(c.name);
    DrillRig rig;
    EXPECT_TRUE(rig.run(frame::ins_drill, c.keys));
    EXPECT_EQ(rig.engine().next_frame, c.next);
    EXPECT_EQ(rig.beeps(), c.beeps);
    EXPECT_EQ(rig.machine().speaker().tunes(), c.tunes);
    EXPECT_EQ(rig.status_line(), "");
  }
}

// The first run stops after F2 to show that the drill still waits for a letter; the second loads
// the frame afresh and completes it. STR fills columns 10 to 12, so the cursor ends at 13.
TEST(F2Drill, RecalledTextStandsOverTheEchoedLetter) {
  DrillRig rig;
  EXPECT_FALSE(rig.run(frame::f2_str, "<F2>"));
  EXPECT_EQ(rig.text_at(23, 10, 1), " ") << "F2 draws nothing by itself";
  EXPECT_TRUE(rig.run(frame::f2_str, "<F2>u"));
  EXPECT_EQ(rig.text_at(23, 9, 5), " STR ") << "no U left visible";
  EXPECT_EQ(rig.screen().cursor_row(), 23);
  EXPECT_EQ(rig.screen().cursor_col(), 13);
  EXPECT_TRUE(rig.screen().cursor_visible());
  EXPECT_EQ(rig.engine().next_frame, frame::f4_i);
}

// F2 alone is accepted, so the refusal comes from the typing step after it, whose prompt names the
// wanted letter.
TEST(F2Drill, AWrongLetterAfterF2AsksForTheU) {
  DrillRig rig;
  EXPECT_FALSE(rig.run(frame::f2_str, "<F2>r"));
  EXPECT_EQ(rig.status_line(), "Напечатайте   U");
  EXPECT_EQ(rig.text_at(23, 10, 1), " ");
}

TEST(F4Drill, TheTypedLetterStaysAndTheCursorWaitsAfterIt) {
  DrillRig rig;
  EXPECT_TRUE(rig.run(frame::f4_i, "<F4>i"));
  EXPECT_EQ(rig.text_at(23, 12, 3), " I ");
  EXPECT_EQ(rig.screen().cursor_row(), 23);
  EXPECT_EQ(rig.screen().cursor_col(), 14);
  EXPECT_TRUE(rig.screen().cursor_visible());
  EXPECT_EQ(rig.engine().next_frame, frame::end_string);
}

// The tripled S is part of the expected text. The line has 32 characters, so the check below reads
// 34 cells from column 8 to include the blank on each side.
constexpr const char* messed_line = "THIS LINE IS A LITTLE MESSSED UP";

// At this step Esc is the answer and does not leave the drill: it draws a backslash and moves the
// cursor to column 9 of the next row, where the F3 step waits.
TEST(EscDrill, EscIsTheWantedKeyAtItsFirstStep) {
  DrillRig rig;
  EXPECT_FALSE(rig.run(frame::esc_line, "<Esc>"));  // the F3 step waits
  EXPECT_EQ(rig.text_at(esc_row, esc_col, 2), "\\ ");
  EXPECT_EQ(rig.screen().cursor_row(), esc_row + 1);
  EXPECT_EQ(rig.screen().cursor_col(), 9);
  EXPECT_TRUE(rig.screen().cursor_visible());

  // A second rig plays the drill to its end from a fresh screen, so nothing left by the first run
  // can satisfy the checks.
  DrillRig done;
  EXPECT_TRUE(done.run(frame::esc_line, "<Esc><F3><Enter>"));
  EXPECT_EQ(done.text_at(esc_row, esc_col, 1), "\\");
  EXPECT_EQ(done.text_at(esc_row + 1, 8, 34), std::string(" ") + messed_line + " ");
  EXPECT_EQ(done.engine().next_frame, frame::ctrl_prtsc) << "on_right replaces what Esc set";
  EXPECT_EQ(done.beeps(), 0);
}

// `backslash` tells whether the first Esc was taken as the answer before the drill ended.
struct EscDrillEndCase {
  const char* name;
  const char* keys;
  bool backslash;
  int next;
};

// The meaning of Esc depends on the step: the first one answers the drill, a later one ends it
// with 504. F7 ends it at either step, and at the first one no backslash is drawn.
TEST(EscDrill, EscOrF7AtTheF3StepAndF7AtTheFirstEndIt) {
  const EscDrillEndCase cases[] = {
      {"Esc at the F3 step", "<Esc><Esc>", true, 504},
      {"F7 at the F3 step", "<Esc><F7>", true, frame::topic},
      {"F7 at the first step", "<F7>", false, frame::topic},
      {"Esc at the Enter", "<Esc><F3><Esc>", true, 504},
  };
  for (const EscDrillEndCase& c : cases) {
    SCOPED_TRACE(c.name);
    DrillRig rig;
    EXPECT_TRUE(rig.run(frame::esc_line, c.keys));
    EXPECT_EQ(rig.text_at(esc_row, esc_col, 1), c.backslash ? "\\" : " ");
    EXPECT_EQ(rig.engine().next_frame, c.next);
  }
}

// The first step of this drill refuses a wrong key silently; from the F3 step on, the usual beep
// and named-key prompt apply.
TEST(EscDrill, AWrongKeyAtTheF3StepBeepsWithTheF3Prompt) {
  DrillRig rig;
  EXPECT_FALSE(rig.run(frame::esc_line, "<Esc>x"));
  EXPECT_EQ(rig.status_line(), "Нажмите клавишу  F3 .");
  EXPECT_EQ(rig.beeps(), 1);
  EXPECT_EQ(rig.screen().cursor_row(), esc_row + 1);
  EXPECT_EQ(rig.screen().cursor_col(), 9);
}

// After the Esc the drill's frame is still the one on the screen: F8 shows its hint.
TEST(EscDrill, F8AfterTheEscShowsThisFramesHint) {
  DrillRig rig;
  EXPECT_FALSE(rig.run(frame::esc_line, "<Esc><F8>"));
  // The hint is 24 characters long, which is the number of cells read; its UTF-8 form has more
  // bytes.
  EXPECT_EQ(rig.text_at(24, 50, 24), "ДОС: Esc - отмена строки");
}

// The letter r has the code 114, the same number that Ctrl+PrtSc carries as an extended key, so a
// comparison of numbers alone would accept it. Both refused keys beep, and the drill then still
// takes the right one.
TEST(CtrlPrtScDrill, OnlyTheExtendedCodeCountsAndNothingIsDrawn) {
  DrillRig rig;
  EXPECT_TRUE(rig.run(frame::ctrl_prtsc, "r<ext:19><Ctrl+PrtSc>"));
  EXPECT_EQ(rig.beeps(), 2) << "the letter r and another extended key are refused";
  EXPECT_EQ(rig.engine().next_frame, frame::last);
  EXPECT_EQ(rig.text_at(13, 1, 3), "   ");
  EXPECT_EQ(rig.status_line(), "");
}

}  // namespace
}  // namespace zeft::part2::testing
