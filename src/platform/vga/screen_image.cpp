/*
 * Draws a text screen into an RGBA image, either whole with render_screen or only where something
 * changed with update_screen. Both paint cells through draw_cell and put the cursor on top last,
 * since drawing a cell wipes the cursor from it. update_screen relies on the image still holding
 * the `before` screen in its phase, drawn with the same font and look; it compares only cells,
 * cursor and phases, so a new look or font calls for render_screen.
 */
#include "platform/vga/screen_image.h"

#include <algorithm>
#include <cstddef>

namespace zeft::platform {

namespace {

constexpr std::uint8_t blink_bit = 0x80;

// Four bytes per pixel, row after row: in an image 720 wide, x 1 on row 2 starts at (2 * 720 + 1)
// * 4 = 5764.
std::size_t offset_of(const Image& image, int x, int y) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
}

// These characters continue into the ninth column, so that horizontal lines join up between
// neighbouring cells.
bool repeats_eighth_column(std::uint8_t ch) { return ch >= first_line_char && ch <= last_line_char; }

}  // namespace

Rgb Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const std::size_t at = offset_of(*this, x, y);
  return Rgb{rgba[at], rgba[at + 1], rgba[at + 2]};
}

void Image::set_pixel(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const std::size_t at = offset_of(*this, x, y);
  rgba[at] = c.r;
  rgba[at + 1] = c.g;
  rgba[at + 2] = c.b;
  rgba[at + 3] = 255;
}

void Image::resize(int w, int h) {
  width = w;
  height = h;
  // Old pixels are not kept: all bytes become 0, alpha included, until something is drawn.
  rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
}

int screen_image_width() { return screen_cols * cell_width; }
int screen_image_height(const Font& font) { return screen_rows * font.height(); }

// Looks at attributes alone, so a blank cell with the blink bit counts too. The scan stops at the
// first hit.
bool has_blinking_cells(const TextScreen& screen) {
  for (int row = 1; row <= screen_rows; ++row) {
    for (int col = 1; col <= screen_cols; ++col) {
      if (screen.attribute_at(row, col) & blink_bit) return true;
    }
  }
  return false;
}

namespace {

// Writes to the image without bounds checks, unlike set_pixel, so the image must already have the
// size that sized_for tests.
void draw_cell(const TextScreen& screen, const Font& font, BlinkPhase phase, const DisplayLook& look, int row, int col,
               Image& image) {
  const int h = font.height();
  const Cell cell = screen.cell(row, col);
  const CellColours colours = cell_colours(cell.attr, look, phase.text_on);
  const bool ninth_repeats = repeats_eighth_column(cell.ch);
  const int x0 = (col - 1) * cell_width;
  const int y0 = (row - 1) * h;
  for (int y = 0; y < h; ++y) {
    const std::uint8_t bits = font.row_bits(cell.ch, y);
    // The underline runs through all nine columns, so an underlined word reads as one line.
    const bool underline_row = colours.underline && y == h - 1;
    std::size_t at = offset_of(image, x0, y0 + y);
    for (int x = 0; x < cell_width; ++x, at += 4) {
      // Column 0 tests bit 7 and column 7 tests bit 0. The ninth column has no bit of its own: it
      // repeats bit 0 for line characters and is background for the others.
      const bool lit =
          underline_row || (x < Font::glyph_width ? (bits & (0x80 >> x)) != 0 : ninth_repeats && (bits & 0x01) != 0);
      const Rgb c = lit ? colours.foreground : colours.background;
      image.rgba[at] = c.r;
      image.rgba[at + 1] = c.g;
      image.rgba[at + 2] = c.b;
      image.rgba[at + 3] = 255;
    }
  }
}

bool cursor_shown(const TextScreen& screen, BlinkPhase phase) { return screen.cursor_visible() && phase.cursor_on; }

void draw_cursor(const TextScreen& screen, const Font& font, const DisplayLook& look, Image& image) {
  const int h = font.height();
  const int row = screen.cursor_row();
  const int col = screen.cursor_col();
  const Rgb c = cursor_colour(screen.attribute_at(row, col), look);
  const int x0 = (col - 1) * cell_width;
  const int y0 = (row - 1) * h;
  // The cursor covers the third and second rows from the bottom: 13 and 14 of a 16-row font. For
  // fonts of one or two rows the bounds fall back to row 0.
  for (int y = (h >= 3 ? h - 3 : 0); y <= (h >= 2 ? h - 2 : 0); ++y) {
    for (int x = 0; x < cell_width; ++x) image.set_pixel(x0 + x, y0 + y, c);
  }
}

bool sized_for(const Image& image, const Font& font) {
  return image.width == screen_image_width() && image.height == screen_image_height(font);
}

}  // namespace

void render_screen(const TextScreen& screen, const Font& font, BlinkPhase phase, const DisplayLook& look,
                   Image& image) {
  // An image of the right size is reused without clearing, because the cells cover every pixel of
  // it.
  if (!sized_for(image, font)) image.resize(screen_image_width(), screen_image_height(font));
  for (int row = 1; row <= screen_rows; ++row) {
    for (int col = 1; col <= screen_cols; ++col) draw_cell(screen, font, phase, look, row, col, image);
  }
  if (cursor_shown(screen, phase)) draw_cursor(screen, font, look, image);
}

void CellBox::add(int row, int col) {
  // The first cell sets all four edges; later cells can only widen the box.
  if (empty()) {
    top = bottom = row;
    left = right = col;
    return;
  }
  top = std::min(top, row);
  bottom = std::max(bottom, row);
  left = std::min(left, col);
  right = std::max(right, col);
}

// Both edges of the box are inclusive, hence the + 1: columns 3 to 5 are three cells wide,
// starting two cells from the left.
PixelRect pixels_of(const CellBox& box, const Font& font) {
  const int h = font.height();
  return PixelRect{(box.left - 1) * cell_width, (box.top - 1) * h, (box.right - box.left + 1) * cell_width,
                   (box.bottom - box.top + 1) * h};
}

int update_screen(const TextScreen& before, BlinkPhase before_phase, const TextScreen& after, BlinkPhase after_phase,
                  const Font& font, const DisplayLook& look, Image& image, CellBox* drawn_box) {
  CellBox box;
  // An image of another size cannot hold the earlier screen, so everything is drawn and all 2000
  // cells are reported.
  if (!sized_for(image, font)) {
    render_screen(after, font, after_phase, look, image);
    if (drawn_box) *drawn_box = CellBox{1, 1, screen_rows, screen_cols};
    return screen_rows * screen_cols;
  }
  const bool text_phase_moved = before_phase.text_on != after_phase.text_on;
  // True when the cursor appears, disappears or changes place. Its old and new cells are then
  // redrawn, which erases the old cursor even where the text is unchanged.
  const bool cursor_moved = cursor_shown(before, before_phase) != cursor_shown(after, after_phase) ||
                            before.cursor_row() != after.cursor_row() || before.cursor_col() != after.cursor_col();
  int drawn = 0;
  for (int row = 1; row <= screen_rows; ++row) {
    for (int col = 1; col <= screen_cols; ++col) {
      const Cell was = before.cell(row, col);
      const Cell now = after.cell(row, col);
      const bool under_cursor = (row == before.cursor_row() && col == before.cursor_col()) ||
                                (row == after.cursor_row() && col == after.cursor_col());
      // When the text phase flips, blinking cells must be redrawn although their contents are
      // equal; the others keep their pixels.
      if (!(was == now) || (text_phase_moved && ((was.attr | now.attr) & blink_bit)) ||
          (cursor_moved && under_cursor)) {
        draw_cell(after, font, after_phase, look, row, col, image);
        box.add(row, col);
        ++drawn;
      }
    }
  }
  // Drawing the cursor again over a cell that was not drawn again changes nothing.
  if (cursor_shown(after, after_phase)) draw_cursor(after, font, look, image);
  // The box spans all redrawn cells, so it can also enclose unchanged ones; `drawn` counts only
  // those redrawn.
  if (drawn_box) *drawn_box = box;
  return drawn;
}

// Allocates a new image on each call; the overload above can reuse one.
Image render_screen(const TextScreen& screen, const Font& font, BlinkPhase phase, const DisplayLook& look) {
  Image image;
  render_screen(screen, font, phase, look, image);
  return image;
}

}  // namespace zeft::platform
