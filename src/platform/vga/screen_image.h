// The text screen as the VGA draws it: each of the 80x25 cells is 9 pixels wide and as high as
// the font (720x400 with an 8x16 font). The ninth pixel column is blank, except for the
// line-drawing characters 192-223, whose eighth column repeats there so that lines and blocks
// join. The underline cursor covers the cell's two scan lines above the bottom one. A pure unit:
// screen, font, blink phase and look in, RGBA pixels out.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/text_screen.h"
#include "platform/vga/blink_phase.h"
#include "platform/vga/cell_colours.h"
#include "platform/vga/psf_font.h"

namespace zeft::platform {

inline constexpr int cell_width = 9;
inline constexpr std::uint8_t first_line_char = 192;
inline constexpr std::uint8_t last_line_char = 223;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // 4 bytes a pixel (red, green, blue, alpha), rows top down

  Rgb pixel(int x, int y) const;
  void set_pixel(int x, int y, Rgb c);
  void resize(int w, int h);
  friend bool operator==(const Image&, const Image&) = default;
};

int screen_image_width();
int screen_image_height(const Font& font);

// Draws `screen` into `image`, resizing it when needed.
void render_screen(const TextScreen& screen, const Font& font, BlinkPhase phase, const DisplayLook& look, Image& image);
Image render_screen(const TextScreen& screen, const Font& font, BlinkPhase phase, const DisplayLook& look);

// The cells drawn by an update, rows and columns 1-based and inclusive; empty when none was.
struct CellBox {
  int top = 0, left = 0, bottom = -1, right = -1;
  bool empty() const { return bottom < top || right < left; }
  void add(int row, int col);
  friend bool operator==(const CellBox&, const CellBox&) = default;
};

// A rectangle of the screen image in pixels, from its top-left corner.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The pixels that the cells of `box` (not empty) cover: what a presenter copies after an update.
PixelRect pixels_of(const CellBox& box, const Font& font);

// Brings `image`, which holds the render of `before` in `before_phase`, to the render of `after`
// in `after_phase` by drawing again only the cells whose look changed: a changed cell, a blinking
// cell when the text phase moved, the cells the cursor left and entered. Returns how many cells
// were drawn; `drawn_box`, when given, receives the box around them, so that a presenter can copy
// only that part of the image.
int update_screen(const TextScreen& before, BlinkPhase before_phase, const TextScreen& after, BlinkPhase after_phase,
                  const Font& font, const DisplayLook& look, Image& image, CellBox* drawn_box = nullptr);

// Whether any cell's attribute asks for blinking, so that the text blink phase shows at all.
bool has_blinking_cells(const TextScreen& screen);

}  // namespace zeft::platform
