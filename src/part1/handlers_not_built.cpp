// Stand-ins for the part-1 handlers that are still to come: each runs its frame by frame_mode, as
// a frame without a handler of its own would run, so that a course can be walked through.
#include "engine/answers.h"
#include "engine/menus.h"
#include "part1/handlers.h"

namespace zeft::part1 {

namespace {

void run_by_mode(engine::Engine& e) {
  if (e.frame_mode == '0') {
    engine::pause_prompt(e);
  } else if (e.frame_mode == '1') {
    engine::topic_menu(e);
  } else {
    engine::ask_answer(e);
  }
}

}  // namespace

void break_key_exercise(engine::Engine& e) { run_by_mode(e); }
void ask_name(engine::Engine& e) { run_by_mode(e); }
void pause_with_note(engine::Engine& e) { run_by_mode(e); }
void esc_key_exercise(engine::Engine& e) { run_by_mode(e); }
void yes_no_question(engine::Engine& e) { run_by_mode(e); }
void digit_choice(engine::Engine& e) { run_by_mode(e); }
void digit_memory_exercise(engine::Engine& e) { run_by_mode(e); }
void break_alarm_exercise(engine::Engine& e) { run_by_mode(e); }
void command_simulator(engine::Engine& e) { run_by_mode(e); }
void guided_typing_exercise(engine::Engine& e) { run_by_mode(e); }

void show_welcome_screen(engine::Engine& e) {
  e.display_mode = e.machine.monochrome_adapter ? 1 : 0;
  e.next_frame = 1;
}

}  // namespace zeft::part1
