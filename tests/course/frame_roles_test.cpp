// The handler the course tool expects for a frame, compared with the handler the part program
// that shows it really runs, for every frame type, every kind of mode and both programs.
#include "frame_roles.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/answers.h"
#include "engine/key_input.h"
#include "engine/leave_only_frame.h"
#include "engine/menus.h"
#include "part1/handlers.h"
#include "part1/part1_program.h"
#include "part2/drill_table.h"
#include "part2/drills.h"
#include "part2/part2_program.h"

namespace zeft::course {
namespace {

using engine::FrameStep;
using part1::HandlerStep;

// The function each handler is in each program (a null FrameStep: the program has no such handler).
struct HandlerFunctions {
  Handler handler;
  HandlerStep part1;
  FrameStep part2;
};
const HandlerFunctions handler_functions[] = {
    {Handler::pause, engine::pause_prompt, engine::pause_prompt},
    {Handler::menu, engine::topic_menu, engine::topic_menu},
    {Handler::answer, engine::ask_answer, engine::ask_answer},
    {Handler::name, part1::ask_name, nullptr},
    {Handler::break_key, part1::break_key_exercise, nullptr},
    {Handler::pause_with_note, part1::pause_with_note, nullptr},
    {Handler::leave_only, engine::leave_only_frame, engine::leave_only_frame},
    {Handler::esc_key, part1::esc_key_exercise, nullptr},
    {Handler::yes_no, part1::yes_no_question, nullptr},
    {Handler::digit_choice, part1::digit_choice, nullptr},
    {Handler::digit_memory, part1::digit_memory_exercise, nullptr},
    {Handler::break_alarm, part1::break_alarm_exercise, nullptr},
    {Handler::command_simulator, part1::command_simulator, nullptr},
    {Handler::guided_typing, part1::guided_typing_exercise, nullptr},
    {Handler::dos_practice, part1::dos_practice_prompt, nullptr},
    {Handler::drill, FrameStep{}, part2::run_drill},
    {Handler::none, engine::read_key, engine::read_key},
};
static_assert(std::size(handler_functions) == engine::frame_handler_count);

// Part 2's functions are all of the kind that works on the engine state alone, one of part 1's.
HandlerStep function_of(Program program, Handler handler) {
  for (const HandlerFunctions& h : handler_functions) {
    if (h.handler == handler) return program == Program::one ? h.part1 : HandlerStep{h.part2};
  }
  return FrameStep{};
}

HandlerStep function_run(Program program, int type, char mode) {
  return program == Program::one ? part1::handler_for(type, mode) : HandlerStep{part2::handler_for(type, mode)};
}

std::string describe(Program program, int type, char mode) {
  return std::string(program == Program::one ? "part 1" : "part 2") + ", type " + std::to_string(type) + ", mode '" +
         mode + "'";
}

// Frame types are a record's type_code MOD 100; the modes are pause, menu and two answer modes.
constexpr char modes[] = {'0', '1', 'A', ' '};

TEST(FrameTypeTable, EachProgramRunsTheHandlerTheToolExpects) {
  for (const Program program : {Program::one, Program::two}) {
    for (int type = 0; type < 100; ++type) {
      for (const char mode : modes) {
        const Handler expected = handler_of(program, type, mode);
        const HandlerStep runs = function_run(program, type, mode);
        EXPECT_EQ(runs, function_of(program, expected))
            << describe(program, type, mode) << ": the tool expects " << handler_name(expected);
        // A type the program does run has a handler of its own there.
        if (engine::runs_in(program, type)) {
          EXPECT_NE(runs, HandlerStep{FrameStep{}}) << describe(program, type, mode);
        }
      }
    }
  }
}

TEST(FrameTypeTable, EveryDrillTypeHasADrillAndAnEnd) {
  for (int type = 0; type < 100; ++type) {
    const bool drill = handler_of(Program::two, type, 'A') == Handler::drill;
    EXPECT_EQ(part2::find_drill(type) != nullptr, drill) << "type " << type;
    EXPECT_EQ(engine::drill_end_of(type) != engine::DrillEnd::not_a_drill, drill) << "type " << type;
    EXPECT_FALSE(drill && engine::runs_in(Program::one, type)) << "type " << type << " is part 2's";
  }
}

TEST(FrameTypeTable, ThePartThatShowsAFrame) {
  struct Case {
    int part;
    int number;
    Program shown_by;
    bool f7_home;
  };
  const Case cases[] = {
      {1, 1, Program::one, false},   {1, 78, Program::one, false},  {1, 184, Program::one, false},
      {2, 1, Program::one, true},    {2, 59, Program::one, true},   {2, 77, Program::one, false},
      {2, 78, Program::two, true},   {2, 110, Program::two, false}, {2, 111, Program::one, true},
      {2, 184, Program::one, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(program_showing(c.part, c.number), c.shown_by) << "frame " << c.number << " of part " << c.part;
    EXPECT_EQ(engine::f7_leads_home(c.part, c.number), c.f7_home) << "frame " << c.number << " of part " << c.part;
  }
}

}  // namespace
}  // namespace zeft::course
