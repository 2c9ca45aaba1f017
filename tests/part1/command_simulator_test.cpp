#include <gtest/gtest.h>

#include <ostream>

#include "part1/handlers.h"
#include "scenario.h"

namespace zeft::part1 {
namespace {

using testing::cells_text;
using testing::Jump;
using testing::trimmed_row;

constexpr int sim_frame = 10;
constexpr int over_frame = 11;

// A TIME (28) or DATE (29) frame whose text fills row 21 with "x" (so that the columns the
// simulator leaves alone can be seen) and whose four outcomes each show one feedback line. With
// `pausing`, outcomes 2-4 lead to other frames, so their feedback waits for a key.
struct Simulator : testing::Scenario {
  explicit Simulator(int type, bool pausing = false) {
    auto& f = course.part1(sim_frame);
    f.type = type;
    f.mode = '2';
    f.topic = 7;
    f.text = {{21, 1, std::string(80, 'x')}};
    const int stay = pausing ? 0 : sim_frame;
    f.choices = {Jump{over_frame, {{15, 1, 2, "конец"}}, 1},
                 Jump{pausing ? 12 : stay, {{16, 1, 4, "не та команда"}}, 2},
                 Jump{pausing ? 13 : stay, {{17, 1, 4, "неверно"}}, 2},
                 Jump{pausing ? 14 : stay, {{18, 1, 2, "установлено"}}, 1}};
    course.part1(over_frame);
    show(sim_frame);
  }
  long clock_offset_ms() { return static_cast<long>(hm.clock().offset_ms()); }
};

TEST(CommandSimulator, EmptyLineAtTheFirstPromptEndsWithoutShowingTheTime) {
  Simulator t(28);
  t.type("<Enter>");
  t.run(command_simulator);
  EXPECT_FALSE(t.script_ran_out);
  EXPECT_EQ(t.e().next_frame, over_frame);
  ASSERT_EQ(t.at_key.size(), 1u);
  const auto& s = t.at_key[0];
  EXPECT_EQ(cells_text(s, 21, 1, 80), "A>" + std::string(75, ' ') + "xxx");
  EXPECT_EQ(s.cursor_row(), 21);
  EXPECT_EQ(s.cursor_col(), 3);
  for (int row = 22; row <= 24; ++row) EXPECT_EQ(trimmed_row(s, row), "") << row;
  EXPECT_EQ(t.tunes(), std::vector<std::string>{"O3L16CL2F"});
  EXPECT_EQ(t.clock_offset_ms(), 0);
}

TEST(CommandSimulator, TimeWithAnImpossibleValueIsRefusedWithoutTheCurrentTime) {
  Simulator t(28, /*pausing=*/true);
  t.type("TIME 25:00<Enter>k<Enter>");
  t.run(command_simulator);
  ASSERT_EQ(t.at_key.size(), 13u);
  // As "k" ended the feedback pause of the refusal.
  const auto& refused = t.at_key[11];
  EXPECT_EQ(cells_text(refused, 21, 1, 13), "A>TIME 25:00 ");
  EXPECT_EQ(trimmed_row(refused, 22), "");
  EXPECT_EQ(trimmed_row(refused, 24), "Invalid time");
  EXPECT_EQ(trimmed_row(refused, 17), "неверно");
  // Then the "Enter new" prompt, with row 24 cleared again.
  const auto& asked = t.at_key[12];
  EXPECT_EQ(trimmed_row(asked, 22), "");
  EXPECT_EQ(trimmed_row(asked, 23), "Enter new time:");
  EXPECT_EQ(trimmed_row(asked, 24), "");
  EXPECT_EQ(asked.cursor_col(), 17);
  EXPECT_EQ(t.e().next_frame, over_frame);
  EXPECT_EQ(t.clock_offset_ms(), 0);
}

TEST(CommandSimulator, ValidTimeIsSetAndShownByTheNextTimeCommand) {
  Simulator t(28);
  // Seven seconds and 340 ms pass before the second TIME command: the hundredths run with the
  // clock.
  t.on_key = [&t](std::size_t i) {
    if (i == 17) t.hm.time().advance_ms(7340);
  };
  t.type("TIME<Enter>13:14:15.99<Enter>TIME<Enter><Enter><Enter>");
  t.run(command_simulator);
  EXPECT_FALSE(t.script_ran_out);
  ASSERT_EQ(t.at_key.size(), 24u);
  EXPECT_EQ(trimmed_row(t.at_key[5], 22), "Current time is 12:00:00.00");
  EXPECT_EQ(trimmed_row(t.at_key[5], 23), "Enter new time:");
  // After the value was set: a fresh prompt, the rows below it cleared, the outcome's feedback kept.
  EXPECT_EQ(cells_text(t.at_key[17], 21, 1, 3), "A> ");
  EXPECT_EQ(trimmed_row(t.at_key[17], 22), "");
  EXPECT_EQ(trimmed_row(t.at_key[17], 18), "установлено");
  EXPECT_EQ(trimmed_row(t.at_key[22], 22), "Current time is 13:14:22.34");
  EXPECT_EQ(t.e().next_frame, over_frame);
  const auto now = t.hm.clock().now();
  EXPECT_EQ(now.hour, 13);
  EXPECT_EQ(now.minute, 14);
  EXPECT_EQ(now.second, 22);
  EXPECT_EQ(now.year, 1990);  // the date stays
}

TEST(CommandSimulator, KeysTypedAheadOfDosAreKeptForTheNextPromptButNotForTheFirst) {
  Simulator t(28);
  // "x" was typed before the exercise began, and is dropped as it starts. The rest was typed while
  // the refusal's tune played: the new time goes to the "Enter new time" prompt, and the empty line
  // after it to the prompt that follows.
  t.type("<ahead>x</ahead>TIME 25:00<Enter><ahead>9:30<Enter><Enter></ahead>");
  t.run(command_simulator);
  EXPECT_FALSE(t.script_ran_out);
  EXPECT_EQ(t.e().next_frame, over_frame);
  const auto now = t.hm.clock().now();
  EXPECT_EQ(now.hour, 9);
  EXPECT_EQ(now.minute, 30);
}

TEST(CommandSimulator, DateIsShownWithItsWeekdayAndSet) {
  Simulator t(29);
  t.type("date<Enter>12-25-1985<Enter>DATE<Enter><Enter><Enter>");
  t.run(command_simulator);
  EXPECT_FALSE(t.script_ran_out);
  ASSERT_EQ(t.at_key.size(), 23u);
  EXPECT_EQ(trimmed_row(t.at_key[5], 22), "Current date is Mon  1-01-1990");
  EXPECT_EQ(trimmed_row(t.at_key[5], 23), "Enter new date (mm-dd-yy):");
  EXPECT_EQ(t.at_key[5].cursor_col(), 28) << "the date is typed after DOS's question";
  EXPECT_EQ(trimmed_row(t.at_key[21], 22), "Current date is Wed 12-25-1985");
  const auto now = t.hm.clock().now();
  EXPECT_EQ(now.year, 1985);
  EXPECT_EQ(now.month, 12);
  EXPECT_EQ(now.day, 25);
  EXPECT_EQ(now.hour, 12);  // the time of day stays
}

TEST(CommandSimulator, InvalidEntryClearsOnlyTheRowsBelowTheCurrentValue) {
  Simulator t(29);
  t.type("DATE<Enter>2/29/85<Enter>x<F9>");
  t.run(command_simulator);
  ASSERT_EQ(t.at_key.size(), 15u);
  const auto& again = t.at_key[13];
  EXPECT_EQ(trimmed_row(again, 22), "Current date is Mon  1-01-1990");
  EXPECT_EQ(trimmed_row(again, 23), "Enter new date (mm-dd-yy):");
  EXPECT_EQ(trimmed_row(again, 24), "");
  EXPECT_EQ(trimmed_row(again, 17), "неверно");
  // F9 at the "Enter new" prompt ends the exercise and sets nothing, whatever was typed.
  EXPECT_EQ(t.e().next_frame, over_frame);
  EXPECT_EQ(t.clock_offset_ms(), 0);
}

struct CommandCase {
  int type;
  const char* line;
  enum { bad, asks, sets } result;
};

std::ostream& operator<<(std::ostream& os, const CommandCase& c) { return os << c.type << " «" << c.line << "»"; }

class CommandRecognition : public ::testing::TestWithParam<CommandCase> {};

// Outcomes 2 and 4 lead to other frames here, so their feedback (and "Bad command or file name")
// stays until a key ends the pause.
TEST_P(CommandRecognition, AcceptsOnlyTheFramesOwnCommand) {
  const auto& c = GetParam();
  Simulator t(c.type, /*pausing=*/true);
  t.type(c.line);
  // A key that ends the feedback pause, or an empty entry at "Enter new"; then an empty line.
  t.type(c.result == CommandCase::asks ? "<Enter><Enter>" : "<Enter>k<Enter>");
  t.run(command_simulator);
  EXPECT_FALSE(t.script_ran_out) << c.line;
  const std::size_t next_key = std::string(c.line).size() + 1;
  ASSERT_GT(t.at_key.size(), next_key) << c.line;
  const auto& s = t.at_key[next_key];
  const std::string row22 = trimmed_row(s, 22);
  switch (c.result) {
    case CommandCase::bad:
      EXPECT_EQ(row22, "Bad command or file name") << c.line;
      EXPECT_EQ(trimmed_row(s, 16), "не та команда") << c.line;
      EXPECT_EQ(cells_text(s, 21, 1, 2 + static_cast<int>(std::string(c.line).size())), std::string("A>") + c.line)
          << c.line;
      break;
    case CommandCase::asks:
      EXPECT_EQ(row22.substr(0, 16), c.type == 28 ? "Current time is " : "Current date is ") << c.line;
      EXPECT_EQ(trimmed_row(s, 23), c.type == 28 ? "Enter new time:" : "Enter new date (mm-dd-yy):") << c.line;
      break;
    case CommandCase::sets:
      EXPECT_EQ(row22, "") << c.line;
      EXPECT_EQ(trimmed_row(s, 18), "установлено") << c.line;
      EXPECT_NE(t.clock_offset_ms(), 0) << c.line;
      break;
  }
  EXPECT_EQ(t.e().next_frame, over_frame);
  if (c.result != CommandCase::sets) {
    EXPECT_EQ(t.clock_offset_ms(), 0) << c.line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandRecognition,
    ::testing::Values(CommandCase{28, "TIME", CommandCase::asks}, CommandCase{28, "time", CommandCase::asks},
                      CommandCase{28, "  Time", CommandCase::asks}, CommandCase{28, "TIME ", CommandCase::asks},
                      CommandCase{28, "TIME 10:20", CommandCase::sets},
                      CommandCase{28, "TIME   10:20", CommandCase::sets}, CommandCase{28, "TIMES", CommandCase::bad},
                      CommandCase{28, "TIME10:20", CommandCase::bad}, CommandCase{28, "TIM", CommandCase::bad},
                      CommandCase{28, "DATE", CommandCase::bad}, CommandCase{28, "T IME", CommandCase::bad},
                      CommandCase{29, "date", CommandCase::asks}, CommandCase{29, "DATE 1-2-2003", CommandCase::sets},
                      CommandCase{29, "TIME", CommandCase::bad}, CommandCase{29, "DATE1-2-2003", CommandCase::bad}));

TEST(CommandSimulator, F9AtThePromptTypesTheCommandWord) {
  for (const int type : {28, 29}) {
    Simulator t(type);
    t.type("ti<F9><F9>");
    t.run(command_simulator);
    ASSERT_EQ(t.at_key.size(), 4u);
    const auto& s = t.at_key[3];
    EXPECT_EQ(cells_text(s, 21, 1, 7), type == 28 ? "A>TIME " : "A>DATE ");
    EXPECT_EQ(trimmed_row(s, 22).substr(0, 16), type == 28 ? "Current time is " : "Current date is ");
    // F9 at "Enter new" ends the exercise with the clock as it was.
    EXPECT_EQ(t.e().next_frame, over_frame);
    EXPECT_EQ(t.clock_offset_ms(), 0);
  }
}

struct LeaveCase {
  const char* script;
  int next_frame;
};

std::ostream& operator<<(std::ostream& os, const LeaveCase& c) { return os << c.script; }

class LeavingTheSimulator : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeavingTheSimulator, EscOrF7AtEitherPromptReturnsAtOnce) {
  const auto& c = GetParam();
  Simulator t(28);
  t.type(c.script);
  t.run(command_simulator);
  EXPECT_FALSE(t.script_ran_out) << c.script;
  EXPECT_EQ(t.e().next_frame, c.next_frame) << c.script;
  EXPECT_EQ(t.clock_offset_ms(), 0) << c.script;
  EXPECT_TRUE(t.tunes().empty()) << c.script;
}

INSTANTIATE_TEST_SUITE_P(Keys, LeavingTheSimulator,
                         ::testing::Values(LeaveCase{"TI<Esc>", 4}, LeaveCase{"<F7>", 7},
                                           LeaveCase{"TIME<Enter>10:2<Esc>", 4}, LeaveCase{"TIME<Enter><F7>", 7}));

}  // namespace
}  // namespace zeft::part1

namespace zeft::part1 {
namespace {

TEST(CommandSimulator, DateOfAMachineClockThatWasNeverSetIsShown) {
  Simulator t(29);
  t.hm.time().set(platform::DateTime{1970, 1, 1, 0, 0, 5, 0});
  t.type("DATE<Enter><Enter>");
  t.run(command_simulator);
  ASSERT_EQ(t.at_key.size(), 6u);
  EXPECT_EQ(trimmed_row(t.at_key[5], 22), "Current date is Thu  1-01-1970");
}

// The command field runs to column 80: a line that fills it ends there, without scrolling.
TEST(CommandSimulator, FullCommandLineEndsAtTheEdgeOfTheRow) {
  Simulator t(28, /*pausing=*/true);
  t.type(std::string(78, 'z'));
  t.type("k<Enter>");
  t.run(command_simulator);
  EXPECT_FALSE(t.script_ran_out);
  ASSERT_EQ(t.at_key.size(), 80u);
  const auto& s = t.at_key[78];  // as the key that ends the bad command's pause was taken
  EXPECT_EQ(cells_text(s, 21, 1, 80), "A>" + std::string(78, 'z'));
  EXPECT_EQ(trimmed_row(s, 22), "Bad command or file name");
  EXPECT_EQ(trimmed_row(s, 20), "");  // nothing scrolled
  EXPECT_EQ(t.e().next_frame, over_frame);
}

}  // namespace
}  // namespace zeft::part1
