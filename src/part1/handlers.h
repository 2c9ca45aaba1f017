// The frame handlers of part 1 that have their own rules (frame types 1-6 and 25-30, 33, 34), and
// the welcome screen shown before the first frame of a first run.
#pragma once

#include "dos/session.h"
#include "engine/engine.h"
#include "engine/leave_only_frame.h"

namespace zeft::part1 {

void break_key_exercise(engine::Engine& e);      // type 1: Ctrl+C or Ctrl+Break
void ask_name(engine::Engine& e);                // type 2: the learner's name, the resume offer
void pause_with_note(engine::Engine& e);         // type 3: pause prompt, then a fixed note
using engine::leave_only_frame;                  // type 4: only Esc or F7 leave
void esc_key_exercise(engine::Engine& e);        // type 5: the learner presses Esc
void yes_no_question(engine::Engine& e);         // types 6 and 33
void digit_choice(engine::Engine& e);            // type 25
void digit_memory_exercise(engine::Engine& e);   // type 26
void break_alarm_exercise(engine::Engine& e);    // type 27
void command_simulator(engine::Engine& e);       // types 28 (TIME) and 29 (DATE)
void guided_typing_exercise(engine::Engine& e);  // type 34
// Type 30: the DOS prompt over the lesson's diskettes, on the DOS the program keeps between its
// practice frames.
void dos_practice_prompt(engine::Engine& e, dos::Session& practice);

// Asks for the display type where it can, shows the title screen; display_mode 0 or 1 and
// next_frame 1 on return.
void show_welcome_screen(engine::Engine& e);

}  // namespace zeft::part1
