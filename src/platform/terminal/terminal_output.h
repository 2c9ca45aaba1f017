// The bytes that turn what a terminal shows into the next 80x25 screen: a pure function of the
// frame last sent (or none, for a repaint), the new screen, the terminal's size and its
// capabilities. It never writes; the display sends its result with one write.
//
// Only cells that look different are written, with the cheapest cursor move between them (or the
// unchanged cells in between rewritten where that is shorter), an attribute change naming only
// what changed, blank tails erased where erasing gives the same look, and rows 1-24 moved up in a
// scroll region when the screen scrolled. The cursor is hidden while a long frame draws in more
// than one place. A terminal larger than 80x25 shows the screen centred in the border colour; a smaller one
// shows one line asking to enlarge it.
#pragma once

#include <array>
#include <string>

#include "platform/terminal/terminal_caps.h"
#include "platform/text_screen.h"

namespace zeft::platform {

struct TerminalSize {
  int rows = 0;
  int cols = 0;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// No terminal is larger: a size beyond it (a broken or hostile report) is drawn as this size.
inline constexpr TerminalSize largest_terminal{1000, 2000};
// At least 1x1, at most largest_terminal.
TerminalSize clamp_terminal_size(TerminalSize size);

// The attributes the terminal writes with. fg and bg -1: the terminal's own colours.
struct Pen {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool line_drawing = false;
  friend bool operator==(const Pen&, const Pen&) = default;
};

// What the terminal shows after a frame: the starting point of the next one.
struct ShownFrame {
  TerminalSize size;
  bool request = false;  // the line asking to enlarge the terminal, not the screen
  TextScreen screen;
  Pen pen;
  bool pen_known = false;
  int cursor_row = -1;  // 0-based on the terminal; -1 unknown
  int cursor_col = -1;
  bool cursor_visible = true;
};

struct Frame {
  std::string bytes;
  ShownFrame shown;
};

// `last` null: the terminal's content is unknown (first frame, after a resize or another program).
Frame draw_frame(const ShownFrame* last, const TextScreen& next, TerminalSize size, const TerminalCaps& caps);

// The row and column (0-based) where the 80x25 screen starts on a terminal of `size`.
int screen_top(TerminalSize size);
int screen_left(TerminalSize size);

}  // namespace zeft::platform
