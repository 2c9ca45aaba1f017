// The exercises that wait for one key, or one of a few: a digit choice, a yes/no question, Ctrl+C
// (or Ctrl+Break), Esc, and a pause followed by a note that scrolls in. Esc and F7 reach every one
// of them through the hot keys first; F9 asks the exercise to give the right key itself.
#include <string>

#include "engine/answers.h"
#include "engine/engine.h"
#include "engine/key_input.h"
#include "engine/layout_note.h"
#include "engine/menus.h"
#include "engine/rendering.h"
#include "part1/handlers.h"
#include "platform/code_page.h"

namespace zeft::part1 {
namespace {

using platform::to_cp866;

unsigned char first_code(const platform::KeyCode& key) { return key.empty() ? 0 : static_cast<unsigned char>(key[0]); }

// Puts the cursor at the frame's input place, where the key is read and echoed.
void to_input_place(engine::Engine& e) {
  const course_data::FrameRecord frame = e.frame();
  e.row = frame.input_row();
  e.col = frame.input_col();
  e.screen().locate(e.row, e.col);
}

}  // namespace

void digit_choice(engine::Engine& e) {
  engine::flush_keys(e);
  const course_data::FrameRecord frame = e.frame();
  const int choices = frame.frame_param();
  // Enter takes the last choice; the digits 1 to choices - 1 the others.
  const char top_key = static_cast<char>('0' + choices);
  for (;;) {
    to_input_place(e);
    engine::read_key(e);
    if (e.left_the_frame()) return;
    platform::KeyCode key = e.key_copy;
    bool echo = true;
    if (e.skip_flag == 1) {
      // The program answers with the choice after the first one that keeps the learner here (on
      // the PC's course, the right answer follows the wrong ones that loop back).
      int k = 0;
      for (int n = 1; n <= choices - 1; ++n) {
        if (frame.choice(n).target_frame() == e.next_frame) {
          k = n;
          break;
        }
      }
      key = platform::ordinary_key(static_cast<char>('0' + k + 1));
      if (key[0] == top_key) echo = false;
    } else if (key == platform::keys::enter) {
      key = platform::ordinary_key(top_key);
      echo = false;
    }
    if (echo) {
      e.screen().print(first_code(key) > 32 ? key : std::string(" "));
      if (key.size() != 1 || key[0] < '1' || key[0] >= top_key) {
        e.speaker().beep();
        continue;
      }
    }
    e.key = key;
    engine::take_key_choice(e);
    return;
  }
}

void yes_no_question(engine::Engine& e) {
  static const std::string prompt = to_cp866("Отвечайте    Y-Да или N-Нет");
  if (e.frame_type == 33) e.screen().set_foreground(e.input_colour);
  const std::string answer_text = e.frame().answer_text();
  for (;;) {
    to_input_place(e);
    engine::read_key(e);
    if (e.left_the_frame()) return;
    platform::KeyCode letter = e.skip_flag == 1 ? answer_text.substr(0, 1) : e.key_copy;
    if (!letter.empty() && letter[0] >= 'a' && letter[0] <= 'z') letter[0] = static_cast<char>(letter[0] - 32);
    // Control characters and extended keys are not shown.
    if (!(letter < " ")) {
      e.screen().locate(e.row, e.col);
      e.screen().print(letter);
    }
    if (letter != "Y" && letter != "N") {
      engine::clear_status_line(e);
      e.speaker().beep();
      if (engine::is_cyrillic_key(letter)) {
        engine::show_layout_note(e);
        continue;
      }
      e.screen().locate(25, 5);
      e.screen().show_cursor(false);
      e.screen().print(prompt);
      continue;
    }
    engine::clear_status_line(e);
    e.screen().locate(e.row, e.col);
    e.screen().show_cursor(true);
    if (letter[0] == answer_text[0]) {
      engine::take_on_right(e);
    } else {
      engine::take_on_wrong(e);
    }
    return;
  }
}

void break_key_exercise(engine::Engine& e) {
  for (;;) {
    to_input_place(e);
    engine::await_key(e);
    if (e.left_the_frame()) return;
    // Ctrl+C and Ctrl+Break both arrive as code 3.
    if ((!e.key.empty() && e.key.back() == platform::chr::ctrl_c) || e.skip_flag == 1) {
      engine::take_choice(e, 1);
      return;
    }
    e.speaker().beep();
    engine::take_choice(e, 2);  // feedback only: the exercise waits again
  }
}

void esc_key_exercise(engine::Engine& e) {
  static const std::string prompt = to_cp866("Нажмите   клавишу Esc .  ");
  to_input_place(e);
  const int row = e.row;
  const int col = e.col;
  for (;;) {
    e.screen().locate(row, col);
    engine::read_key(e);
    if (e.back_flag == 1) return;
    if (e.skip_flag == 1 || e.quit_flag == 1) {
      // Esc is the right key here: it moves on instead of leaving for the home frame.
      e.next_frame = e.frame().frame_param();
      return;
    }
    // Written over the start of the status line without clearing it; it stays after Esc comes.
    e.screen().show_cursor(false);
    e.speaker().beep();
    e.screen().locate(25, 1);
    e.screen().print(prompt);
  }
}

void pause_with_note(engine::Engine& e) {
  static const std::string note_line = to_cp866("6. BATCH файлы могут иметь до 10 заменяемых параметров.           ");
  static const std::string note_start = to_cp866("   Рассмотрим несколько  примеро");
  engine::pause_prompt(e);
  if (e.left_the_frame()) return;
  auto& screen = e.screen();
  screen.set_foreground(e.display_mode != 0 ? 7 : 14);
  engine::clear_status_line(e);
  screen.locate(24, 1);
  screen.show_cursor(true);
  // Four line ends on row 24 scroll the frame up four rows; the note ends on rows 21 and 22.
  screen.new_line();
  screen.print_line(note_line);
  screen.print_line(note_start);
  screen.new_line();
}

}  // namespace zeft::part1
