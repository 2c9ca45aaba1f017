#include "platform/terminal/colour_map.h"

namespace zeft::platform {

CellLook look_of(std::uint8_t attribute, ColourDepth depth) {
  const int fg = attribute & 0x0F;
  const int bg = (attribute >> 4) & 0x07;
  CellLook look;
  look.blink = (attribute & 0x80) != 0;
  switch (depth) {
    case ColourDepth::sixteen:
      look.fg = terminal_colour(fg);
      look.bg = terminal_colour(bg);
      break;
    case ColourDepth::eight:
      look.fg = terminal_colour(fg & 7);
      look.bg = terminal_colour(bg);
      look.bold = (fg & 8) != 0;
      break;
    case ColourDepth::monochrome: {
      // The monochrome adapter knows normal, intense, underlined, reverse and invisible cells:
      // a dark foreground on a lit background is reverse video, black on black is invisible,
      // foreground 1 on black is underlined.
      const bool intense = (fg & 8) != 0;
      const int low = fg & 7;
      if (bg == 7 || (bg != 0 && low == 0)) {
        look.reverse = true;
        look.bold = intense;
      } else if (low == 0 && bg == 0) {
        look.hidden = true;
        look.blink = false;
      } else {
        look.bold = intense;
        look.underline = low == 1;
      }
      break;
    }
  }
  return look;
}

int border_colour(int border, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::sixteen:
      return terminal_colour(border & 15);
    case ColourDepth::eight:
      return terminal_colour(border & 7);
    case ColourDepth::monochrome:
      break;
  }
  return 0;
}

}  // namespace zeft::platform
