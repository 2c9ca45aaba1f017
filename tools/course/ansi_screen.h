// The text screen as ANSI terminal text: the PC colours as SGR colour codes (red and blue bits
// swapped to the terminal's order, the bright colours as 90-97), blinking as SGR 5, the code page
// 866 glyphs in UTF-8. Needs no terminal library.
#pragma once

#include <string>

#include "platform/text_screen.h"

namespace zeft::course {

// The SGR sequence that selects a PC attribute byte.
std::string sgr_of(std::uint8_t attribute);

// All 25 rows, each ending with a reset and a line break.
std::string ansi_screen(const platform::TextScreen& screen);

// The 25 rows as plain UTF-8 text, without the blanks at their ends.
std::string plain_screen(const platform::TextScreen& screen);

}  // namespace zeft::course
