#include "platform/web/canvas_display.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/code_page.h"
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

BlinkPhase CanvasDisplay::visible_phase() const {
  BlinkPhase phase = blink_phase_at(elapsed_ms());
  if (!screen_.cursor_visible()) phase.cursor_on = false;
  if (!has_blinking_cells(screen_)) phase.text_on = true;
  return phase;
}

int CanvasDisplay::ms_until_blink() const {
  const std::int64_t now = elapsed_ms();
  std::int64_t wait = -1;
  if (screen_.cursor_visible()) wait = ms_until_blink_change(now, cursor_blink_frames);
  if (has_blinking_cells(screen_)) {
    const std::int64_t text = ms_until_blink_change(now, text_blink_frames);
    wait = wait < 0 ? text : std::min(wait, text);
  }
  return static_cast<int>(wait);
}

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
    const int h = font_.height();
    frame.dirty_x = (box.left - 1) * cell_width;
    frame.dirty_y = (box.top - 1) * h;
    frame.dirty_w = (box.right - box.left + 1) * cell_width;
    frame.dirty_h = (box.bottom - box.top + 1) * h;
  }
  browser::draw(frame);
  shown_ = screen_;
  shown_phase_ = phase;
  ++draws_;
}

}  // namespace zeft::platform
