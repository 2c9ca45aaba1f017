/*
 * Measures a text against its row first, then either prints it whole or writes single cells and
 * places the cursor itself.
 */
#include "engine/screen_writes.h"

namespace zeft::engine {

void write_in_row(platform::TextScreen& screen, std::string_view text) {
  const int row = screen.cursor_row();
  const int col = screen.cursor_col();
  const int length = static_cast<int>(text.size());
  // Five characters from column 75 end at 79 and are printed; from column 76 they would reach 80.
  if (col + length - 1 < platform::screen_cols) {
    screen.print(text);
    return;
  }
  const std::uint8_t attr = screen.current_attribute();
  for (int i = 0; i < length && col + i <= platform::screen_cols; ++i) {
    screen.write_cells(row, col + i, static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]), attr);
  }
  screen.locate(row, platform::screen_cols);
}

}  // namespace zeft::engine
