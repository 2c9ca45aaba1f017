// The course's text read back from a screenshot of its window: each cell of the 80x25 screen is
// found where the window places the image (a whole scale, centred) and compared pixel by pixel
// with the glyph of the font the window draws with. A cell shows a character when the glyph's
// pixels are all of one colour and the rest of the cell, its ninth column aside, of another.
// Glyphs that look alike (the Latin and the Cyrillic "A") read alike, as they do to the learner.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vga/psf_font.h"
#include "platform/vga/screen_image.h"
#include "platform/vga/screen_placement.h"

namespace zeft::platform {

class ScreenText {
 public:
  // Both are kept by reference: a reader lives no longer than the screenshot it reads.
  ScreenText(const Image& shot, const Font& font);

  // Whether the cells from `row`, `col` (1-based) on show `utf8`.
  bool shows(int row, int col, std::string_view utf8) const;
  // Whether `utf8` shows anywhere in the rows `first` to `last`.
  bool rows_show(int first, int last, std::string_view utf8) const;
  bool row_shows(int row, std::string_view utf8) const { return rows_show(row, row, utf8); }

  // For messages: the screen as read, a line a row, each cell as the first character whose glyph
  // it shows and "?" where none fits (the cell under the cursor, for one).
  std::string text() const;

 private:
  bool cell_shows(int row, int col, std::uint8_t ch) const;

  const Image& shot_;
  const Font& font_;
  ScreenPlacement place_;
};

}  // namespace zeft::platform
