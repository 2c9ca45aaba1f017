#include "part1/part1_program.h"

#include "engine/answers.h"
#include "engine/data_sets.h"
#include "engine/menus.h"
#include "part1/handlers.h"

namespace zeft::part1 {

namespace {

constexpr int welcome_due = 2;
constexpr int home_frame = 4;
constexpr int part2_first_frame = 78;
constexpr int part2_offset = 500;
constexpr int last_folded_frame = 58;  // frames 1-58 of the part-2 data set show capitals

using Handler = void (*)(engine::Engine&);

// Frame types 1-6 and 25-29 run their own handler whatever their frame_mode.
Handler own_handler(int frame_type) {
  switch (frame_type) {
    case 1: return break_key_exercise;
    case 2: return ask_name;
    case 3: return pause_with_note;
    case 4: return leave_only_frame;
    case 5: return esc_key_exercise;
    case 6: return yes_no_question;
    case 25: return digit_choice;
    case 26: return digit_memory_exercise;
    case 27: return break_alarm_exercise;
    case 28: return command_simulator;
    case 29: return command_simulator;
    default: return nullptr;
  }
}

}  // namespace

void start_up(engine::Engine& e) {
  e.data_set = 1;
  engine::open_data_set(e);
  engine::read_learner_record(e);
  if (e.display_mode == welcome_due) {
    show_welcome_screen(e);
  } else {
    e.next_frame = home_frame;
  }
  engine::screen_setup(e);
  e.current_frame = 0;
}

void dispatch(engine::Engine& e) {
  e.upper_fold = e.data_set == 1 && e.next_frame >= 1 && e.next_frame <= last_folded_frame ? 1 : 0;
  if ((e.frame_type >= 25 && e.frame_type <= 29) || (e.frame_type >= 1 && e.frame_type <= 6)) {
    own_handler(e.frame_type)(e);
    return;
  }
  if (e.frame_mode == '0') {
    engine::pause_prompt(e);
    return;
  }
  if (e.frame_mode == '1') {
    engine::topic_menu(e);
    return;
  }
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
  if (e.next_frame == 184 || e.next_frame == 684) engine::save_on_leave(e);
  if (e.next_frame > part2_offset) engine::switch_data_set(e);
  if (e.next_frame == part2_first_frame && e.data_set == 1) {
    engine::write_learner_record(e);
    engine::run_program(e, "ZEFT-2");
  }
}

const engine::PartProgram& program() {
  static const engine::PartProgram part1{engine::Part::one, start_up, dispatch, move_on};
  return part1;
}

}  // namespace zeft::part1
