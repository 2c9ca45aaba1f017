/*
 * Builds a printable picture of a text screen in layers: cells are joined into rows, rows into a
 * text block and an attribute block, and the full dump puts these together with the cursor state.
 * Rows and columns count from 1.
 */
#include "platform/headless/screen_dump.h"

#include <cstdio>

#include "platform/code_page.h"

namespace zeft::platform {

std::string row_text(const TextScreen& screen, int row) {
  std::string out;
  for (int col = 1; col <= screen_cols; ++col) append_utf8(out, glyph_of(screen.char_at(row, col)));
  return out;
}

std::string screen_text(const TextScreen& screen) {
  std::string out;
  for (int row = 1; row <= screen_rows; ++row) {
    out += row_text(screen, row);
    out += '\n';
  }
  return out;
}

std::string screen_attributes(const TextScreen& screen) {
  std::string out;
  // Two digits per cell plus the line break make 80 * 2 + 1 = 161 characters a row.
  out.reserve(screen_rows * (screen_cols * 2 + 1));
  // Room for two digits and the null that snprintf adds.
  char hex[3];
  for (int row = 1; row <= screen_rows; ++row) {
    for (int col = 1; col <= screen_cols; ++col) {
      std::snprintf(hex, sizeof hex, "%02x", screen.attribute_at(row, col));
      out += hex;
    }
    out += '\n';
  }
  return out;
}

std::string screen_dump(const TextScreen& screen) {
  return screen_text(screen) + "-- attributes\n" + screen_attributes(screen) + "-- cursor " +
         std::to_string(screen.cursor_row()) + "," + std::to_string(screen.cursor_col()) +
         (screen.cursor_visible() ? " shown\n" : " hidden\n");
}

}  // namespace zeft::platform
