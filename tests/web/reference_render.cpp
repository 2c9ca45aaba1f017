// The screen as the window front-end's renderer draws it, for the browser tests to compare the
// page's canvas with: the VGA image in its border band at scale 1, as raw RGBA on standard output.
//
// The first argument, if any, asks for a monochrome display as the window's ZEFT_MONO does.
// Input on standard input, one line of numbers and one of hexadecimal cells:
//   border cursor_row cursor_col cursor_on text_on
//   <character byte><attribute byte>... for the 2000 cells, row by row
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/text_screen.h"
#include "platform/vga/cell_colours.h"
#include "platform/vga/look_setting.h"
#include "platform/vga/psf_font.h"
#include "platform/vga/screen_image.h"
#include "platform/vga/screen_placement.h"

using namespace zeft::platform;

int main(int argc, char** argv) {
  int border = 0, cursor_row = 1, cursor_col = 1, cursor_on = 0, text_on = 1;
  std::string hex;
  if (!(std::cin >> border >> cursor_row >> cursor_col >> cursor_on >> text_on >> hex) ||
      hex.size() != static_cast<std::size_t>(screen_rows * screen_cols * 4)) {
    std::fprintf(stderr, "web_reference_render: expected the cursor line and 2000 cells in hex\n");
    return 2;
  }
  FontLoad load = load_psf_file(default_font_path);
  if (!load.font) {
    std::fprintf(stderr, "web_reference_render: %s\n", load.error.c_str());
    return 2;
  }
  TextScreen screen;
  screen.select_text_mode();
  screen.set_border(border);
  auto byte_at = [&hex](std::size_t i) {
    return static_cast<std::uint8_t>(std::stoi(hex.substr(i * 2, 2), nullptr, 16));
  };
  for (int row = 1; row <= screen_rows; ++row) {
    for (int col = 1; col <= screen_cols; ++col) {
      const std::size_t i = static_cast<std::size_t>(((row - 1) * screen_cols + (col - 1)) * 2);
      screen.write_cells(row, col, byte_at(i), byte_at(i + 1));
    }
  }
  screen.locate(cursor_row, cursor_col);
  const DisplayLook look = look_from_setting(argc > 1 ? argv[1] : "");
  const Image image = render_screen(screen, *load.font, BlinkPhase{cursor_on != 0, text_on != 0}, look);

  // The border band on every side, in the border colour, as the window shows it at scale 1.
  const int w = window_extent(image.width, 1), h = window_extent(image.height, 1);
  Image framed;
  framed.resize(w, h);
  const Rgb edge = border_colour(border, look);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int ix = x - border_band_px, iy = y - border_band_px;
      const bool inside = ix >= 0 && iy >= 0 && ix < image.width && iy < image.height;
      framed.set_pixel(x, y, inside ? image.pixel(ix, iy) : edge);
    }
  }
  std::fwrite(framed.rgba.data(), 1, framed.rgba.size(), stdout);
  return 0;
}
