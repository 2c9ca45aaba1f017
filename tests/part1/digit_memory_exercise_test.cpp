/*
 * Plays scripted keys through an exercise that expects the digits 4, 3, 2, 5, 1 and checks the
 * marks, the bottom row, the beeps and the next frame. Each test queues its keys on a fresh
 * fixture before run, then reads either the final screen or at_key, which holds the screen as each
 * key was taken. Five accepted digits, or F9, complete a try; the following key then goes to the
 * closing pause if all were right, or to the retry question if not. A finished exercise leads to
 * frame 63 even with mistakes, while Esc leads to 4 and F7 to 9.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "part1/handlers.h"
#include "scenario.h"

namespace zeft::part1 {
namespace {

using testing::cells_text;
using testing::trimmed_row;

// The frame shows the five answer places "    ____" on rows 3, 5, 7, 9 and 11.
struct DigitMemory : testing::Scenario {
  // The param value 63 is the frame the tests expect after the exercise, and topic 9 is where F7
  // leads. Both are set before the frame is shown.
  DigitMemory() {
    auto& f = course.part1(25);
    f.type = 26;
    f.topic = 9;
    f.param = 63;
    // Place i lies on row 2 * i + 1. The typed digit goes into column 8, the last underscore, and
    // the mark is later written from column 1.
    for (int i = 1; i <= 5; ++i) f.text.push_back({2 * i + 1, 1, "    ____"});
    show(25);
  }
  std::string mark(int place) { return trimmed_row(hm.screen(), 2 * place + 1).substr(0, 5); }
};

TEST(DigitMemoryExercise, RightAnswersAreMarkedAndCongratulated) {
  DigitMemory t;
  t.type("43251x");
  t.run(digit_memory_exercise);
  EXPECT_FALSE(t.script_ran_out);
  ASSERT_EQ(t.at_key.size(), 6u);
  const auto& s = t.at_key[5];  // as the key that ends the pause was taken
  for (int i = 1; i <= 5; ++i) {
    // Places count from 1 but the string from 0, hence i - 1: place 4 on row 9 expects the 5.
    EXPECT_EQ(cells_text(s, 2 * i + 1, 1, 8), std::string("+   ___") + "43251"[i - 1]) << i;
  }
  EXPECT_EQ(cells_text(s, 25, 1, 42), "ПОЗДРАВЛЯЕМ! Всё верно!                   ");
  EXPECT_EQ(cells_text(s, 25, 60, 20), "НАЖМИТЕ   КЛАВИШУ   ");
  EXPECT_EQ(t.e().next_frame, 63);
  EXPECT_EQ(t.beeps(), 0);
}

TEST(DigitMemoryExercise, WrongAnswersAreMarkedWithTheRightDigitAndCounted) {
  DigitMemory t;
  // The last two digits are swapped, 1 and 5 for 5 and 1, which makes exactly two mistakes.
  t.type("43215n");
  t.run(digit_memory_exercise);
  ASSERT_EQ(t.at_key.size(), 6u);
  const auto& s = t.at_key[5];  // as the answer to the retry question was taken
  EXPECT_EQ(cells_text(s, 3, 1, 8), "+   ___4");
  EXPECT_EQ(cells_text(s, 5, 1, 8), "+   ___3");
  EXPECT_EQ(cells_text(s, 7, 1, 8), "+   ___2");
  // The right digit in brackets covers columns 3 to 5, including the first underscore, and the
  // learner's own digit stays in column 8.
  EXPECT_EQ(cells_text(s, 9, 1, 8), "- (5)__1");
  EXPECT_EQ(cells_text(s, 11, 1, 8), "- (1)__5");
  EXPECT_EQ(cells_text(s, 25, 1, 50), "Ошибок: 2.       Попробуете еще раз?       (Y/N) _");
  EXPECT_EQ(s.cursor_row(), 25);
  EXPECT_EQ(s.cursor_col(), 50);
  EXPECT_EQ(t.e().next_frame, 63);
  // The answer is echoed over the underscore on which the cursor waited.
  EXPECT_EQ(cells_text(t.hm.screen(), 25, 50, 1), "n");
}

TEST(DigitMemoryExercise, AllFiveWrongAreCounted) {
  DigitMemory t;
  // 12345 differs from 43251 in every place. The capital N also checks that the answer's case does
  // not matter.
  t.type("12345N");
  t.run(digit_memory_exercise);
  EXPECT_EQ(cells_text(t.hm.screen(), 25, 1, 10), "Ошибок: 5.");
  EXPECT_EQ(t.e().next_frame, 63);
}

TEST(DigitMemoryExercise, KeysOtherThanOneToFiveAreRefusedAndLeftShown) {
  DigitMemory t;
  // Of these ten keys 6, Right, 0 and F1 are refused, which gives the four beeps. The other digits
  // spell 43251, and x ends the pause.
  t.type("46<Right>0325<F1>1x");
  t.run(digit_memory_exercise);
  EXPECT_EQ(t.beeps(), 4);
  ASSERT_EQ(t.at_key.size(), 10u);
  // A snapshot shows the effect of the key before it: entry 2 was made as Right was taken, so it
  // still shows the refused 6.
  EXPECT_EQ(cells_text(t.at_key[2], 5, 8, 1), "6");  // until the next key replaces it
  EXPECT_EQ(cells_text(t.at_key[3], 5, 8, 1), " ");  // an extended key shows as a blank
  EXPECT_EQ(t.at_key[3].cursor_row(), 5);
  EXPECT_EQ(t.at_key[3].cursor_col(), 8);
  // Refused keys were not counted: the try succeeded.
  EXPECT_EQ(t.e().next_frame, 63);
  EXPECT_EQ(cells_text(t.at_key.back(), 25, 1, 23), "ПОЗДРАВЛЯЕМ! Всё верно!");
}

TEST(DigitMemoryExercise, F9FillsTheRemainingPlacesWithTheRightDigits) {
  DigitMemory t;
  // One F9 fills places 3 to 5 without taking further keys, so x is already the fourth key.
  t.type("43<F9>x");
  t.run(digit_memory_exercise);
  ASSERT_EQ(t.at_key.size(), 4u);
  const auto& s = t.at_key[3];
  EXPECT_EQ(cells_text(s, 7, 8, 1), "2");
  EXPECT_EQ(cells_text(s, 9, 8, 1), "5");
  EXPECT_EQ(cells_text(s, 11, 8, 1), "1");
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(cells_text(s, 2 * i + 1, 1, 1), "+") << i;
  EXPECT_EQ(t.e().next_frame, 63);
}

TEST(DigitMemoryExercise, F9AfterAWrongAnswerStillShowsTheMistake) {
  DigitMemory t;
  // The wrong 5 in place 1 is kept and counted, since F9 fills only the places not yet answered.
  t.type("5<F9>n");
  t.run(digit_memory_exercise);
  EXPECT_EQ(cells_text(t.hm.screen(), 3, 1, 5), "- (4)");
  EXPECT_EQ(cells_text(t.hm.screen(), 25, 1, 10), "Ошибок: 1.");
  EXPECT_EQ(t.e().next_frame, 63);
}

TEST(DigitMemoryExercise, AnotherTryStartsWithEmptyPlaces) {
  DigitMemory t;
  // Keys 0 to 4 are the failed try and key 5 is the y, so entry 6 shows the screen after the reset
  // and before any new digit.
  t.type("12345y43251x");
  t.run(digit_memory_exercise);
  ASSERT_EQ(t.at_key.size(), 12u);
  const auto& fresh = t.at_key[6];  // as the first digit of the new try was taken
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(cells_text(fresh, 2 * i + 1, 1, 8), "    ____") << i;
  EXPECT_EQ(trimmed_row(fresh, 25), "");
  EXPECT_EQ(fresh.cursor_row(), 3);
  EXPECT_EQ(t.e().next_frame, 63);
  EXPECT_EQ(cells_text(t.at_key.back(), 25, 1, 23), "ПОЗДРАВЛЯЕМ! Всё верно!");
}

// The script starts at the retry question. The five wrong digits typed before it are all accepted
// keys, so beeps counts only refusals at the question.
struct RetryCase {
  const char* script;
  int next_frame;
  int beeps;
};

std::ostream& operator<<(std::ostream& os, const RetryCase& c) { return os << c.script; }

class RetryQuestion : public ::testing::TestWithParam<RetryCase> {};

TEST_P(RetryQuestion, TakesYOrNAndRefusesTheRest) {
  const auto& c = GetParam();
  DigitMemory t;
  t.type("12345");
  t.type(c.script);
  t.run(digit_memory_exercise);
  EXPECT_FALSE(t.script_ran_out) << c.script;
  EXPECT_EQ(t.e().next_frame, c.next_frame) << c.script;
  EXPECT_EQ(t.beeps(), c.beeps) << c.script;
}

// F9 ends the exercise just as n does. In the third case a, F1 and Enter are each refused with a
// beep before N is taken.
INSTANTIATE_TEST_SUITE_P(Keys, RetryQuestion,
                         ::testing::Values(RetryCase{"n", 63, 0}, RetryCase{"<F9>", 63, 0},
                                           RetryCase{"a<F1><Enter>N", 63, 3}, RetryCase{"<Esc>", 4, 0},
                                           RetryCase{"<F7>", 9, 0}));

TEST(DigitMemoryExercise, RefusedKeysAtTheRetryQuestionAreEchoedOrBlanked) {
  DigitMemory t;
  // The a is key 5 and F1 is key 6, so their traces appear in entries 6 and 7.
  t.type("12345a<F1>n");
  t.run(digit_memory_exercise);
  ASSERT_EQ(t.at_key.size(), 8u);
  EXPECT_EQ(cells_text(t.at_key[6], 25, 50, 1), "a");
  EXPECT_EQ(cells_text(t.at_key[7], 25, 50, 1), " ");
}

TEST(DigitMemoryExercise, EscAtAPlaceLeavesAtOnce) {
  DigitMemory t;
  t.type("43<Esc>");
  t.run(digit_memory_exercise);
  EXPECT_FALSE(t.script_ran_out);
  EXPECT_EQ(t.e().next_frame, 4);
  // Marks are written only once a try is complete, so even the correct 4 in place 1 has none.
  EXPECT_EQ(cells_text(t.hm.screen(), 3, 1, 1), " ");  // no marks
}

}  // namespace
}  // namespace zeft::part1
