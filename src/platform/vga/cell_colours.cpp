/*
 * Translates an attribute byte into colours, through the palette for a colour display and through
 * one of four looks for a monochrome one. Blinking is applied last, on top of either result. The
 * cursor colour reuses the same translation with blinking taken out.
 */
#include "platform/vga/cell_colours.h"

namespace zeft::platform {

namespace {

constexpr std::uint8_t blink_bit = 0x80;
constexpr std::uint8_t intense_bit = 0x08;
constexpr Rgb black{};

enum class MonoLook { nothing, reverse, underline, normal };

// Bit 3 is masked off, so 0x08 still shows nothing and 0x78 is still reverse. Foreground 1 is
// underlined on every background, 0x71 included.
MonoLook mono_look_of(std::uint8_t attr) {
  const int fg = attr & 7;
  const int bg = (attr >> 4) & 7;
  if (fg == 0 && bg == 0) return MonoLook::nothing;
  if (fg == 0 && bg == 7) return MonoLook::reverse;
  if (fg == 1) return MonoLook::underline;
  return MonoLook::normal;
}

}  // namespace

CellColours cell_colours(std::uint8_t attr, const DisplayLook& look, bool text_on) {
  CellColours c;
  if (!look.monochrome) {
    c.foreground = vga_palette[attr & 15];
    c.background = vga_palette[(attr >> 4) & 7];
  } else {
    const Rgb lit = (attr & intense_bit) ? look.phosphor.intense : look.phosphor.normal;
    switch (mono_look_of(attr)) {
      case MonoLook::nothing:
        c.foreground = black;
        c.background = black;
        break;
      case MonoLook::reverse:
        c.foreground = black;
        // Reverse uses the normal phosphor even when the intense bit is set.
        c.background = look.phosphor.normal;
        break;
      case MonoLook::underline:
        c.foreground = lit;
        c.background = black;
        c.underline = true;
        break;
      case MonoLook::normal:
        c.foreground = lit;
        c.background = black;
        break;
    }
  }
  if ((attr & blink_bit) && !text_on) {
    c.foreground = c.background;
    // The underline has to vanish together with the glyph in the dark phase.
    c.underline = false;
  }
  return c;
}

Rgb cursor_colour(std::uint8_t attr, const DisplayLook& look) {
  if (!look.monochrome) return vga_palette[attr & 15];
  // A monochrome cursor is drawn like the cell's glyph; over a blank-looking cell it still lights.
  if (mono_look_of(attr) == MonoLook::nothing) return look.phosphor.normal;
  // Without the blink bit the cursor keeps its colour in both text phases; over a reverse cell
  // that colour is black.
  return cell_colours(attr & 0x7F, look, true).foreground;
}

Rgb border_colour(int border, const DisplayLook& look) { return look.monochrome ? black : vga_palette[border & 15]; }

}  // namespace zeft::platform
