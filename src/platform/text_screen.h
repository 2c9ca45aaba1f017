// The PC's 80x25 text screen as the programs see it: cells of a code page 866 character byte and
// an attribute byte, a cursor, the current printing colours and the border. A pure value type: it
// knows nothing of terminals, and a front-end presents it when its change counter has moved.
//
// Printing follows the PC rules the course relies on:
//  - a string printed as one item that does not fit into the rest of the row starts at column 1 of
//    the next row (a string longer than a whole row then runs on character by character);
//  - writing the 80th column, or a line end (character 13), moves the cursor to column 1 of the
//    next row; that move on row 24 scrolls rows 1-24 up by one row and blanks row 24;
//  - row 25 never scrolls: on row 25 a line end returns to column 1 of row 25, a string is never
//    moved to another row, and characters beyond column 80 are dropped.
// Every other byte, the control codes 1-31 included, is a character with its PC glyph.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zeft::platform {

inline constexpr int screen_rows = 25;
inline constexpr int screen_cols = 80;
// The last row that scrolls; row 25 is the status line.
inline constexpr int scroll_rows = 24;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The attribute byte of a printing colour pair: foreground 0-15 in bits 0-3, 16-31 the same colour
// blinking (bit 7), background 0-7 in bits 4-6.
constexpr std::uint8_t attribute_of(int foreground, int background) {
  int attr = (foreground & 15) | ((background & 7) << 4);
  if (foreground & 16) attr |= 128;
  return static_cast<std::uint8_t>(attr);
}

class TextScreen {
 public:
  TextScreen();

  // Selects the 80x25 text mode with colour enabled: colours 7 on 0, border 0, a blank screen,
  // the cursor visible at row 1, column 1.
  void select_text_mode();

  // Printing colours; out-of-range values are reduced to their bits (foreground 0-31, background
  // 0-7, border 0-15), as the hardware would.
  void set_colours(int foreground, int background);
  void set_foreground(int foreground);
  void set_background(int background);
  void set_border(int border);
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  int border() const { return border_; }
  std::uint8_t current_attribute() const { return attribute_of(foreground_, background_); }

  // Every cell blank in the current colours; the cursor to row 1, column 1.
  void clear();

  // Row 1-25, column 1-80; values outside are clamped to the screen.
  void locate(int row, int col);
  void show_cursor(bool visible);
  int cursor_row() const { return row_; }
  // The cursor's column, 1-80 (on row 25 after its last column was written, it stays 80).
  int cursor_col() const { return col_ > screen_cols ? screen_cols : col_; }
  bool cursor_visible() const { return cursor_visible_; }

  // Prints one item at the cursor in the current colours (see the rules above).
  void print(std::string_view text);
  // Prints one item and then a line end.
  void print_line(std::string_view text);
  // A line end alone.
  void new_line();

  // Cell access, rows 1-25 and columns 1-80; a read outside the screen gives a blank cell in
  // attribute 7, a write outside it is dropped.
  // Inline: a front-end compares every cell of two screens at each present.
  Cell cell(int row, int col) const {
    if (row < 1 || row > screen_rows || col < 1 || col > screen_cols) return Cell{' ', 7};
    return cells_[static_cast<std::size_t>((row - 1) * screen_cols + (col - 1))];
  }
  // The 80 cells of row 1-25 in order (clamped to the screen), for comparing whole rows at once.
  const Cell* row_cells(int row) const {
    row = row < 1 ? 1 : (row > screen_rows ? screen_rows : row);
    return cells_.data() + static_cast<std::size_t>((row - 1) * screen_cols);
  }
  std::uint8_t char_at(int row, int col) const { return cell(row, col).ch; }
  std::uint8_t attribute_at(int row, int col) const { return cell(row, col).attr; }
  // Writes `ch` with `attr` into `count` cells along the row from (row, col), without moving the
  // cursor; cells beyond column 80 are dropped.
  void write_cells(int row, int col, std::uint8_t ch, std::uint8_t attr, int count = 1);

  // Moves on whenever anything a front-end shows may have changed.
  std::uint64_t change_count() const { return changes_; }

  // Everything a viewer can see: cells, cursor, colours and border (not the change counter).
  friend bool operator==(const TextScreen& a, const TextScreen& b);

 private:
  void put_char(std::uint8_t ch);
  void line_end();
  void scroll_up();

  std::array<Cell, screen_rows * screen_cols> cells_{};
  int row_ = 1;
  int col_ = 1;  // 81 only on row 25, after its last column was written
  bool cursor_visible_ = true;
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  std::uint64_t changes_ = 0;
};

}  // namespace zeft::platform
