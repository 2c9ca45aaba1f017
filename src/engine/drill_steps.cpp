#include "engine/drill_steps.h"

#include <functional>
#include <map>

#include "engine/key_input.h"
#include "engine/layout_note.h"
#include "engine/rendering.h"
#include "platform/code_page.h"
#include "platform/key_code.h"

namespace zeft::engine {

namespace {

// DOS takes Ctrl+P as it takes Ctrl+PrtSc (both switch the printer echo, and the lesson says so),
// and many systems keep PrtSc for themselves: either answers the Ctrl+PrtSc drill.
bool is_the_named_key(const platform::KeyCode& key, std::uint8_t drill_scan) {
  if (key.size() == 2 && static_cast<std::uint8_t>(key[1]) == drill_scan) return true;
  return drill_scan == platform::scan::ctrl_prtsc && key == platform::ordinary_key(platform::chr::ctrl_p);
}

// Writes `text` at the drill position in the colours in force.
void draw_at_drill_position(Engine& e, std::string_view text) {
  e.screen().locate(e.row, e.col);
  e.screen().print(text);
}

// The line is cleared first because printing covers only the new prompt's own length; the tail of
// a longer old one would stay.
void refuse(Engine& e, std::string_view prompt_cp866) {
  clear_status_line(e);
  e.speaker().beep();
  write_drill_prompt(e, prompt_cp866);
}

int text_width(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

const std::string& system_text(std::string_view utf8) {
  // Map nodes never move, so the references handed out stay valid for the whole run.
  static std::map<std::string, std::string, std::less<>> converted;
  // The transparent comparator looks up the view directly, so a string is built only the first
  // time a text is seen.
  auto it = converted.find(utf8);
  if (it == converted.end()) it = converted.emplace(std::string(utf8), platform::to_cp866(utf8)).first;
  return it->second;
}

void write_drill_prompt(Engine& e, std::string_view cp866) {
  e.screen().show_cursor(false);
  e.screen().locate(platform::screen_rows, 1);
  e.screen().print(cp866);
}

bool read_drill_key(Engine& e) {
  e.screen().locate(e.row, e.col);
  e.screen().show_cursor(true);
  read_key(e);
  return e.left_the_frame();
}

StepEnd typing_step(Engine& e, std::string_view drill_text, std::string_view wrong_prompt) {
  for (std::size_t at = 0; at < drill_text.size();) {
    if (read_drill_key(e)) return StepEnd::interrupted;
    if (e.skip_flag == 1) {
      // The rest is written as one item; the status line keeps whatever prompt it shows.
      const std::string_view rest = drill_text.substr(at);
      draw_at_drill_position(e, rest);
      e.col += text_width(rest);
      return StepEnd::completed;
    }
    platform::KeyCode typed = e.key_copy;
    if (typed.size() == 1 && typed[0] >= 'a' && typed[0] <= 'z') typed[0] = static_cast<char>(typed[0] - 32);
    if (typed.size() == 1 && typed[0] == drill_text[at]) {
      // Enter is written too: the screen takes it as a line end.
      draw_at_drill_position(e, typed);
      clear_status_line(e);
      e.col += 1;
      ++at;
      continue;
    }
    if (is_cyrillic_key(typed) && !is_cyrillic_key(std::string(1, drill_text[at]))) {
      clear_status_line(e);
      e.speaker().beep();
      show_layout_note(e);
    } else if (drill_text[at] == platform::chr::enter) {
      refuse(e, system_text(drill_prompt::enter_expected));
    } else {
      refuse(e, system_text(wrong_prompt) + drill_text[at]);
    }
  }
  return StepEnd::completed;
}

StepEnd f1_step(Engine& e, std::string_view drill_text) {
  for (;;) {
    if (read_drill_key(e)) return StepEnd::interrupted;
    if (platform::is_extended(e.key_copy, platform::scan::f1) || e.skip_flag == 1) {
      draw_at_drill_position(e, drill_text);
      clear_status_line(e);
      return StepEnd::completed;
    }
    refuse(e, system_text(drill_prompt::f1_expected));
  }
}

StepEnd f5_step(Engine& e) {
  for (;;) {
    if (read_drill_key(e)) return StepEnd::interrupted;
    if (platform::is_extended(e.key_copy, platform::scan::f5) || e.skip_flag == 1) {
      draw_at_drill_position(e, "@");
      clear_status_line(e);
      return StepEnd::completed;
    }
    refuse(e, system_text(drill_prompt::f5_expected));
  }
}

StepEnd named_key_step(Engine& e, std::string_view drill_text, std::uint8_t drill_scan) {
  for (;;) {
    if (read_drill_key(e)) return StepEnd::interrupted;
    clear_status_line(e);
    if (e.skip_flag == 1) return StepEnd::completed;
    if (is_the_named_key(e.key_copy, drill_scan)) return StepEnd::completed;
    e.speaker().beep();
    write_drill_prompt(e, system_text(drill_prompt::named_key_head) + std::string(drill_text) +
                              system_text(drill_prompt::named_key_tail));
  }
}

StepEnd ins_step(Engine& e) {
  for (;;) {
    if (read_drill_key(e)) return StepEnd::interrupted;
    clear_status_line(e);
    if (e.skip_flag == 1 || platform::is_extended(e.key_copy, platform::scan::ins)) {
      return StepEnd::completed;
    }
    e.speaker().beep();
    // The keypad Ins gives "0" while Num Lock is on: tell the learner which key is wrong.
    write_drill_prompt(e, system_text(e.key_copy == "0" ? drill_prompt::ins_num_lock : drill_prompt::ins_expected));
  }
}

StepEnd del_step(Engine& e) {
  e.row = e.frame().input_row();
  e.col = e.frame().input_col();
  for (;;) {
    if (read_drill_key(e)) return StepEnd::interrupted;
    clear_status_line(e);
    if (e.skip_flag == 1 || platform::is_extended(e.key_copy, platform::scan::del)) {
      // The target is read from the frame record, so the drill's frame must still be in the buffer
      // here.
      e.next_frame = e.frame().frame_param();
      return StepEnd::completed;
    }
    if (e.key_copy == ".") {
      write_drill_prompt(e, system_text(drill_prompt::del_num_lock));
      continue;
    }
    e.speaker().beep();
    write_drill_prompt(e, system_text(drill_prompt::del_expected));
  }
}

}  // namespace zeft::engine
