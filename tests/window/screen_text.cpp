/*
 * Reads text off a window screenshot by testing candidate characters against the pixels. The
 * constructor works out once where the screen image lies in the shot, and cell_shows measures
 * every cell from that placement. The string searches convert their text to code page 866 and test
 * one byte per cell, while text() tries the glyphs in turn for each cell.
 */
#include "screen_text.h"

#include <optional>

#include "platform/code_page.h"
#include "platform/text_screen.h"

namespace zeft::platform {

ScreenText::ScreenText(const Image& shot, const Font& font)
    : shot_(shot),
      font_(font),
      place_(place_screen(shot.width, shot.height, screen_image_width(), screen_image_height(font))) {}

bool ScreenText::cell_shows(int row, int col, std::uint8_t ch) const {
  // Rows and columns count from 1: at scale 2 with nine-pixel cells, column 3 starts 36 pixels
  // right of place_.x.
  const int left = place_.x + (col - 1) * cell_width * place_.scale;
  const int top = place_.y + (row - 1) * font_.height() * place_.scale;
  if (left < 0 || top < 0 || left + cell_width * place_.scale > shot_.width ||
      top + font_.height() * place_.scale > shot_.height) {
    return false;
  }
  std::optional<Rgb> glyph, ground;
  for (int y = 0; y < font_.height(); ++y) {
    for (int x = 0; x < Font::glyph_width; ++x) {
      const Rgb c = shot_.pixel(left + x * place_.scale, top + y * place_.scale);
      // The first pixel of each kind sets that side's colour and later ones must match it. A blank
      // glyph leaves `glyph` empty, so any evenly coloured cell passes as a blank.
      std::optional<Rgb>& side = font_.pixel(ch, x, y) ? glyph : ground;
      if (!side) {
        side = c;
      } else if (*side != c) {
        return false;
      }
    }
  }
  // A glyph drawn in its background's colour does not show (nor does a blinking one, off).
  return !(glyph && ground && *glyph == *ground);
}

bool ScreenText::shows(int row, int col, std::string_view utf8) const {
  const std::optional<std::string> bytes = utf8_to_cp866(utf8);
  if (!bytes || col < 1 || col - 1 + static_cast<int>(bytes->size()) > screen_cols) return false;
  for (std::size_t i = 0; i < bytes->size(); ++i) {
    if (!cell_shows(row, col + static_cast<int>(i), static_cast<std::uint8_t>((*bytes)[i]))) return false;
  }
  return true;
}

bool ScreenText::rows_show(int first, int last, std::string_view utf8) const {
  for (int row = first; row <= last; ++row) {
    for (int col = 1; col <= screen_cols; ++col) {
      if (shows(row, col, utf8)) return true;
    }
  }
  return false;
}

std::string ScreenText::text() const {
  std::string out;
  for (int row = 1; row <= screen_rows; ++row) {
    std::string line;
    for (int col = 1; col <= screen_cols; ++col) {
      char32_t read = U'?';
      // Printable ASCII first, so that a Latin letter reads as itself rather than its Cyrillic twin.
      for (int n = 0; n < Font::glyph_count; ++n) {
        // With 256 glyphs, n = 0 tries the blank and n = 224 wraps round to code 0.
        const auto ch = static_cast<std::uint8_t>((n + ' ') % Font::glyph_count);
        if (cell_shows(row, col, ch)) {
          read = glyph_of(ch);
          break;
        }
      }
      append_utf8(line, read);
    }
    // On an all-blank line the search gives npos, and npos + 1 is 0, so the whole line goes.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + '\n';
  }
  return out;
}

}  // namespace zeft::platform
