/*
 * Runs the drills that need loops, branches or drawing between the engine's key steps. Each loads
 * the frame's input place into e.row and e.col, and later steps work from that shared position, so
 * their order and the column adjustments between them matter. An interrupted step ends the drill
 * at once, without its closing move. A finished drill goes on by frame_param or through
 * take_on_right or take_on_wrong.
 */
#include "part2/own_drills.h"

#include "engine/answers.h"
#include "engine/drill_steps.h"
#include "engine/rendering.h"
#include "platform/key_code.h"

namespace zeft::part2 {

using engine::StepEnd;

namespace {

void load_drill_position(engine::Engine& e) {
  e.row = e.frame().input_row();
  e.col = e.frame().input_col();
}

void set_next_frame(engine::Engine& e) { e.next_frame = e.frame().frame_param(); }

// Writes `text` at the drill position with the cursor visible; the cursor ends after it.
void draw_with_cursor(engine::Engine& e, std::string_view text) {
  // The text is printed as it stands, without system_text, and e.col is not moved; a caller that
  // goes on after the text must add its length.
  e.screen().locate(e.row, e.col);
  e.screen().show_cursor(true);
  e.screen().print(text);
}

StepEnd named_key(engine::Engine& e, std::string_view name, std::uint8_t scan) {
  return engine::named_key_step(e, engine::system_text(name), scan);
}

StepEnd typing(engine::Engine& e, std::string_view text) { return engine::typing_step(e, engine::system_text(text)); }

StepEnd enter(engine::Engine& e) { return engine::typing_step(e, std::string(1, platform::chr::enter)); }

}  // namespace

void quest_letter_drill(engine::Engine& e) {
  const bool ends_line = e.frame_type == 38;
  load_drill_position(e);
  if (typing(e, ends_line ? "S" : "U") == StepEnd::interrupted) return;
  if (engine::f1_step(e, engine::system_text(ends_line ? "T" : "E")) == StepEnd::interrupted) return;
  if (ends_line) {
    e.col += 1;
    if (enter(e) == StepEnd::interrupted) return;
  }
  set_next_frame(e);
}

void num_lock_ins_drill(engine::Engine& e) {
  for (;;) {
    load_drill_position(e);
    if (engine::read_drill_key(e)) return;
    engine::clear_status_line(e);
    // skip_flag is tested before "0", so a skip takes the way of Ins whatever key_copy holds.
    if (e.skip_flag == 1 || platform::is_extended(e.key_copy, platform::scan::ins)) {
      engine::take_on_wrong(e);
      return;
    }
    if (e.key_copy == "0") {
      engine::take_on_right(e);
      return;
    }
    e.speaker().beep();
    engine::write_drill_prompt(e, engine::system_text(engine::drill_prompt::ins_expected));
  }
}

void f2_drill(engine::Engine& e) {
  load_drill_position(e);
  if (named_key(e, "F2", platform::scan::f2) == StepEnd::interrupted) return;
  if (typing(e, "U") == StepEnd::interrupted) return;
  // F2 U copies the template up to the "U": "STR" replaces the echoed letter.
  e.col -= 1;
  draw_with_cursor(e, "STR");
  set_next_frame(e);
}

void f4_drill(engine::Engine& e) {
  load_drill_position(e);
  if (named_key(e, "F4", platform::scan::f4) == StepEnd::interrupted) return;
  if (typing(e, "I") == StepEnd::interrupted) return;
  e.screen().locate(e.row, e.col);
  e.screen().show_cursor(true);
  set_next_frame(e);
}

void esc_drill(engine::Engine& e) {
  load_drill_position(e);
  for (;;) {
    // The result is left unused, unlike in num_lock_ins_drill: Esc is the answer here, so only
    // back_flag may end the drill at this point.
    engine::read_drill_key(e);
    if (e.back_flag == 1) return;
    engine::clear_status_line(e);
    if (e.key_copy == platform::keys::esc || e.skip_flag == 1) break;
    engine::write_drill_prompt(e, engine::system_text(engine::drill_prompt::esc_expected));
  }
  // The Esc was this drill's answer, not a request to leave: the frame stays on the screen, so a
  // hint asked for at the next step must be this frame's.
  e.next_frame = e.current_frame;
  e.screen().locate(e.row, e.col);
  e.screen().print("\\");
  e.row += 1;
  e.col = 9;
  e.screen().locate(e.row, e.col);
  e.screen().show_cursor(true);
  if (named_key(e, "F3", platform::scan::f3) == StepEnd::interrupted) return;
  draw_with_cursor(e, "THIS LINE IS A LITTLE MESSSED UP");
  // The drawn text is 32 characters long, so this puts the Enter step in the cell just after it. A
  // text of another length needs another number.
  e.col += 32;
  if (enter(e) == StepEnd::interrupted) return;
  engine::take_on_right(e);
}

}  // namespace zeft::part2
