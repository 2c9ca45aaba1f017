// What an attribute byte looks like on the screen: the colours of a cell's glyph and background,
// and whether it is underlined. A colour adapter reads the foreground (bits 0-3), the background
// (bits 4-6) and blinking (bit 7); a monochrome adapter knows only a few looks: nothing (foreground
// and background 0), reverse (background 7 behind foreground 0), underline (foreground 1), and
// otherwise a lit glyph on black, intense when bit 3 is set. Both blink with bit 7.
#pragma once

#include <cstdint>

#include "platform/vga/vga_palette.h"

namespace zeft::platform {

struct DisplayLook {
  bool monochrome = false;
  Phosphor phosphor = green_phosphor;  // only for a monochrome display
};

struct CellColours {
  Rgb foreground;
  Rgb background;
  bool underline = false;
  friend bool operator==(const CellColours&, const CellColours&) = default;
};

// `text_on` is the blink phase: when it is off, a blinking glyph takes its background's colour.
CellColours cell_colours(std::uint8_t attr, const DisplayLook& look, bool text_on);

// The colour the cursor is drawn in over a cell of `attr`: its glyph colour, and on a monochrome
// display lit phosphor over a cell that shows nothing.
Rgb cursor_colour(std::uint8_t attr, const DisplayLook& look);

// The colour around the 80x25 screen: the border colour on a colour display, black on a
// monochrome one (which has no border).
Rgb border_colour(int border, const DisplayLook& look);

}  // namespace zeft::platform
