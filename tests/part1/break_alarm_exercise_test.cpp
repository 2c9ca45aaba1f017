#include <gtest/gtest.h>

#include <ostream>

#include "part1/handlers.h"
#include "scenario.h"

namespace zeft::part1 {
namespace {

using testing::cells_text;
using testing::trimmed_row;

constexpr const char* instruction = "(Для прерывания программы нажмите клавиши      Ctrl и Break. )";
constexpr const char* alarm = " КАРАУЛ! ГРАБЕЖ СРЕДЬ БЕЛА ДНЯ !!! ";

struct BreakAlarm : testing::Scenario {
  BreakAlarm() {
    auto& f = course.part1(26);
    f.type = 27;
    f.topic = 9;
    f.param = 64;
    f.text = {{1, 1, "top"}};
    f.hint = {14, 2, 40, "Ctrl+Break"};
    show(26);
  }
};

struct AlarmCase {
  const char* script;
  int next_frame;
};

std::ostream& operator<<(std::ostream& os, const AlarmCase& c) { return os << c.script; }

class BreakAlarmKeys : public ::testing::TestWithParam<AlarmCase> {};

TEST_P(BreakAlarmKeys, EndsByCodeThreeF9EscOrF7) {
  const auto& c = GetParam();
  BreakAlarm t;
  t.type(c.script);
  t.run(break_alarm_exercise);
  EXPECT_FALSE(t.script_ran_out) << c.script;
  EXPECT_TRUE(t.hm.keyboard().script_done()) << c.script;
  EXPECT_EQ(t.e().next_frame, c.next_frame) << c.script;
}

INSTANTIATE_TEST_SUITE_P(Keys, BreakAlarmKeys,
                         ::testing::Values(AlarmCase{"<wait><wait><Ctrl+C>", 64},
                                           AlarmCase{"<wait><wait><Ctrl+Break>", 64}, AlarmCase{"<wait><wait><F9>", 64},
                                           AlarmCase{"<wait><Esc>", 4}, AlarmCase{"<wait><F7>", 9},
                                           // letters and other keys change nothing
                                           AlarmCase{"<wait>ab<Enter><wait>c<Ctrl+C>", 64},
                                           // an extended key with scan code 3 is not Ctrl+C
                                           AlarmCase{"<wait><ext:3><wait><ext:3><Ctrl+Break>", 64},
                                           // a key in the lead-in only shortens it, even Esc
                                           AlarmCase{"<Esc><wait><Ctrl+C>", 64}, AlarmCase{"<F7><Ctrl+C>", 64}));

TEST(BreakAlarmExercise, InstructionThenTheAlarmFromRowEighteenColumnThirtySix) {
  BreakAlarm t;
  t.type("<wait><wait><Ctrl+C>");
  t.run(break_alarm_exercise);
  ASSERT_EQ(t.at_key.size(), 1u);
  const auto& s = t.at_key[0];
  EXPECT_EQ(trimmed_row(s, 25), instruction);
  EXPECT_EQ(cells_text(s, 18, 36, 35), alarm);
  EXPECT_FALSE(s.cursor_visible());
  EXPECT_EQ(t.e().quit_flag, 0);
}

TEST(BreakAlarmExercise, ExtendedKeyWithScanCodeThreeDoesNotInterrupt) {
  BreakAlarm t;
  t.type("<wait><wait><ext:3><wait><Ctrl+Break>");
  t.run(break_alarm_exercise);
  ASSERT_EQ(t.at_key.size(), 2u);
  // A second round of the alarm was written after the extended key: its first piece still fits
  // row 18, the second moves whole to row 19.
  const auto& s = t.at_key[1];
  EXPECT_EQ(cells_text(s, 18, 71, 10), " КАРАУ    ");
  EXPECT_EQ(cells_text(s, 19, 1, 29), "Л! ГРАБЕЖ СРЕДЬ БЕЛА ДНЯ !!! ");
  EXPECT_EQ(t.e().next_frame, 64);
}

TEST(BreakAlarmExercise, LeadInKeyIsUsedUpWithoutEffect) {
  BreakAlarm t;
  t.type("<Esc><wait><Ctrl+C>");
  t.run(break_alarm_exercise);
  EXPECT_EQ(t.e().next_frame, 64);
  EXPECT_EQ(t.e().quit_flag, 0);
  // The lead-in ended at the key: the instruction came long before 3000 polls.
  EXPECT_LT(t.hm.keyboard().polls_used(), 3000 + 2 * 500);
}

TEST(BreakAlarmExercise, PausesAreCountedInPolls) {
  BreakAlarm t;
  t.type("<wait><wait><wait><Ctrl+C>");
  t.run(break_alarm_exercise);
  // The lead-in, two pauses run out, and the poll that found Ctrl+C.
  EXPECT_EQ(t.hm.keyboard().polls_used(), 3000 + 500 + 500 + 1);
}

TEST(BreakAlarmExercise, F8ShowsTheHintWhileTheAlarmGoesOn) {
  BreakAlarm t;
  t.type("<wait><F8><wait><wait><Ctrl+C>");
  t.run(break_alarm_exercise);
  ASSERT_EQ(t.at_key.size(), 2u);
  EXPECT_EQ(cells_text(t.at_key[1], 2, 40, 15), "ДОС: Ctrl+Break");
  EXPECT_EQ(cells_text(t.at_key[1], 18, 71, 6), " КАРАУ");  // two rounds by then
  EXPECT_EQ(t.e().next_frame, 64);
}

TEST(BreakAlarmExercise, AlarmScrollsTheScreenButNotTheStatusLine) {
  BreakAlarm t;
  t.type("<wait>");
  for (int i = 0; i < 20; ++i) t.type("<wait>");
  t.type("<Ctrl+C>");
  t.run(break_alarm_exercise);
  const auto& s = t.hm.screen();
  EXPECT_EQ(trimmed_row(s, 25), instruction);
  EXPECT_EQ(trimmed_row(s, 1).find("top"), std::string::npos);  // the frame's text scrolled away
  // Every row of the alarm starts with a whole piece.
  for (int row = 19; row <= 24; ++row) {
    const std::string start = cells_text(s, row, 1, 6);
    EXPECT_TRUE(start == " КАРАУ" || start == "Л! ГРА" || start == "БЕЖ СР" || start == " БЕЛА " || start == "ДНЯ !!")
        << "row " << row << ": " << start;
  }
}

}  // namespace
}  // namespace zeft::part1
