/*
 * Runs the two frame kinds that lead on by a single key. pause_prompt takes any key and goes to
 * the record's frame_param; topic_menu reads frame_param as the number of choices and asks again
 * until a digit in range goes to take_key_choice. In both, Esc and F7 return with the next_frame
 * that hot_keys set.
 */
#include "engine/menus.h"

#include <algorithm>

#include "engine/answers.h"
#include "engine/key_input.h"
#include "engine/screen_writes.h"
#include "platform/code_page.h"

namespace zeft::engine {

namespace {

constexpr int status_row = platform::screen_rows;
constexpr int max_choices = 9;

void set_normal_colours(Engine& e) { e.screen().set_colours(7, e.display_mode == 0 ? e.back_colour : 0); }

void blank_status_line(Engine& e) {
  e.screen().locate(status_row, 1);
  // Stops at column 79, as printing into column 80 would move the cursor on.
  e.screen().print(std::string(platform::screen_cols - 1, ' '));
}

const std::string& menu_error_prompt(Part part) {
  static const std::string part1 = platform::to_cp866("      Введите  число от  1  до    ");
  static const std::string part2 = platform::to_cp866("  Введите   число  от  1  до      ");
  return part == Part::one ? part1 : part2;
}

}  // namespace

void pause_prompt(Engine& e) {
  static const std::string prompt = platform::to_cp866("НАЖМИТЕ   КЛАВИШУ   ");
  auto& screen = e.screen();
  screen.set_colours(0, 7);
  screen.show_cursor(false);
  screen.locate(status_row, 60);
  screen.print(prompt);
  set_normal_colours(e);
  await_key(e);
  blank_status_line(e);
  // Must come before the assignment below, which would overwrite the target of Esc or F7.
  if (e.left_the_frame()) return;
  e.next_frame = e.frame().frame_param();
}

void topic_menu(Engine& e) {
  auto& screen = e.screen();
  const int menu_answer = e.frame().menu_answer();
  flush_keys(e);
  // The record holds nine choices at most; a negative count accepts no digit.
  const int choices = std::clamp(e.frame().frame_param(), 0, max_choices);
  // A frame_param of 5 gives "5" and 12 is cut to "9"; zero or less gives "0", which the range
  // test below can never pass.
  const platform::KeyCode highest(1, static_cast<char>('0' + choices));

  for (;;) {
    const int input_row = e.frame().input_row();
    const int input_col = e.frame().input_col();
    // The digit takes the colours of the text in front of it.
    const int a = screen.attribute_at(input_row, input_col - 1);
    // Set anew on every turn, because the error prompt leaves the normal colours behind.
    screen.set_colours(a % 16, a / 16);
    screen.locate(input_row, input_col);
    screen.show_cursor(true);
    read_key(e);
    if (e.skip_flag == 1 && menu_answer > 0) {
      // F9 becomes the digit of the right answer, 3 giving "3", and then passes through the same
      // echo and range test as a typed key.
      e.key = platform::KeyCode(1, static_cast<char>('0' + menu_answer));
    }
    if (e.left_the_frame()) return;

    screen.locate(input_row, input_col);
    write_in_row(screen, e.key > " " ? std::string_view(e.key) : std::string_view(" "));
    if (e.key > "0" && e.key <= highest) {
      take_key_choice(e);
      return;
    }
    e.speaker().beep();
    blank_status_line(e);
    screen.locate(status_row, 9);
    screen.show_cursor(true);
    screen.set_colours(0, 7);
    screen.print(menu_error_prompt(e.part) + highest);
    set_normal_colours(e);
  }
}

}  // namespace zeft::engine
