/*
 * Chooses and runs the code behind each frame of part 1. start_up prepares the shared Engine and
 * the first next_frame; dispatch turns frame type and mode into a step through a table built at
 * compile time; move_on acts on the next_frame that is then set, saving, switching data sets or
 * starting part 2. The DOS session practice_ belongs to the program, so it outlives a single
 * practice frame.
 */
#include "part1/part1_program.h"

#include <array>

#include "engine/answers.h"
#include "engine/course_rules.h"
#include "engine/data_sets.h"
#include "engine/frame_numbers.h"
#include "engine/key_input.h"
#include "engine/menus.h"
#include "part1/handlers.h"
#include "platform/course_files.h"

namespace zeft::part1 {

namespace {

// The display_mode that calls for the welcome screen, which replaces it with 0 or 1.
constexpr int welcome_due = 2;

using engine::FrameHandler;

// The function behind each handler of the frame-type table (engine/course_rules.h).
constexpr std::array<HandlerStep, engine::frame_handler_count> handler_functions = [] {
  std::array<HandlerStep, engine::frame_handler_count> f{};
  // The enum value is the index; as this runs at compile time, one outside the table stops the
  // build.
  auto set = [&f](FrameHandler h, HandlerStep step) { f[static_cast<std::size_t>(h)] = step; };
  set(FrameHandler::pause, engine::pause_prompt);
  set(FrameHandler::menu, engine::topic_menu);
  set(FrameHandler::answer, engine::ask_answer);
  set(FrameHandler::name, ask_name);
  set(FrameHandler::break_key, break_key_exercise);
  set(FrameHandler::pause_with_note, pause_with_note);
  set(FrameHandler::leave_only, leave_only_frame);
  set(FrameHandler::esc_key, esc_key_exercise);
  set(FrameHandler::yes_no, yes_no_question);
  set(FrameHandler::digit_choice, digit_choice);
  set(FrameHandler::digit_memory, digit_memory_exercise);
  set(FrameHandler::break_alarm, break_alarm_exercise);
  set(FrameHandler::command_simulator, command_simulator);
  set(FrameHandler::guided_typing, guided_typing_exercise);
  set(FrameHandler::dos_practice, dos_practice_prompt);
  set(FrameHandler::none, engine::read_key);  // the drills are part 2's
  return f;
}();

}  // namespace

void Part1Program::start_up(engine::Engine& e) {
  e.data_set = 1;
  engine::open_data_set(e);
  engine::read_learner_record(e);
  if (e.display_mode == welcome_due) {
    show_welcome_screen(e);
  } else {
    e.next_frame = engine::home_frame;
  }
  // Comes after the welcome screen, so the setup never meets a display_mode of 2.
  engine::screen_setup(e);
  e.current_frame = 0;
}

HandlerStep handler_for(int frame_type, char frame_mode) {
  return handler_functions[static_cast<std::size_t>(engine::handler_of(engine::Part::one, frame_type, frame_mode))];
}

void Part1Program::dispatch(engine::Engine& e) {
  // Set afresh for each frame, so a 1 forced below does not carry over; read before the step runs,
  // since steps change next_frame.
  e.upper_fold = e.data_set == 1 && e.next_frame >= 1 && e.next_frame <= engine::last_folded_frame ? 1 : 0;
  const FrameHandler handler = engine::handler_of(engine::Part::one, e.frame_type, e.frame_mode);
  if (handler == FrameHandler::answer && engine::typed_in_capitals(engine::Part::one, e.frame_type)) {
    e.upper_fold = 1;
    e.screen().set_foreground(e.input_colour);
  }
  const HandlerStep step = handler_functions[static_cast<std::size_t>(handler)];
  if (const PracticeStep* on_dos = std::get_if<PracticeStep>(&step)) {
    (*on_dos)(e, practice_);
    return;
  }
  // A null step falls back to read_key, so the frame still waits for a key.
  const engine::FrameStep on_engine = std::get<engine::FrameStep>(step);
  (on_engine != nullptr ? on_engine : engine::read_key)(e);
}

void Part1Program::move_on(engine::Engine& e) {
  if (e.next_frame == engine::leave_frame || e.next_frame == engine::leave_frame_of_other_set) engine::save_on_leave(e);
  if (e.next_frame > engine::other_data_set_offset) engine::switch_data_set(e);
  // Tested after a possible switch: the same number in another data set does not start part 2.
  if (e.next_frame == engine::part2_first_frame && e.data_set == 1) {
    engine::write_learner_record(e);
    engine::run_program(e, platform::part2_program);
  }
}

}  // namespace zeft::part1
