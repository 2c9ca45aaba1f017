/*
 * Supplies part 1 to the engine as three callbacks held in one static record: one prepares the
 * engine and picks the first frame, one runs a frame, one acts on the next_frame that results. A
 * frame's type is looked up in a table first, then its mode decides, and only after that do types
 * 32 to 34 get their special treatment. What the callbacks share is kept in the Engine.
 */
#include "part1/part1_program.h"

#include <iterator>

#include "engine/answers.h"
#include "engine/data_sets.h"
#include "engine/frame_numbers.h"
#include "engine/menus.h"
#include "part1/handlers.h"

namespace zeft::part1 {

namespace {

constexpr int welcome_due = 2;

using Handler = void (*)(engine::Engine&);

// Frame types 1-6 and 25-29 run their own handler whatever their frame_mode.
struct OwnHandler {
  int frame_type;
  Handler handler;
};
constexpr OwnHandler own_handlers[] = {
    {1, break_key_exercise},      {2, ask_name},
    {3, pause_with_note},         {4, leave_only_frame},
    {5, esc_key_exercise},        {6, yes_no_question},
    {25, digit_choice},           {26, digit_memory_exercise},
    {27, break_alarm_exercise},   {28, command_simulator},  // TIME
    {29, command_simulator},                                // DATE
};
static_assert(std::size(own_handlers) == 11);

Handler own_handler(int frame_type) {
  for (const OwnHandler& own : own_handlers) {
    if (own.frame_type == frame_type) return own.handler;
  }
  return nullptr;
}

}  // namespace

void start_up(engine::Engine& e) {
  e.data_set = 1;
  engine::open_data_set(e);
  engine::read_learner_record(e);
  if (e.display_mode == welcome_due) {
    show_welcome_screen(e);
  } else {
    e.next_frame = engine::home_frame;
  }
  // Comes after the welcome screen, which replaces the value 2 in display_mode by 0 or 1.
  engine::screen_setup(e);
  e.current_frame = 0;
}

void dispatch(engine::Engine& e) {
  // The condition covers the whole && chain, so any frame outside the range, or of another data
  // set, resets upper_fold to 0 before a handler runs.
  e.upper_fold = e.data_set == 1 && e.next_frame >= 1 && e.next_frame <= engine::last_folded_frame ? 1 : 0;
  if (const Handler handler = own_handler(e.frame_type)) {
    handler(e);
    return;
  }
  // Types 33 and 34 are not in the table: with mode '0' or '1' they end here or in the topic menu
  // and never reach their handlers below.
  if (e.frame_mode == '0') {
    engine::pause_prompt(e);
    return;
  }
  if (e.frame_mode == '1') {
    engine::topic_menu(e);
    return;
  }
  // Type 32 still ends in ask_answer; folding is turned on whatever the range test above gave.
  if (e.frame_type == 32) {
    e.upper_fold = 1;
    e.screen().set_foreground(e.input_colour);
  }
  if (e.frame_type == 33) {
    yes_no_question(e);
  } else if (e.frame_type == 34) {
    guided_typing_exercise(e);
  } else {
    engine::ask_answer(e);
  }
}

void move_on(engine::Engine& e) {
  if (e.next_frame == engine::leave_frame || e.next_frame == engine::leave_frame_of_other_set) engine::save_on_leave(e);
  if (e.next_frame > engine::other_data_set_offset) engine::switch_data_set(e);
  // Tested after the switch, so it sees the data_set and next_frame that the switch leaves.
  if (e.next_frame == engine::part2_first_frame && e.data_set == 1) {
    engine::write_learner_record(e);
    engine::run_program(e, "ZEFT-2");
  }
}

const engine::PartProgram& program() {
  static const engine::PartProgram part1{engine::Part::one, start_up, dispatch, move_on};
  return part1;
}

}  // namespace zeft::part1
