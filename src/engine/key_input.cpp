/*
 * Reads the learner's keys and turns Esc, F7, F8 and F9 into engine state. Handlers wait through
 * read_key, or through await_key when keys typed ahead must be dropped first. Both pass the key to
 * hot_keys, which resets the three flags and sets next_frame for Esc and F7, so a caller tests the
 * flags straight after the wait. F8 is used up here: the hint is drawn and the wait goes on.
 */
#include "engine/key_input.h"

#include "engine/course_rules.h"
#include "engine/frame_numbers.h"
#include "engine/record_reads.h"
#include "engine/screen_writes.h"
#include "platform/code_page.h"

namespace zeft::engine {

namespace {

constexpr int esc_code = 27;

std::uint8_t last_byte(const platform::KeyCode& key) { return static_cast<std::uint8_t>(key.back()); }

bool is_f8(const platform::KeyCode& key) { return key.size() == 2 && last_byte(key) == platform::scan::f8; }

}  // namespace

void show_hint_line(Engine& e) {
  static const std::string prefix = platform::to_cp866(hint_prefix);
  read_course_record(e.hint_file, e.next_frame);
  const HintRecord hint = e.hint();
  // A hint off the screen (its first two cells must be on it) is not shown.
  if (hint.hint_row() < 1 || hint.hint_row() > platform::screen_rows || hint.hint_col() < 1 ||
      hint.hint_col() > platform::screen_cols - 1) {
    return;
  }
  auto& screen = e.screen();
  e.hint_shown = 1;
  const int cursor_row = screen.cursor_row();
  const int cursor_col = screen.cursor_col();
  e.hint_line_row = hint.hint_row();
  e.hint_line_col = hint.hint_col();

  screen.locate(e.hint_line_row, e.hint_line_col);
  screen.print(" ");
  // The blank was just printed in the current colours, so `a` holds them for the restore at the
  // end, while `b`, from the untouched next cell, gives the background already there: 23 means
  // colour 7 on background 1.
  const int a = screen.attribute_at(e.hint_line_row, e.hint_line_col);
  const int b = screen.attribute_at(e.hint_line_row, e.hint_line_col + 1);
  if (e.display_mode == 0) {
    screen.set_colours(hint.hint_colour(), b / 16);
  } else {
    screen.set_colours(7, 0);
  }
  screen.locate(e.hint_line_row, e.hint_line_col);
  // A hint that starts near the end of its row is cut there rather than run onto the next one.
  write_in_row(screen, prefix + hint.hint_text());

  screen.locate(cursor_row, cursor_col);
  screen.set_colours(a % 16, a / 16);
}

void poll_key(Engine& e) { e.key = e.keyboard().poll(); }

// Polls until nothing waits and leaves key empty. Keys dropped here never reach hot_keys, so an
// Esc typed ahead has no effect.
void flush_keys(Engine& e) {
  do {
    poll_key(e);
  } while (!e.key.empty());
}

void read_key(Engine& e) {
  do {
    e.screen().show_cursor(true);
    e.key = e.keyboard().wait_key();
    hot_keys(e);
    e.key_copy = e.key;
  } while (is_f8(e.key));
}

void await_key(Engine& e) {
  flush_keys(e);
  read_key(e);
}

void hot_keys(Engine& e) {
  e.clear_hot_key_flags();
  if (!e.key.empty() && static_cast<std::uint8_t>(e.key[0]) == esc_code) {
    e.quit_flag = 1;
    e.next_frame = e.data_set == 1 ? home_frame_from_part2 : home_frame;
    return;
  }
  if (e.key.size() < 2) return;
  const std::uint8_t last = last_byte(e.key);
  if (last == platform::scan::f7) {
    e.back_flag = 1;
    if (f7_leads_home(e.data_set + 1, e.next_frame)) {
      e.next_frame = home_frame_from_part2;
    } else {
      e.next_frame = e.frame().topic_frame();
    }
    return;
  }
  if (last == platform::scan::f9) e.skip_flag = 1;
  if (last != platform::scan::f8) return;
  show_hint_line(e);
}

void timed_pause(Engine& e) {
  e.screen().show_cursor(true);
  long polls_left = timed_pause_polls;
  while (polls_left > 0) {
    e.key = e.keyboard().wait_key_for(polls_left);
    if (e.key.empty()) continue;
    hot_keys(e);
    if (!is_f8(e.key)) return;
    e.screen().show_cursor(true);
    // After F8 the full count starts again, so showing the hint does not shorten the pause.
    polls_left = timed_pause_polls;
  }
  e.key.clear();
}

}  // namespace zeft::engine
