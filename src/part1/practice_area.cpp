/*
 * Plays a teletype stream into a band of screen rows, tracking its own position in row_ and col_.
 * Characters are handled one at a time; a line end on the last row scrolls the band instead of
 * moving down. The screen's cursor catches up once, at the end of each write, while clear resets
 * only the tracked position.
 */
#include "part1/practice_area.h"

#include <algorithm>

namespace zeft::part1 {

PracticeArea::PracticeArea(platform::TextScreen& screen, platform::Speaker& speaker, int first_row,
                           std::uint8_t attribute)
    : screen_(screen),
      speaker_(speaker),
      first_row_(std::clamp(first_row, 1, last_row)),
      attribute_(attribute),
      row_(first_row_) {}

void PracticeArea::clear() {
  for (int r = first_row_; r <= last_row; ++r) screen_.write_cells(r, 1, ' ', attribute_, platform::screen_cols);
  row_ = first_row_;
  col_ = 1;
}

void PracticeArea::write(std::string_view teletype) {
  for (const char c : teletype) {
    const auto ch = static_cast<std::uint8_t>(c);
    switch (ch) {
      case '\r':
        col_ = 1;
        break;
      case '\n':
        next_row();
        break;
      case '\b':
        if (col_ > 1) --col_;
        break;
      case '\a':
        speaker_.beep();
        break;
      default:
        // A full row leaves col_ at screen_cols + 1 and the wrap waits for the next character, so
        // a full line followed by "\r\n" moves down one row, not two.
        if (col_ > platform::screen_cols) {
          col_ = 1;
          next_row();
        }
        screen_.write_cells(row_, col_, ch, attribute_);
        ++col_;
        break;
    }
  }
  place_cursor();
}

void PracticeArea::place_cursor() {
  // After the last column the cursor waits there; the next character opens the next row.
  screen_.locate(row_, std::min(col_, platform::screen_cols));
  screen_.show_cursor(true);
}

void PracticeArea::next_row() {
  if (row_ < last_row) {
    ++row_;
  } else {
    scroll();
  }
}

void PracticeArea::scroll() {
  // Top to bottom, so each row is copied before it is overwritten.
  for (int r = first_row_; r < last_row; ++r) {
    for (int c = 1; c <= platform::screen_cols; ++c) {
      const platform::Cell cell = screen_.cell(r + 1, c);
      screen_.write_cells(r, c, cell.ch, cell.attr);
    }
  }
  screen_.write_cells(last_row, 1, ' ', attribute_, platform::screen_cols);
}

}  // namespace zeft::part1
