#include <gtest/gtest.h>

#include <ostream>

#include "part1/handlers.h"
#include "scenario.h"

namespace zeft::part1 {
namespace {

using testing::cells_text;
using testing::Jump;
using testing::trimmed_row;

struct GuidedTyping : testing::Scenario {
  GuidedTyping() {
    auto& f = course.part1(27);
    f.type = 34;
    f.mode = '2';
    f.topic = 9;
    f.input_row = 15;
    f.input_col = 10;
    f.on_right = Jump{65, {{20, 1, 2, "Верно!"}}, 1};
    f.on_wrong = Jump{66, {}, 0};
    show(27);
  }
  std::string line() { return cells_text(hm.screen(), 15, 10, 11); }
};

struct TypingCase {
  const char* script;
  int next_frame;
  int beeps;
  const char* line;  // row 15 from column 10 afterwards
};

std::ostream& operator<<(std::ostream& os, const TypingCase& c) { return os << c.script; }

class GuidedTypingKeys : public ::testing::TestWithParam<TypingCase> {};

TEST_P(GuidedTypingKeys, TakesOnlyTheRightNextKey) {
  const auto& c = GetParam();
  GuidedTyping t;
  t.type(c.script);
  t.run(guided_typing_exercise);
  EXPECT_FALSE(t.script_ran_out) << c.script;
  EXPECT_EQ(t.e().next_frame, c.next_frame) << c.script;
  EXPECT_EQ(t.beeps(), c.beeps) << c.script;
  EXPECT_EQ(t.line(), c.line) << c.script;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, GuidedTypingKeys,
    ::testing::Values(TypingCase{"1,5rl<F6>line<Enter>", 65, 0, "1,5RL^ZLINE"},
                      TypingCase{"1X,5RL<F6>LINE<Enter>", 65, 1, "1,5RL^ZLINE"},
                      TypingCase{"1,5RLa;<Enter><F5><F6>LINE<Enter>", 65, 4, "1,5RL^ZLINE"},
                      TypingCase{"1,5RL<F6>LIN<Enter>E<Enter>", 65, 1, "1,5RL^ZLINE"},
                      TypingCase{"1,5RL<F6>LINEx<Enter>", 65, 1, "1,5RL^ZLINE"},
                      // Ctrl+Z types the end-of-file mark as F6 does, and only there
                      TypingCase{"1,5RL<Ctrl+Z>LINE<Enter>", 65, 0, "1,5RL^ZLINE"},
                      TypingCase{"1<Ctrl+Z>,5RL<Ctrl+Y><Ctrl+Z>LINE<Ctrl+Z><Enter>", 65, 3, "1,5RL^ZLINE"},
                      // F9 at each stage gives what that stage wants
                      TypingCase{"<F9><F9><F9>", 65, 0, "1,5RL^ZLINE"},
                      TypingCase{"1,<F9><F6>LI<F9>", 65, 0, "1,5RL^ZLINE"},
                      TypingCase{"1,5RL<F9>line<Enter>", 65, 0, "1,5RL^ZLINE"},
                      // Esc and F7 leave at once with what was typed
                      TypingCase{"1,<Esc>", 4, 0, "1,         "}, TypingCase{"1,5RL<Esc>", 4, 0, "1,5RL      "},
                      TypingCase{"1,5RL<F6>LI<F7>", 9, 0, "1,5RL^ZLI  "}));

TEST(GuidedTypingExercise, WrongCharacterShowsWhatToType) {
  GuidedTyping t;
  t.type("1X,5RL<F6>LIN<Enter>E<Enter>");
  t.run(guided_typing_exercise);
  // As "," was taken after the wrong "X": the prompt, and the cursor still on the same column.
  const auto& after_x = t.at_key[2];
  EXPECT_EQ(trimmed_row(after_x, 25), "   Напишите   ,");
  EXPECT_EQ(after_x.cursor_row(), 15);
  EXPECT_EQ(after_x.cursor_col(), 11);
  // Enter where "E" is expected is a wrong key too.
  const auto& after_enter = t.at_key[11];
  EXPECT_EQ(trimmed_row(after_enter, 25), "   Напишите   E");
}

TEST(GuidedTypingExercise, OnlyF6OrCtrlZShowsTheEndOfFileMark) {
  GuidedTyping t;
  t.type("1,5RLa<F6>LINE<Enter>");
  t.run(guided_typing_exercise);
  const auto& after_a = t.at_key[6];
  EXPECT_EQ(trimmed_row(after_a, 25), "Нажмите клавишу F6. Появится ^Z.");
  EXPECT_EQ(after_a.cursor_col(), 15);
  EXPECT_EQ(cells_text(after_a, 15, 15, 1), " ");  // the wrong key is not shown
  // The right key clears the prompt again.
  EXPECT_EQ(trimmed_row(t.at_key[7], 25), "");
}

TEST(GuidedTypingExercise, EverythingIsWrittenInTheInputColourAndOnRightIsTaken) {
  GuidedTyping t;
  t.type("1,5rl<F6>line<Enter>x");
  t.run(guided_typing_exercise);
  for (int col = 10; col <= 20; ++col) EXPECT_EQ(t.hm.screen().attribute_at(15, col) & 15, 2) << col;
  EXPECT_EQ(t.tunes(), std::vector<std::string>{"O3L16CL2F"});
  ASSERT_FALSE(t.at_key.empty());
  EXPECT_EQ(trimmed_row(t.at_key.back(), 20), "Верно!");
  // Enter after LINE moved the cursor to the next row.
  EXPECT_EQ(t.e().next_frame, 65);
}

}  // namespace
}  // namespace zeft::part1
