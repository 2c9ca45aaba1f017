#include "platform/web/canvas_display.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/vga/screen_blink.h"
#include "platform/web/browser_bridge.h"

namespace zeft::platform {

namespace {

// The screen as 25 rows of UTF-8 text, for the page's checks and for reading the screen aloud.
std::string screen_text(const TextScreen& screen) {
  std::string text;
  for (int row = 1; row <= screen_rows; ++row) {
    for (int col = 1; col <= screen_cols; ++col) append_utf8(text, glyph_of(screen.char_at(row, col)));
    text += '\n';
  }
  return text;
}

std::vector<std::uint8_t> screen_cells(const TextScreen& screen) {
  std::vector<std::uint8_t> cells;
  cells.reserve(screen_rows * screen_cols * 2);
  for (int row = 1; row <= screen_rows; ++row) {
    for (int col = 1; col <= screen_cols; ++col) {
      const Cell c = screen.cell(row, col);
      cells.push_back(c.ch);
      cells.push_back(c.attr);
    }
  }
  return cells;
}

}  // namespace

CanvasDisplay::CanvasDisplay(const TextScreen& screen, const Font& font, DisplayLook look)
    : screen_(screen), font_(font), look_(look), started_ms_(browser::now_ms()) {}

std::int64_t CanvasDisplay::elapsed_ms() const { return static_cast<std::int64_t>(browser::now_ms() - started_ms_); }

BlinkPhase CanvasDisplay::visible_phase() const { return shown_blink_phase(screen_, elapsed_ms()); }

int CanvasDisplay::ms_until_blink() const { return ms_until_shown_blink(screen_, elapsed_ms()); }

void CanvasDisplay::refresh() {
  const BlinkPhase phase = visible_phase();
  if (shown_ && *shown_ == screen_ && shown_phase_ == phase) return;
  draw(phase);
}

void CanvasDisplay::draw(BlinkPhase phase) {
  CellBox box{1, 1, screen_rows, screen_cols};
  if (shown_) {
    update_screen(*shown_, shown_phase_, screen_, phase, font_, look_, image_, &box);
  } else {
    render_screen(screen_, font_, phase, look_, image_);
  }
  // A blink changes one cell or a few: the cells and the text go to the page only when the
  // screen itself changed, and only the box of redrawn cells is copied to the canvas.
  const bool changed = !shown_ || !(*shown_ == screen_);
  if (changed) {
    text_ = screen_text(screen_);
    cells_ = screen_cells(screen_);
  }
  browser::Frame frame{&image_,
                       border_colour(screen_.border(), look_),
                       text_,
                       cells_,
                       screen_.cursor_row(),
                       screen_.cursor_col(),
                       phase.cursor_on,
                       phase.text_on,
                       look_.monochrome};
  frame.screen_changed = changed;
  if (!box.empty()) {
    const PixelRect dirty = pixels_of(box, font_);
    frame.dirty_x = dirty.x;
    frame.dirty_y = dirty.y;
    frame.dirty_w = dirty.width;
    frame.dirty_h = dirty.height;
  }
  browser::draw(frame);
  shown_ = screen_;
  shown_phase_ = phase;
  ++draws_;
}

}  // namespace zeft::platform
