/*
 * Turns a text screen into lines for a terminal, coloured or plain. The coloured form walks the
 * cells of a row and writes a new colour sequence where the attribute changes, so runs of equal
 * cells share one.
 */
#include "ansi_screen.h"

#include "platform/code_page.h"
#include "platform/headless/screen_dump.h"

namespace zeft::course {

namespace {

// PC colour order (bit 0 blue, bit 2 red) to the terminal's (bit 0 red, bit 2 blue).
int terminal_colour(int pc) { return (pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2); }

}  // namespace

std::string sgr_of(std::uint8_t attribute) {
  const int fg = attribute & 15;
  const int bg = (attribute >> 4) & 7;
  std::string out = "\x1b[0;";
  // Attribute 0x1E has foreground 14 and background 1, which gives 93 and 44. The leading 0 in the
  // sequence clears a blink left by the cell before.
  out += std::to_string(fg < 8 ? 30 + terminal_colour(fg) : 90 + terminal_colour(fg - 8));
  out += ";" + std::to_string(40 + terminal_colour(bg));
  if (attribute & 128) out += ";5";
  return out + "m";
}

std::string ansi_screen(const platform::TextScreen& screen) {
  std::string out;
  for (int row = 1; row <= platform::screen_rows; ++row) {
    // No attribute byte equals -1, so each row selects its colours anew after the reset that ended
    // the last one.
    int current = -1;
    for (int col = 1; col <= platform::screen_cols; ++col) {
      const platform::Cell cell = screen.cell(row, col);
      if (cell.attr != current) {
        out += sgr_of(cell.attr);
        current = cell.attr;
      }
      platform::append_utf8(out, platform::glyph_of(cell.ch));
    }
    out += "\x1b[0m\n";
  }
  return out;
}

std::string plain_screen(const platform::TextScreen& screen) {
  std::string out;
  for (int row = 1; row <= platform::screen_rows; ++row) {
    std::string line = platform::row_text(screen, row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + '\n';
  }
  return out;
}

}  // namespace zeft::course
