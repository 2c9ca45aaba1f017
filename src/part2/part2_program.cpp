/*
 * Sets up part 2, picks the function that runs each frame, and decides after a frame whether to
 * change data sets or hand over to the launcher. The choice goes through handler_of, whose result
 * indexes a table built at compile time. All of it works on the shared engine state, where
 * next_frame tells move_on what to do.
 */
#include "part2/part2_program.h"

#include <array>

#include "engine/answers.h"
#include "engine/course_rules.h"
#include "engine/data_sets.h"
#include "engine/frame_numbers.h"
#include "engine/key_input.h"
#include "engine/leave_only_frame.h"
#include "engine/menus.h"
#include "part2/drills.h"
#include "platform/course_files.h"

namespace zeft::part2 {

namespace {

using engine::FrameHandler;

// The function behind each handler of the frame-type table (engine/course_rules.h). The
// exercises are part 1's; a frame without a handler waits for a key, and the hot keys lead away.
constexpr std::array<engine::FrameStep, engine::frame_handler_count> handler_functions = [] {
  // Slots that no set call fills stay null, which dispatch relies on for its fallback to read_key.
  std::array<engine::FrameStep, engine::frame_handler_count> f{};
  auto set = [&f](FrameHandler h, engine::FrameStep step) { f[static_cast<std::size_t>(h)] = step; };
  set(FrameHandler::pause, engine::pause_prompt);
  set(FrameHandler::menu, engine::topic_menu);
  set(FrameHandler::answer, engine::ask_answer);
  set(FrameHandler::leave_only, engine::leave_only_frame);
  set(FrameHandler::drill, run_drill);
  set(FrameHandler::none, engine::read_key);
  return f;
}();

}  // namespace

void Part2Program::start_up(engine::Engine& e) {
  e.data_set = 0;
  engine::open_data_set(e);
  // Both frame numbers get their defaults before the learner record is read, so these lines cannot
  // overwrite anything the record brings.
  e.current_frame = engine::part2_first_frame;
  e.next_frame = engine::part2_first_frame;
  engine::read_learner_record(e);
  engine::screen_setup(e);
}

engine::FrameStep handler_for(int frame_type, char frame_mode) {
  return handler_functions[static_cast<std::size_t>(engine::handler_of(engine::Part::two, frame_type, frame_mode))];
}

void Part2Program::dispatch(engine::Engine& e) {
  const engine::FrameStep handler = handler_for(e.frame_type, e.frame_mode);
  (handler != nullptr ? handler : engine::read_key)(e);
}

void Part2Program::move_on(engine::Engine& e) {
  if (e.next_frame == engine::leave_frame_of_other_set) {
    // Saving comes first, while the set being left is still the open one. The return keeps this
    // special frame number away from the range test below.
    engine::save_on_leave(e);
    engine::switch_data_set(e);
    return;
  }
  if (e.data_set == 0 || e.next_frame > engine::part2_last_frame || e.next_frame < engine::part2_first_frame) {
    engine::write_learner_record(e);
    engine::run_program(e, platform::launcher_program);
  }
}

}  // namespace zeft::part2
