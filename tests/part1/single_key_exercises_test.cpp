/*
 * Runs the handlers of frames that are answered with one key, each on a frame built for it. A
 * fixture struct fills in the frame and shows it; the test then types a script, runs the handler
 * and checks the next frame, the beeps and the screen. The key tables share one test body per
 * handler, and separate tests look at the screens kept in at_key to see what stood there between
 * two keys.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/layout_note.h"
#include "part1/handlers.h"
#include "scenario.h"

namespace zeft::part1 {
namespace {

using testing::cells_text;
using testing::Jump;
using testing::trimmed_row;

// --- digit_choice (type 25) ---

constexpr int choice_frame = 20;

struct DigitChoice : testing::Scenario {
  // Four choices leading to frames 31-34, except `self_loop` (1-3), which stays on the frame.
  explicit DigitChoice(int self_loop = 0) {
    // The base class is complete by now, so the frame can be filled in here. This has to happen
    // before show, which writes the course and draws the frame from it.
    auto& f = course.part1(choice_frame);
    f.type = 25;
    f.topic = 9;
    f.input_row = 10;
    f.input_col = 30;
    f.param = 4;
    // Choice n leads to frame 30 + n, so the next frame tells which choice was taken. With
    // self_loop 2 the targets are 31, 20, 33 and 34.
    for (int n = 1; n <= 4; ++n) f.choices.push_back(Jump{n == self_loop ? choice_frame : 30 + n, {}, 0});
    show(choice_frame);
  }
  std::string at_place() { return cells_text(hm.screen(), 10, 30, 1); }
};

struct DigitCase {
  const char* script;
  int next_frame;
  int beeps;
  const char* shown;  // at the input place afterwards
};

// GoogleTest prints a failing parameter with this operator, so the report names the script.
std::ostream& operator<<(std::ostream& os, const DigitCase& c) { return os << c.script; }

class DigitChoiceKeys : public ::testing::TestWithParam<DigitCase> {};

TEST_P(DigitChoiceKeys, TakesTheChosenDescriptor) {
  const auto& c = GetParam();
  DigitChoice t;
  t.type(c.script);
  t.run(digit_choice);
  // False means the handler returned by itself; a handler still waiting for a key when the script
  // ends would set the flag.
  EXPECT_FALSE(t.script_ran_out) << c.script;
  EXPECT_EQ(t.e().next_frame, c.next_frame) << c.script;
  EXPECT_EQ(t.beeps(), c.beeps) << c.script;
  EXPECT_EQ(t.at_place(), c.shown) << c.script;
}

// With param 4, keys 1 to 3 pick their choices and Enter picks the fourth, so the digit 4 is
// refused: "42" beeps once and then goes to 32. Enter leaves the place as it is, which is why
// "0<Enter>" still shows the 0. Esc goes to frame 4 and F7 to the frame's topic, 9, neither with a
// beep.
INSTANTIATE_TEST_SUITE_P(Keys, DigitChoiceKeys,
                         ::testing::Values(DigitCase{"1", 31, 0, "1"}, DigitCase{"3", 33, 0, "3"},
                                           DigitCase{"<Enter>", 34, 0, " "}, DigitCase{"42", 32, 1, "2"},
                                           DigitCase{"0<Enter>", 34, 1, "0"}, DigitCase{"9a2", 32, 2, "2"},
                                           DigitCase{"<Right><Tab>1", 31, 2, "1"}, DigitCase{"<Esc>", 4, 0, " "},
                                           DigitCase{"5<F7>", 9, 1, "5"}));

TEST(DigitChoice, RefusedDigitStaysVisibleUntilTheNextKey) {
  DigitChoice t;
  t.type("4<Right>3");
  t.run(digit_choice);
  // Entry 0 is the screen before any key, so entry 1 shows the effect of "4" and entry 2 that of
  // the Right key.
  ASSERT_EQ(t.at_key.size(), 3u);
  EXPECT_EQ(cells_text(t.at_key[1], 10, 30, 1), "4");
  EXPECT_EQ(cells_text(t.at_key[2], 10, 30, 1), " ");  // an extended key echoes a blank
  EXPECT_EQ(t.at_key[2].cursor_col(), 30);
}

TEST(DigitChoice, KeysTypedAheadAreDropped) {
  DigitChoice t;
  // The 1 is already waiting when the handler starts. Had it been kept, the next frame would be 31
  // instead of 32.
  t.type("<ahead>1</ahead>2");
  t.run(digit_choice);
  EXPECT_EQ(t.e().next_frame, 32);
}

struct SkipCase {
  int self_loop;
  int next_frame;
  const char* shown;
};

std::ostream& operator<<(std::ostream& os, const SkipCase& c) { return os << "self loop at " << c.self_loop; }

class DigitChoiceF9 : public ::testing::TestWithParam<SkipCase> {};

// F9 answers with the choice after the first one that keeps the learner on the frame.
TEST_P(DigitChoiceF9, ChoosesPastTheFirstSelfLoop) {
  const auto& c = GetParam();
  DigitChoice t(c.self_loop);
  t.type("<F9>");
  t.run(digit_choice);
  EXPECT_EQ(t.e().next_frame, c.next_frame) << "self loop at " << c.self_loop;
  EXPECT_EQ(t.at_place(), c.shown) << "self loop at " << c.self_loop;
  EXPECT_EQ(t.beeps(), 0);
}

// Without a self loop F9 takes choice 1. A loop at 1 gives choice 2 and a loop at 2 gives choice
// 3; a loop at 3 gives the fourth, which has no digit of its own, so the place stays blank.
INSTANTIATE_TEST_SUITE_P(Loops, DigitChoiceF9,
                         ::testing::Values(SkipCase{0, 31, "1"}, SkipCase{1, 32, "2"}, SkipCase{2, 33, "3"},
                                           SkipCase{3, 34, " "}));

// --- yes_no_question (types 6 and 33) ---

struct YesNo : testing::Scenario {
  // Right and wrong answers lead to 41 and 42, so the next frame shows the verdict whichever
  // letter was expected.
  YesNo(int type, const char* answer) {
    auto& f = course.part1(21);
    f.type = type;
    f.mode = '2';
    f.input_row = 12;
    f.input_col = 40;
    f.answer = answer;
    f.on_right = Jump{41, {}, 0};
    f.on_wrong = Jump{42, {}, 0};
    show(21);
  }
};

struct YesNoCase {
  const char* answer;
  const char* script;
  int next_frame;
  int beeps;
  const char* shown;
};

std::ostream& operator<<(std::ostream& os, const YesNoCase& c) { return os << c.answer << ": " << c.script; }

class YesNoKeys : public ::testing::TestWithParam<YesNoCase> {};

TEST_P(YesNoKeys, JudgesTheLetterAgainstTheExpectedOne) {
  const auto& c = GetParam();
  YesNo t(6, c.answer);
  t.type(c.script);
  t.run(yes_no_question);
  EXPECT_FALSE(t.script_ran_out) << c.script;
  EXPECT_EQ(t.e().next_frame, c.next_frame) << c.script;
  EXPECT_EQ(t.beeps(), c.beeps) << c.script;
  EXPECT_EQ(cells_text(t.hm.screen(), 12, 40, 1), c.shown) << c.script;
  // Holds for the rows with refused keys too, where the prompt had been written on row 25.
  EXPECT_EQ(trimmed_row(t.hm.screen(), 25), "") << "the status line is cleared before moving on";
}

// Either case is accepted and shown as a capital. The verdict depends on the expected letter: "n"
// goes to 42 when Y is expected and to 41 when N is. F9 gives the expected letter itself, so it
// ends at 41 both times. Each refused key beeps once, as F1 and Enter do before the N.
INSTANTIATE_TEST_SUITE_P(Keys, YesNoKeys,
                         ::testing::Values(YesNoCase{"Y", "y", 41, 0, "Y"}, YesNoCase{"Y", "Y", 41, 0, "Y"},
                                           YesNoCase{"Y", "n", 42, 0, "N"}, YesNoCase{"N", "n", 41, 0, "N"},
                                           YesNoCase{"N", "Y", 42, 0, "Y"}, YesNoCase{"Y", "1y", 41, 1, "Y"},
                                           YesNoCase{"Y", "<F1><Enter>N", 42, 2, "N"},
                                           YesNoCase{"Y", "<F9>", 41, 0, "Y"}, YesNoCase{"N", "<F9>", 41, 0, "N"},
                                           YesNoCase{"Y", "<Esc>", 4, 0, " "}));

TEST(YesNoQuestion, WrongKeyIsShownAndThePromptWaitsOnTheStatusLine) {
  YesNo t(6, "Y");
  t.type("1<F1>y");
  t.run(yes_no_question);
  ASSERT_EQ(t.at_key.size(), 3u);
  EXPECT_EQ(cells_text(t.at_key[1], 12, 40, 1), "1");
  EXPECT_EQ(trimmed_row(t.at_key[1], 25), "    Отвечайте    Y-Да или N-Нет");
  // The "1" from the key before is still there: unlike digit_choice, this handler does not blank
  // the place for an extended key.
  EXPECT_EQ(cells_text(t.at_key[2], 12, 40, 1), "1");  // an extended key is not shown
  EXPECT_EQ(t.at_key[2].cursor_row(), 12);
  EXPECT_EQ(t.at_key[2].cursor_col(), 40);
}

TEST(YesNoQuestion, ACyrillicLetterGetsTheNoteOnTheKeyboardLayoutInsteadOfAGuess) {
  // "Н" sits on the key of Y: whatever it was meant to say, it is no answer.
  YesNo t(6, "Y");
  // The first letter is the Cyrillic one and must stay so; a Latin H looks the same but would get
  // the usual prompt. It beeps once and the 1 beeps once, which makes the two beeps below.
  t.type("Н1y");
  t.run(yes_no_question);
  ASSERT_EQ(t.at_key.size(), 3u);
  EXPECT_EQ(trimmed_row(t.at_key[1], 25), engine::layout_note_text);
  EXPECT_EQ(trimmed_row(t.at_key[2], 25), "    Отвечайте    Y-Да или N-Нет")
      << "a Latin wrong key gets the usual prompt";
  EXPECT_EQ(t.beeps(), 2);
  EXPECT_EQ(t.e().next_frame, 41);
  EXPECT_EQ(trimmed_row(t.hm.screen(), 25), "");
}

TEST(YesNoQuestion, TypeThirtyThreeWritesInTheInputColour) {
  for (const int type : {6, 33}) {
    YesNo t(type, "Y");
    t.type("y");
    t.run(yes_no_question);
    // The low four bits of the attribute are the foreground colour, so the background does not
    // matter here.
    EXPECT_EQ(t.hm.screen().attribute_at(12, 40) & 15, type == 33 ? 2 : 7) << type;
  }
}

// --- break_key_exercise (type 1) ---

struct BreakKey : testing::Scenario {
  BreakKey() {
    auto& f = course.part1(22);
    f.type = 1;
    f.input_row = 8;
    f.input_col = 10;
    // The second choice leads back to frame 22 itself and carries the feedback line for row 20;
    // the first leads on to 51 with no feedback.
    f.choices = {Jump{51, {}, 1}, Jump{22, {{20, 1, 4, "Не та клавиша"}}, 2}};
    show(22);
  }
};

struct BreakCase {
  const char* script;
  int next_frame;
  int beeps;
};

std::ostream& operator<<(std::ostream& os, const BreakCase& c) { return os << c.script; }

class BreakKeyKeys : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakKeyKeys, OnlyCodeThreeGoesOn) {
  const auto& c = GetParam();
  BreakKey t;
  t.type(c.script);
  t.run(break_key_exercise);
  EXPECT_FALSE(t.script_ran_out) << c.script;
  EXPECT_EQ(t.e().next_frame, c.next_frame) << c.script;
  EXPECT_EQ(t.beeps(), c.beeps) << c.script;
}

// Ctrl+Break, Ctrl+C and F9 all go on to 51. In "x<Enter><Ctrl+C>" both wrong keys beep, while an
// x typed ahead is dropped without a beep. Esc leaves for frame 4.
INSTANTIATE_TEST_SUITE_P(Keys, BreakKeyKeys,
                         ::testing::Values(BreakCase{"<Ctrl+Break>", 51, 0}, BreakCase{"<Ctrl+C>", 51, 0},
                                           BreakCase{"<F9>", 51, 0}, BreakCase{"x<Enter><Ctrl+C>", 51, 2},
                                           BreakCase{"<Esc>", 4, 0}, BreakCase{"<ahead>x</ahead><Ctrl+Break>", 51, 0}));

TEST(BreakKeyExercise, WrongKeyGivesTheSecondChoicesFeedbackAndWaitsAgain) {
  BreakKey t;
  t.type("x<Ctrl+C>");
  t.run(break_key_exercise);
  ASSERT_EQ(t.at_key.size(), 2u);
  EXPECT_EQ(trimmed_row(t.at_key[1], 20), "Не та клавиша");
  // The feedback on row 20 must not leave the cursor there: it is back at the input place for the
  // next try.
  EXPECT_EQ(t.at_key[1].cursor_row(), 8);
  EXPECT_EQ(t.at_key[1].cursor_col(), 10);
  // The first choice has no lines, so it plays no tune either.
  EXPECT_EQ(t.tunes(), (std::vector<std::string>{"O1L16CO0L2C"}));
}

// --- esc_key_exercise (type 5) ---

struct EscKey : testing::Scenario {
  EscKey() {
    auto& f = course.part1(23);
    f.type = 5;
    f.topic = 9;
    f.input_row = 8;
    f.input_col = 10;
    // Here param is the frame Esc leads to, 61. In the other exercises of this file Esc goes to
    // frame 4.
    f.param = 61;
    // Stands in columns 30 to 35 of the status line, to the right of where the prompt ends, so the
    // test can tell overwriting from clearing.
    f.text = {{25, 30, "STATUS"}};
    show(23);
  }
};

TEST(EscKeyExercise, EscMovesOnToTheFramesParameter) {
  for (const char* script : {"<Esc>", "<F9>", "x<Enter><Esc>"}) {
    EscKey t;
    t.type(script);
    t.run(esc_key_exercise);
    EXPECT_FALSE(t.script_ran_out) << script;
    EXPECT_EQ(t.e().next_frame, 61) << script;
  }
}

TEST(EscKeyExercise, F7LeavesForTheTopic) {
  EscKey t;
  t.type("<F7>");
  t.run(esc_key_exercise);
  EXPECT_EQ(t.e().next_frame, 9);
}

TEST(EscKeyExercise, WrongKeyWritesThePromptOverTheStartOfTheStatusLine) {
  EscKey t;
  t.type("x<Esc>");
  t.run(esc_key_exercise);
  EXPECT_EQ(t.beeps(), 1);
  // The prompt is not cleared when Esc finally comes, and the rest of row 25 was never erased.
  EXPECT_EQ(trimmed_row(t.hm.screen(), 25), "Нажмите   клавишу Esc .      STATUS");
  ASSERT_EQ(t.at_key.size(), 2u);
  EXPECT_EQ(t.at_key[1].cursor_row(), 8);
}

// --- pause_with_note (type 3) ---

struct NoteFrame : testing::Scenario {
  explicit NoteFrame(int display_mode) {
    auto& f = course.part1(24);
    f.type = 3;
    f.param = 62;
    // One line near the top and one on row 21, where the note will appear, so the test can see
    // that the text is moved up and not overwritten.
    f.text = {{5, 1, testing::cp("Текст кадра")}, {21, 1, testing::cp("нижняя строка")}};
    show(24, 0, display_mode);
  }
};

TEST(PauseWithNote, NoteScrollsInOnRowsTwentyOneAndTwentyTwo) {
  // The scroll and the text are the same in both display modes; just the note's colour differs, 14
  // in mode 0 and 7 in mode 1.
  for (const int display_mode : {0, 1}) {
    NoteFrame t(display_mode);
    t.type("x");
    t.run(pause_with_note);
    const auto& s = t.hm.screen();
    EXPECT_EQ(t.e().next_frame, 62);
    EXPECT_EQ(trimmed_row(s, 1), "Текст кадра");  // four rows up
    // Row 21 less the four rows scrolled is 17, which frees row 21 for the note.
    EXPECT_EQ(trimmed_row(s, 17), "нижняя строка");
    EXPECT_EQ(cells_text(s, 21, 1, 66), "6. BATCH файлы могут иметь до 10 заменяемых параметров.           ");
    // The text stops in the middle of a word, and that is the expected result.
    EXPECT_EQ(trimmed_row(s, 22), "   Рассмотрим несколько  примеро");
    EXPECT_EQ(trimmed_row(s, 23), "");
    EXPECT_EQ(trimmed_row(s, 24), "");
    EXPECT_EQ(trimmed_row(s, 25), "");  // the pause prompt is gone
    EXPECT_EQ(s.attribute_at(21, 1) & 15, display_mode == 0 ? 14 : 7) << display_mode;
  }
}

TEST(PauseWithNote, EscLeavesWithoutTheNote) {
  NoteFrame t(0);
  t.type("<Esc>");
  t.run(pause_with_note);
  EXPECT_EQ(t.e().next_frame, 4);
  // Still on row 5, so nothing was scrolled before Esc was acted on.
  EXPECT_EQ(trimmed_row(t.hm.screen(), 5), "Текст кадра");
  EXPECT_EQ(trimmed_row(t.hm.screen(), 22), "");
}

}  // namespace
}  // namespace zeft::part1
