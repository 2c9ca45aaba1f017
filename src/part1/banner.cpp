/*
 * Draws the title pattern cell by cell, passing over its blanks.
 */
#include "part1/banner.h"

namespace zeft::part1 {

void draw_banner(platform::TextScreen& screen, int row, int col, std::uint8_t attr) {
  for (int r = 0; r < banner_rows; ++r) {
    const auto pattern_row = banner_pattern[static_cast<std::size_t>(r)];
    for (int c = 0; c < banner_cols; ++c) {
      // With `col` at 7, pattern column 5 lands on screen column 12.
      if (pattern_row[static_cast<std::size_t>(c)] == '#') screen.write_cells(row + r, col + c, full_block, attr);
    }
  }
}

}  // namespace zeft::part1
