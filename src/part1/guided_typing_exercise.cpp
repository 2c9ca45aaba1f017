// The guided typing exercise (frame type 34): the learner types "1,5RL", then F6 (shown as "^Z"),
// then "LINE" and Enter; only the right next key is taken.
#include <string>

#include "engine/answers.h"
#include "engine/drill_steps.h"
#include "engine/engine.h"
#include "engine/key_input.h"
#include "engine/rendering.h"
#include "part1/handlers.h"
#include "platform/code_page.h"

namespace zeft::part1 {
namespace {

using platform::to_cp866;

// F6 at its fixed place, five columns after the start of the line. false: Esc or F7.
bool f6_step(engine::Engine& e, int f6_col) {
  static const std::string prompt = to_cp866("Нажмите клавишу F6. Появится ^Z.          ");
  auto& screen = e.screen();
  for (;;) {
    screen.locate(e.row, f6_col);
    engine::read_key(e);
    if (e.left_the_frame()) return false;
    engine::clear_status_line(e);
    screen.locate(e.row, f6_col);
    // At the DOS prompt F6 and Ctrl+Z both type the end-of-file mark "^Z".
    if (e.key_copy == platform::keys::f6 || e.key_copy == platform::ordinary_key(platform::chr::ctrl_z) ||
        e.skip_flag == 1) {
      screen.print("^Z");
      e.col = f6_col + 2;
      return true;
    }
    engine::clear_status_line(e);
    e.speaker().beep();
    screen.locate(25, 1);
    screen.print(prompt);
  }
}

}  // namespace

void guided_typing_exercise(engine::Engine& e) {
  // Everything the exercise writes is in the learner's input colour.
  e.screen().set_foreground(e.input_colour);
  const course_data::FrameRecord frame = e.frame();
  const int input_col = frame.input_col();
  e.row = frame.input_row();
  e.col = input_col;

  if (engine::typing_step(e, "1,5RL", engine::typing_prompt_part1) == engine::StepEnd::interrupted) return;
  if (!f6_step(e, input_col + 5)) return;
  if (engine::typing_step(e, "LINE\r", engine::typing_prompt_part1) == engine::StepEnd::interrupted) return;
  engine::take_on_right(e);
}

}  // namespace zeft::part1
