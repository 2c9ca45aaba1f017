// PC attribute bytes as a terminal shows them. The PC numbers its colours blue-green-red (1 blue,
// 4 red), terminals red-green-blue (1 red, 4 blue): the red and blue bits swap. Bright colours
// (8-15) go through colours 8-15 where the terminal has 16, through bold where it has 8. On a
// monochrome terminal the attributes are shown as the monochrome adapter showed them: 7 normal,
// 15 bold, 112 reverse, plus 128 blinking.
#pragma once

#include <cstdint>

namespace zeft::platform {

enum class ColourDepth { monochrome, eight, sixteen };

// The terminal's number of PC colour 0-15.
constexpr int terminal_colour(int pc_colour) {
  return (pc_colour & 0b1010) | ((pc_colour & 0b0001) << 2) | ((pc_colour & 0b0100) >> 2);
}

struct CellLook {
  int fg = 7;  // terminal colour numbers; 7 on 0 on a monochrome terminal
  int bg = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool hidden = false;  // shows as a blank
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

CellLook look_of(std::uint8_t attribute, ColourDepth depth);

// The terminal colour that fills the space around the 80x25 screen for border colour 0-15.
int border_colour(int border, ColourDepth depth);

}  // namespace zeft::platform
