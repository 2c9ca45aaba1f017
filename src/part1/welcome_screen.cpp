// The welcome screen of a first run: the display type (by the adapter, and on a colour adapter by
// asking), the blue title screen with the banner and its shadow, the hidden message, and a short
// wait that a key ends.
#include <string>

#include "engine/engine.h"
#include "engine/frame_numbers.h"
#include "engine/layout_note.h"
#include "engine/rendering.h"
#include "part1/banner.h"
#include "part1/handlers.h"
#include "part1/hidden_message.h"
#include "platform/code_page.h"

namespace zeft::part1 {
namespace {

using platform::to_cp866;

// The title screen stays this many keyboard polls unless a key ends it.
constexpr long title_wait_polls = 4000;
// How often the held shift keys are looked at while the hidden message shows, in polls.
constexpr long shift_check_polls = 20;

constexpr int answer_row = 3;
constexpr int answer_col = 64;

void ask_display_type(engine::Engine& e) {
  auto& screen = e.screen();
  screen.set_foreground(10);
  screen.locate(1, 1);
  screen.print_line(to_cp866("ВАС ПРИВЕТСТВУЕТ  ЗЕФТРОН . "));
  screen.set_foreground(7);
  screen.locate(3, 1);
  screen.print(to_cp866("Напишите Y-Да ,если у вас цветной монитор, иначе   N-Нет   : "));
  bool note_shown = false;
  for (;;) {
    screen.locate(answer_row, answer_col);
    screen.show_cursor(true);
    const platform::KeyCode key = e.keyboard().wait_key();
    if (key.size() == 1 && key[0] >= 33 && key[0] <= 125) {
      screen.locate(answer_row, answer_col);
      screen.print(key);
    }
    if (key == "N" || key == "n") return;  // display_mode stays 1
    if (key == "Y" || key == "y") {
      e.display_mode = 0;
      return;
    }
    e.speaker().beep();
    // The title screen that follows clears the note with the rest of the screen.
    engine::note_refused_key(e, key, note_shown);
  }
}

// Shows the hidden message for as long as Ctrl and both Shift keys are held. Returns whether a key
// came meanwhile; it has been taken and ends the title screen's wait at once.
bool show_hidden_message(engine::Engine& e) {
  auto all_held = [&e] {
    const platform::ShiftState s = e.keyboard().shift_state();
    return s.ctrl && s.left_shift && s.right_shift;
  };
  if (!all_held()) return false;

  auto& screen = e.screen();
  const std::uint8_t white_on_blue = platform::attribute_of(15, 1);
  const std::string message = hidden_message();
  for (std::size_t i = 0; i < message.size() && i < platform::screen_cols; ++i) {
    screen.write_cells(25, static_cast<int>(i) + 1, static_cast<std::uint8_t>(message[i]), white_on_blue);
  }
  bool key_came = false;
  while (all_held()) {
    long polls = shift_check_polls;
    if (!e.keyboard().wait_key_for(polls).empty()) key_came = true;
  }
  screen.write_cells(25, 1, ' ', white_on_blue, platform::screen_cols);
  return key_came;
}

}  // namespace

void show_welcome_screen(engine::Engine& e) {
  auto& screen = e.screen();
  const bool monochrome_adapter = e.machine.monochrome_adapter;

  e.display_mode = 1;
  screen.clear();
  if (!monochrome_adapter) ask_display_type(e);

  screen.set_colours(7, 1);
  screen.clear();
  screen.show_cursor(false);
  screen.locate(1, 29);
  screen.print_line(to_cp866("ДОБРО ПОЖАЛОВАТЬ  В"));
  screen.locate(17, 3);
  screen.print(to_cp866("Вы научитесь пользоваться операционной  системой   ДОС и вашим ПК.  "));

  // Black first, then white one cell down and right: the letters carry a shadow above and left.
  draw_banner(screen, 6, 4, platform::attribute_of(0, 1));
  draw_banner(screen, 7, 5, platform::attribute_of(15, 1));

  if (!show_hidden_message(e)) {
    long polls = title_wait_polls;
    e.keyboard().wait_key_for(polls);  // the key that ends the wait is not used further
  }
  e.next_frame = engine::first_frame;
}

}  // namespace zeft::part1
