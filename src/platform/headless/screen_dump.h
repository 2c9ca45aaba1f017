// The text screen as text, for golden files and tool output: 25 rows of 80 glyphs in UTF-8, then
// the attribute of every cell in hexadecimal, then the cursor.
//
//   <25 rows of text>
//   -- attributes
//   <25 rows of 160 hexadecimal digits, two per cell>
//   -- cursor <row>,<col> shown|hidden
#pragma once

#include <string>

#include "platform/text_screen.h"

namespace zeft::platform {

// One row as UTF-8 glyphs, all 80 columns (trailing blanks kept).
std::string row_text(const TextScreen& screen, int row);
// The 25 rows, each followed by a line break.
std::string screen_text(const TextScreen& screen);
std::string screen_attributes(const TextScreen& screen);
// The whole golden form described above.
std::string screen_dump(const TextScreen& screen);

}  // namespace zeft::platform
