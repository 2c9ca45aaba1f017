/*
 * Keeps the cells row by row in one array, with a 1-based cursor that each write turns into an
 * index. Printed text goes from print through put_char, one character at a time, and line_end
 * decides whether the cursor moves down, scrolls the rows or stays. The private helpers leave the
 * change counter alone; the public calls that change something move it, once the work is done.
 */
#include "platform/text_screen.h"

#include <algorithm>

namespace zeft::platform {

namespace {
// Row 1, column 1 gives 0, row 2, column 1 gives 80 and row 25, column 80 gives 1999; the caller
// must keep both in range.
constexpr std::size_t index_of(int row, int col) {
  return static_cast<std::size_t>((row - 1) * screen_cols + (col - 1));
}
constexpr std::uint8_t line_end_char = 13;
}  // namespace

TextScreen::TextScreen() { cells_.fill(Cell{' ', attribute_of(7, 0)}); }

// The colours are set before clear, which fills the cells with the current attribute.
void TextScreen::select_text_mode() {
  foreground_ = 7;
  background_ = 0;
  border_ = 0;
  cursor_visible_ = true;
  clear();
}

// Masking wraps instead of clamping: foreground 35 becomes 3 and background 9 becomes 1.
void TextScreen::set_colours(int foreground, int background) {
  foreground_ = foreground & 31;
  background_ = background & 7;
  ++changes_;
}

void TextScreen::set_foreground(int foreground) { set_colours(foreground, background_); }
void TextScreen::set_background(int background) { set_colours(foreground_, background); }

void TextScreen::set_border(int border) {
  border_ = border & 15;
  ++changes_;
}

void TextScreen::clear() {
  cells_.fill(Cell{' ', current_attribute()});
  row_ = 1;
  col_ = 1;
  ++changes_;
}

void TextScreen::locate(int row, int col) {
  row_ = std::clamp(row, 1, screen_rows);
  col_ = std::clamp(col, 1, screen_cols);
  ++changes_;
}

void TextScreen::show_cursor(bool visible) {
  cursor_visible_ = visible;
  ++changes_;
}

void TextScreen::print(std::string_view text) {
  // The item moves to the next row as a whole when it does not fit into the rest of this one.
  // Row 25 has no next row: there the item stays and what does not fit is dropped.
  const int room = screen_cols - col_ + 1;
  // Without a line end, find gives npos, the largest value, so min picks the whole length.
  const auto first_line = static_cast<int>(std::min(text.find('\r'), text.size()));
  // At column 76 the room is 5, so an item of 5 stays and one of 6 moves. At column 1 a move would
  // only leave an empty row.
  if (row_ < screen_rows && col_ > 1 && first_line > room) {
    line_end();
  }
  for (char c : text) {
    const auto ch = static_cast<std::uint8_t>(c);
    if (ch == line_end_char) {
      line_end();
    } else {
      put_char(ch);
    }
  }
  ++changes_;
}

void TextScreen::print_line(std::string_view text) {
  print(text);
  new_line();
}

void TextScreen::new_line() {
  line_end();
  ++changes_;
}

void TextScreen::put_char(std::uint8_t ch) {
  if (col_ > screen_cols) return;  // beyond the end of row 25
  cells_[index_of(row_, col_)] = Cell{ch, current_attribute()};
  if (col_ < screen_cols) {
    ++col_;
  } else if (row_ == screen_rows) {
    // Parks the cursor past the row, so later characters are dropped until a line end, locate or
    // clear brings it back.
    col_ = screen_cols + 1;
  } else {
    line_end();
  }
}

// On row 24 the text moves and the cursor's row stays. Printing therefore never enters row 25;
// only locate leads there.
void TextScreen::line_end() {
  col_ = 1;
  if (row_ == scroll_rows) {
    scroll_up();
  } else if (row_ < screen_rows) {
    ++row_;
  }
}

void TextScreen::scroll_up() {
  // The ranges overlap, which std::copy allows here because the destination starts before the
  // source.
  std::copy(cells_.begin() + screen_cols, cells_.begin() + scroll_rows * screen_cols, cells_.begin());
  std::fill(cells_.begin() + (scroll_rows - 1) * screen_cols, cells_.begin() + scroll_rows * screen_cols,
            Cell{' ', current_attribute()});
}

void TextScreen::write_cells(int row, int col, std::uint8_t ch, std::uint8_t attr, int count) {
  if (row < 1 || row > screen_rows) return;
  // Cells left of column 1 still use up the count: column 0 with count 3 writes columns 1 and 2.
  for (int c = std::max(col, 1); c < col + count && c <= screen_cols; ++c) {
    cells_[index_of(row, c)] = Cell{ch, attr};
  }
  ++changes_;
}

bool operator==(const TextScreen& a, const TextScreen& b) {
  // Comparing cursor_col() makes the parked column 81 equal to 80, as both look the same.
  return a.cells_ == b.cells_ && a.row_ == b.row_ && a.cursor_col() == b.cursor_col() &&
         a.cursor_visible_ == b.cursor_visible_ && a.foreground_ == b.foreground_ && a.background_ == b.background_ &&
         a.border_ == b.border_;
}

}  // namespace zeft::platform
