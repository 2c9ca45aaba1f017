// Writing a short text at the cursor that never leaves its row. On the PC a text that reaches
// column 80 moves the cursor to the next row, and on row 24 scrolls the whole screen; a field of
// the line editor that runs to the edge must not do that. Inside the row this is exactly a print.
#pragma once

#include <string_view>

#include "platform/text_screen.h"

namespace zeft::engine {

// Prints `text` at the cursor in the current colours when it ends before column 80; otherwise
// writes the cells that fit (up to column 80) and leaves the cursor at column 80.
void write_in_row(platform::TextScreen& screen, std::string_view text);

}  // namespace zeft::engine
