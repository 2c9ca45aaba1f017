// Which handler each frame type and mode of part 1 runs. Every frame can be answered both by its
// own handler and by the one its mode would select, and the two lead to different frames.
#include <gtest/gtest.h>

#include <ostream>

#include "part1/part1_program.h"
#include "scenario.h"

namespace zeft::part1 {
namespace {

using testing::cells_text;
using testing::Jump;
using testing::trimmed_row;

constexpr int by_param = 90;   // where a pause frame (and several exercises) lead
constexpr int by_choice = 91;  // choice 1
constexpr int by_right = 92;   // on_right

struct DispatchCase {
  int type;
  char mode;
  const char* script;
  int next_frame;
};

std::ostream& operator<<(std::ostream& os, const DispatchCase& c) {
  return os << "type " << c.type << " mode " << c.mode << ": " << c.script;
}

class Part1Dispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(Part1Dispatch, RunsTheHandlerOfTheTable) {
  const auto& c = GetParam();
  testing::Scenario t;
  auto& f = t.course.part1(40);
  f.type = c.type;
  f.mode = c.mode;
  f.input_row = 12;
  f.input_col = 20;
  f.param = by_param;
  const bool uses_choices = c.type == 1 || c.type == 25 || c.type == 28 || c.type == 29;
  if (uses_choices) {
    f.param = c.type == 25 ? 2 : by_param;
    f.choices = {Jump{by_choice, {}, 0}, Jump{by_choice + 1, {}, 0}};
  } else {
    f.answer = "Y";
    // An answer frame compares frame_param characters: here the one letter.
    if (c.mode == '2' && (c.type == 7 || c.type == 31)) f.param = 1;
    f.on_right = Jump{by_right, {}, 0};
    f.on_wrong = Jump{by_right + 1, {}, 0};
  }
  t.show(40);
  t.type(c.script);
  t.run_dispatch();
  EXPECT_FALSE(t.script_ran_out) << c;
  EXPECT_EQ(t.e().next_frame, c.next_frame) << c;
}

INSTANTIATE_TEST_SUITE_P(TableA, Part1Dispatch,
                         ::testing::Values(
                             // types 1-6 and 25-29 run their own handler whatever the mode
                             DispatchCase{1, '0', "<Ctrl+C>", by_choice}, DispatchCase{2, '0', "<Enter>", 2},
                             DispatchCase{2, '1', "<Enter>", 2}, DispatchCase{4, '0', "x<Esc>", 4},
                             DispatchCase{5, '0', "<Esc>", by_param}, DispatchCase{6, '0', "y", by_right},
                             DispatchCase{25, '0', "1", by_choice}, DispatchCase{28, '0', "<Enter>", by_choice},
                             DispatchCase{29, '1', "<Enter>", by_choice},
                             // types 33 and 34 only when the mode is neither "0" nor "1"
                             DispatchCase{33, '2', "y", by_right}, DispatchCase{33, '0', "y", by_param},
                             DispatchCase{34, '2', "<F9><F9><F9>", by_right}, DispatchCase{34, '0', "x", by_param},
                             // any other type by its mode
                             DispatchCase{7, '0', "x", by_param}, DispatchCase{7, '2', "y<Enter>", by_right},
                             DispatchCase{24, '0', "x", by_param}, DispatchCase{31, '2', "y<Enter>", by_right}));

// The handlers whose way out looks like a pause frame's are told apart by what they draw.
TEST(Part1Dispatch, TypesThreeTwentySixAndTwentySevenDrawTheirOwnScreens) {
  struct Own {
    int type;
    const char* script;
    int row;
    const char* starts;
  };
  for (const Own& c : {Own{3, "x", 21, "6. BATCH"}, Own{26, "43251x", 3, "+"},
                       Own{27, "<wait><wait><Ctrl+C>", 25, "(Для прерывания"}}) {
    testing::Scenario t;
    auto& f = t.course.part1(40);
    f.type = c.type;
    f.mode = '0';
    f.param = by_param;
    t.show(40);
    t.type(c.script);
    t.run_dispatch();
    EXPECT_EQ(t.e().next_frame, by_param) << c.type;
    const std::string row = trimmed_row(t.at_key.back(), c.row) + trimmed_row(t.hm.screen(), c.row);
    EXPECT_NE(row.find(c.starts), std::string::npos) << c.type << ": " << row;
  }
}

}  // namespace
}  // namespace zeft::part1
