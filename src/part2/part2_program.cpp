/*
 * Supplies the three functions that make up the part-2 program and hands them out as one
 * PartProgram. start_up opens data set 0 and sets both frame numbers before it reads the learner
 * record; dispatch picks a frame's handler by frame_type first and by frame_mode only for the
 * types left over; move_on uses next_frame to choose between a change of data set and a hand-over.
 */
#include "part2/part2_program.h"

#include "engine/answers.h"
#include "engine/data_sets.h"
#include "engine/frame_numbers.h"
#include "engine/key_input.h"
#include "engine/leave_only_frame.h"
#include "engine/menus.h"
#include "part2/drills.h"

namespace zeft::part2 {

void start_up(engine::Engine& e) {
  e.data_set = 0;
  engine::open_data_set(e);
  e.current_frame = engine::part2_first_frame;
  e.next_frame = engine::part2_first_frame;
  engine::read_learner_record(e);
  engine::screen_setup(e);
}

void dispatch(engine::Engine& e) {
  if (e.frame_type == 4) {
    engine::leave_only_frame(e);
    return;
  }
  if (e.frame_type >= 34 && e.frame_type <= 61) {
    if (e.frame_type >= 35 && e.frame_type <= 60) {
      run_drill(e);
    } else {
      // Types 34 and 61 have no handler in part 2: the frame waits for a key, and the hot keys
      // lead away from it.
      engine::read_key(e);
    }
    return;
  }
  if (e.frame_mode == '0') {
    engine::pause_prompt(e);
  } else if (e.frame_mode == '1') {
    engine::topic_menu(e);
  } else {
    engine::ask_answer(e);
  }
}

void move_on(engine::Engine& e) {
  // This test comes first and returns, so the leave number never reaches the range test below.
  if (e.next_frame == engine::leave_frame_of_other_set) {
    engine::save_on_leave(e);
    engine::switch_data_set(e);
    return;
  }
  // With the course's range of 78-110, next_frame 110 stays here, while 77 or 111 writes the
  // record and then starts ZEFT; data set 0 does so for every frame number.
  if (e.data_set == 0 || e.next_frame > engine::part2_last_frame || e.next_frame < engine::part2_first_frame) {
    engine::write_learner_record(e);
    engine::run_program(e, "ZEFT");
  }
}

const engine::PartProgram& program() {
  // Built at the first call and kept for the whole run, so the reference stays valid.
  static const engine::PartProgram part2{engine::Part::two, start_up, dispatch, move_on};
  return part2;
}

}  // namespace zeft::part2
