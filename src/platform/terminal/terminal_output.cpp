#include "platform/terminal/terminal_output.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/code_page.h"
#include "platform/terminal/terminfo_probe.h"

namespace zeft::platform {

namespace {

constexpr int cell_count = screen_rows * screen_cols;
constexpr std::size_t hide_from_bytes = 80;

// How a cell looks on the terminal: its pen and the bytes of its glyph.
struct Look {
  Pen pen;
  const std::string* text = nullptr;
  bool blank = false;  // shows as a blank: only its background (and underline) can be seen
};

Pen pen_of(const CellLook& look, ColourDepth depth) {
  Pen pen;
  if (depth != ColourDepth::monochrome) {
    pen.fg = look.fg;
    pen.bg = look.bg;
  }
  pen.bold = look.bold;
  pen.blink = look.blink;
  pen.reverse = look.reverse;
  pen.underline = look.underline;
  return pen;
}

const std::string blank_text = " ";

// The looks of cells, from tables of the pens of the 256 attribute bytes and the 256 glyphs.
class Looks {
 public:
  explicit Looks(const TerminalCaps& caps) : caps_(caps) {
    for (std::size_t i = 0; i < 256; ++i) {
      const CellLook look = look_of(static_cast<std::uint8_t>(i), caps.depth);
      pens_[i] = pen_of(look, caps.depth);
      hidden_[i] = look.hidden;
      const GlyphBytes& glyph = caps.glyphs[i];
      blank_glyph_[i] = !glyph.line_drawing && glyph.text == blank_text;
    }
  }

  Look of(const Cell& cell) const {
    Look out;
    set(cell, out);
    return out;
  }
  // In place: a row of looks is filled at every frame.
  void set(const Cell& cell, Look& out) const {
    out.pen = pens_[cell.attr];
    if (hidden_[cell.attr]) {
      out.text = &blank_text;
      out.blank = true;
      return;
    }
    const GlyphBytes& glyph = caps_.glyphs[cell.ch];
    out.text = &glyph.text;
    out.pen.line_drawing = glyph.line_drawing;
    out.blank = blank_glyph_[cell.ch];
  }

  const TerminalCaps& caps() const { return caps_; }

 private:
  const TerminalCaps& caps_;
  std::array<Pen, 256> pens_{};
  std::array<bool, 256> hidden_{};
  std::array<bool, 256> blank_glyph_{};
};

// Two cells that show the same (a blank's foreground, say, cannot be seen).
bool same_look(const Look& a, const Look& b) {
  if (a.blank && b.blank) {
    const auto background = [](const Pen& p) { return p.reverse ? p.fg : p.bg; };
    return a.pen.reverse == b.pen.reverse && a.pen.underline == b.pen.underline &&
           background(a.pen) == background(b.pen) && (!a.pen.reverse || a.pen.bold == b.pen.bold);
  }
  return a.blank == b.blank && a.pen == b.pen && *a.text == *b.text;
}

// Where `text` has an ECMA-48 attribute sequence (CSI digits and semicolons, then m) at `at`, its
// parameters ("0" for none) and the position after it.
std::optional<std::pair<std::string_view, std::size_t>> sgr_at(std::string_view text, std::size_t at) {
  if (at + 2 > text.size() || text[at] != '\033' || text[at + 1] != '[') return std::nullopt;
  std::size_t end = at + 2;
  while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == ';')) ++end;
  if (end >= text.size() || text[end] != 'm') return std::nullopt;
  const std::string_view params = text.substr(at + 2, end - at - 2);
  return std::pair{params.empty() ? std::string_view("0") : params, end + 1};
}

// Adjacent attribute sequences ("\E[1m\E[44m") said as one ("\E[1;44m").
std::string merged_sgr(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    auto first = sgr_at(text, at);
    if (!first) {
      out += text[at++];
      continue;
    }
    auto next = sgr_at(text, first->second);
    if (!next) {
      out.append(text.substr(at, first->second - at));
      at = first->second;
      continue;
    }
    out += "\033[";
    out += first->first;
    for (at = first->second; next; next = sgr_at(text, at)) {
      out += ';';
      out += next->first;
      at = next->second;
    }
    out += 'm';
  }
  return out;
}

// The terminal as the frame goes: the cursor, the pen and the bytes written so far.
class Writer {
 public:
  Writer(const TerminalCaps& caps, TerminalSize size, std::string& out)
      : caps_(caps), size_(size), out_(out) {}

  void start_from(const ShownFrame& last) {
    row_ = last.cursor_row;
    col_ = last.cursor_col;
    pen_ = last.pen;
    pen_known_ = last.pen_known;
  }

  int row() const { return row_; }
  int col() const { return col_; }
  const Pen& pen() const { return pen_; }
  bool pen_known() const { return pen_known_; }
  int moves() const { return moves_; }

  void raw(std::string_view bytes) { out_ += bytes; }
  void forget_cursor() { row_ = col_ = -1; }

  std::string move_bytes(int row, int col) const {
    if (row == row_ && col == col_ && row_ >= 0 && col_ >= 0) return {};
    // The single steps first: where they are this short, nothing parametrised is shorter.
    if (row == row_ && col_ >= 0) {
      if (col == col_ + 1 && caps_.cuf1.size() <= 3) return caps_.cuf1;
      if (col == col_ - 1 && caps_.cub1.size() == 1) return caps_.cub1;
      if (col == 0 && caps_.cr.size() == 1) return caps_.cr;
    }
    if (row == row_ + 1 && col == 0 && col_ >= 0 && caps_.cr.size() == 1 && caps_.cud1.size() == 1) {
      return caps_.cr + caps_.cud1;
    }
    std::string best = expand_capability(caps_.cup, row, col);
    if (row == 0 && col == 0 && !caps_.home.empty()) consider(best, caps_.home);
    if (row_ < 0 || col_ < 0) return best;
    if (row == row_) {
      consider(best, horizontal(col));
      if (!caps_.hpa.empty()) consider(best, expand_capability(caps_.hpa, col));
    } else if (row > row_) {
      std::string down;
      if (!caps_.cud1.empty() && row - row_ <= 4) {
        for (int i = row_; i < row; ++i) down += caps_.cud1;
      } else if (!caps_.cud.empty()) {
        down = expand_capability(caps_.cud, row - row_);
      }
      if (!down.empty()) {
        if (col == 0 && col_ != 0 && !caps_.cr.empty()) {
          consider(best, caps_.cr + down);
        } else if (col == col_) {
          consider(best, down);
        }
      }
      if (!caps_.vpa.empty() && col == col_) consider(best, expand_capability(caps_.vpa, row));
    }
    return best;
  }

  void move(int row, int col) { move(row, col, move_bytes(row, col)); }
  // With the bytes move_bytes gave for it.
  void move(int row, int col, const std::string& bytes) {
    if (bytes.empty()) return;
    out_ += bytes;
    ++moves_;
    row_ = row;
    col_ = col;
  }

  // The bytes that change the pen to `pen` (without changing it).
  std::string pen_bytes(const Pen& pen) const {
    std::string out;
    Pen now = pen_;
    const bool turns_off = (now.bold && !pen.bold) || (now.blink && !pen.blink) ||
                           (now.reverse && !pen.reverse) ||
                           (now.underline && !pen.underline && caps_.rmul.empty()) ||
                           (now.line_drawing && !pen.line_drawing && caps_.rmacs.empty()) ||
                           (now.fg >= 0 && pen.fg < 0) || (now.bg >= 0 && pen.bg < 0);
    if (!pen_known_ || turns_off) {
      out += caps_.sgr0;
      now = Pen{};
    }
    if (now.line_drawing != pen.line_drawing) out += pen.line_drawing ? caps_.smacs : caps_.rmacs;
    if (now.underline && !pen.underline) out += caps_.rmul;
    if (pen.bold && !now.bold) out += caps_.bold;
    if (pen.blink && !now.blink) out += caps_.blink;
    if (pen.reverse && !now.reverse) out += caps_.rev;
    if (pen.underline && !now.underline) out += caps_.smul;
    if (pen.fg >= 0 && pen.fg != now.fg) out += expand_capability(caps_.setaf, pen.fg);
    if (pen.bg >= 0 && pen.bg != now.bg) out += expand_capability(caps_.setab, pen.bg);
    return merged_sgr(out);
  }

  void set_pen(const Pen& pen) {
    if (pen_known_ && pen == pen_) return;
    out_ += pen_bytes(pen);
    pen_ = pen;
    pen_known_ = true;
  }

  void reset_pen() {
    out_ += caps_.sgr0;
    pen_ = Pen{};
    pen_known_ = true;
  }

  // Writes one cell's glyph at the cursor, which then moves on (or becomes unknown on the last
  // column, where terminals differ).
  void put(const Look& look) {
    set_pen(look.pen);
    out_ += *look.text;
    ++col_;
    if (col_ >= size_.cols) forget_cursor();
  }

  // Erases from the cursor to the end of the line, or `count` cells, in the current pen; the
  // cursor stays.
  void erase_line() { out_ += caps_.el; }
  void erase_cells(int count) { out_ += expand_capability(caps_.ech, count); }

  // Whether erasing in `look`'s pen shows what writing `look` would.
  bool erase_shows(const Look& look) const {
    if (!look.blank || look.pen.reverse || look.pen.underline) return false;
    return caps_.back_colour_erase || look.pen.bg < 0;
  }

 private:
  static void consider(std::string& best, const std::string& candidate) {
    if (!candidate.empty() && candidate.size() < best.size()) best = candidate;
  }

  std::string horizontal(int col) const {
    std::string out;
    if (col == 0 && !caps_.cr.empty()) return caps_.cr;
    const int n = col - col_;
    if (n > 0) {
      if (n == 1 && !caps_.cuf1.empty()) return caps_.cuf1;
      return expand_capability(caps_.cuf, n);
    }
    if (!caps_.cub1.empty() && -n <= 4) {
      for (int i = 0; i < -n; ++i) out += caps_.cub1;
      return out;
    }
    return expand_capability(caps_.cub, -n);
  }

  const TerminalCaps& caps_;
  TerminalSize size_;
  std::string& out_;
  int row_ = -1;
  int col_ = -1;
  Pen pen_;
  bool pen_known_ = false;
  int moves_ = 0;
};

// The shown screen's cells as the terminal has them; unknown cells must be written.
class Shadow {
 public:
  explicit Shadow(const Looks& looks) : looks_(looks) {}

  void know(const TextScreen& screen) {
    for (int row = 1; row <= screen_rows; ++row) {
      for (int col = 1; col <= screen_cols; ++col) set(row, col, screen.cell(row, col));
    }
  }
  void set(int row, int col, const Cell& cell) { cells_[index(row, col)] = cell; }
  void forget(int row, int col) { cells_[index(row, col)].reset(); }
  const std::optional<Cell>& at(int row, int col) const { return cells_[index(row, col)]; }

  bool shows(int row, int col, const Cell& cell) const {
    const auto& known = at(row, col);
    if (!known) return false;
    return *known == cell || same_look(looks_.of(*known), looks_.of(cell));
  }

  // Rows first..last moved up by `count` rows; the rows that came in at the bottom are unknown.
  void scroll_up(int first, int last, int count) {
    for (int row = first; row <= last; ++row) {
      for (int col = 1; col <= screen_cols; ++col) {
        if (row + count <= last) {
          cells_[index(row, col)] = cells_[index(row + count, col)];
        } else {
          forget(row, col);
        }
      }
    }
  }

 private:
  static int index(int row, int col) { return (row - 1) * screen_cols + col - 1; }
  const Looks& looks_;
  std::array<std::optional<Cell>, cell_count> cells_{};
};

Pen border_pen(int border, const TerminalCaps& caps) {
  Pen pen;
  if (caps.depth != ColourDepth::monochrome) {
    pen.fg = 7;
    pen.bg = border_colour(border, caps.depth);
  }
  return pen;
}

// The span [from, to) of terminal row `row` in the border's pen.
void fill_border(Writer& w, int row, int from, int to, const Pen& pen, const TerminalCaps& caps,
                 TerminalSize size) {
  if (from >= to) return;
  w.move(row, from);
  w.set_pen(pen);
  const bool erase_ok = caps.back_colour_erase || pen.bg < 0;
  if (erase_ok && to == size.cols && !caps.el.empty()) {
    w.erase_line();
  } else if (erase_ok && !caps.ech.empty() && to - from > 8) {
    w.erase_cells(to - from);
  } else {
    const bool corner = caps.auto_margins && !caps.wrap_is_deferred && row == size.rows - 1 &&
                        to == size.cols;
    Look blank;
    blank.pen = pen;
    blank.text = &blank_text;
    blank.blank = true;
    for (int col = from; col < to - (corner ? 1 : 0); ++col) w.put(blank);
  }
}

void draw_border(Writer& w, int border, const TerminalCaps& caps, TerminalSize size,
                 const bool* rows_wanted = nullptr) {
  const int top = screen_top(size);
  const int left = screen_left(size);
  const Pen pen = border_pen(border, caps);
  for (int row = 0; row < size.rows; ++row) {
    const bool inside = row >= top && row < top + screen_rows;
    if (rows_wanted != nullptr && !(inside && rows_wanted[row - top])) continue;
    if (!inside) {
      fill_border(w, row, 0, size.cols, pen, caps, size);
      continue;
    }
    fill_border(w, row, 0, left, pen, caps, size);
    fill_border(w, row, left + screen_cols, size.cols, pen, caps, size);
  }
}

bool has_border(TerminalSize size) { return size.rows > screen_rows || size.cols > screen_cols; }

// How many rows (1-3) rows 1-24 moved up between `last` and `next`, 0 for none.
int scrolled_rows(const TextScreen& last, const TextScreen& next) {
  const auto row_equal = [](const TextScreen& a, int ra, const TextScreen& b, int rb) {
    for (int col = 1; col <= screen_cols; ++col) {
      if (!(a.cell(ra, col) == b.cell(rb, col))) return false;
    }
    return true;
  };
  for (int count = 1; count <= 3; ++count) {
    bool moved = true;
    int differs = 0;
    for (int row = 1; row + count <= scroll_rows && moved; ++row) {
      moved = row_equal(next, row, last, row + count);
      if (!row_equal(next, row, last, row)) ++differs;
    }
    // Worth a scroll region only when enough rows would otherwise be written again.
    if (moved && differs >= 4) return count;
  }
  return 0;
}

void scroll(Writer& w, Shadow& shadow, int count, const TerminalCaps& caps, TerminalSize size,
            bool* border_rows) {
  const int top = screen_top(size);
  w.raw(expand_capability(caps.csr, top, top + scroll_rows - 1));
  w.forget_cursor();
  w.move(top + scroll_rows - 1, 0);
  for (int i = 0; i < count; ++i) w.raw(caps.ind);
  w.raw(expand_capability(caps.csr, 0, size.rows - 1));
  w.forget_cursor();
  shadow.scroll_up(1, scroll_rows, count);
  for (int row = scroll_rows - count + 1; row <= scroll_rows; ++row) border_rows[row - 1] = true;
}

// Writes the cells of screen row `row` that the terminal does not show yet.
void draw_row(Writer& w, const Shadow& shadow, const Looks& cell_looks, const TextScreen& next, int row,
              TerminalSize size) {
  const TerminalCaps& caps = cell_looks.caps();
  const int y = screen_top(size) + row - 1;
  const int left = screen_left(size);
  const bool right_edge = left + screen_cols == size.cols;
  const bool corner = caps.auto_margins && !caps.wrap_is_deferred && y == size.rows - 1 && right_edge;
  std::array<bool, screen_cols + 1> dirty{};
  int last_dirty = 0;
  // The corner is never written where writing it would scroll the whole terminal.
  const int last_col = corner ? screen_cols - 1 : screen_cols;
  for (int col = 1; col <= last_col; ++col) {
    dirty[col] = !shadow.shows(row, col, next.cell(row, col));
    if (dirty[col]) last_dirty = col;
  }
  if (last_dirty == 0) return;
  std::array<Look, screen_cols + 1> looks;
  for (int col = 1; col <= screen_cols; ++col) cell_looks.set(next.cell(row, col), looks[col]);
  for (int col = 1; col <= last_dirty; ++col) {
    if (!dirty[col]) continue;
    const int x = left + col - 1;
    // Rewriting unchanged cells up to here may be cheaper than moving over them.
    std::string move = w.move_bytes(y, x);
    if (!move.empty() && w.row() == y && w.col() >= 0 && w.col() < x && w.pen_known()) {
      const int from = w.col() - left + 1;
      std::size_t rewrite = 0;
      bool same_pen = true;
      for (int c = from; c < col && same_pen && rewrite <= move.size(); ++c) {
        same_pen = looks[c].pen == w.pen();
        rewrite += looks[c].text->size();
      }
      if (same_pen && rewrite <= move.size()) {
        for (int c = from; c < col; ++c) w.put(looks[c]);
        move.clear();
      }
    }
    w.move(y, x, move);
    const Look& look = looks[col];
    if (w.erase_shows(look)) {
      // A run of the same blank: erased in one sequence where that is shorter.
      int end = col;
      while (end < screen_cols && same_look(looks[end + 1], look) && looks[end + 1].pen == look.pen) ++end;
      const bool to_line_end = end == screen_cols && right_edge && !caps.el.empty();
      const int count = end - col + 1;
      if (to_line_end && count > static_cast<int>(caps.el.size())) {
        w.set_pen(look.pen);
        w.erase_line();
        return;
      }
      if (!caps.ech.empty() && count > 8 &&
          count > static_cast<int>(expand_capability(caps.ech, count).size() + 4)) {
        w.set_pen(look.pen);
        w.erase_cells(count);
        col = end;
        continue;
      }
      // Written as blanks, as far as cells need writing (one look at the run is enough).
      const int last = std::min(end, last_dirty);
      for (int c = col; c <= last; ++c) w.put(looks[c]);
      col = last;
      continue;
    }
    w.put(look);
  }
}

void draw_request(Writer& w, TerminalSize size, const TerminalCaps& caps) {
  const std::string now = std::to_string(size.cols) + "x" + std::to_string(size.rows);
  const std::string line = caps.cyrillic ? to_cp866("Увеличьте окно терминала до 80x25 (сейчас ") + now + ")"
                                         : "Please enlarge the terminal to 80x25 (now " + now + ")";
  const int width = std::min(static_cast<int>(line.size()), size.cols);
  w.reset_pen();
  w.raw(caps.clear);
  w.forget_cursor();
  w.move(size.rows / 2, (size.cols - width) / 2);
  for (int i = 0; i < width; ++i) {
    Look look;
    const GlyphBytes& glyph = caps.glyphs[static_cast<std::uint8_t>(line[static_cast<std::size_t>(i)])];
    look.text = &glyph.text;
    look.pen.line_drawing = glyph.line_drawing;
    w.put(look);
  }
}

// The cells of a frame drawn over what the terminal shows (`last` null: unknown), ending with the
// cursor where the screen has it. With `clear_with`, the terminal is cleared first in that blank
// cell's pen.
struct Body {
  std::string bytes;
  Pen pen;
  bool pen_known = false;
  int moves = 0;  // before the last one, to the cursor
  int cursor_row = -1;
  int cursor_col = -1;
};

Body draw_body(const ShownFrame* last, const TextScreen& next, TerminalSize size, const Looks& looks,
               const Cell* clear_with) {
  const TerminalCaps& caps = looks.caps();
  Body body;
  Writer w(caps, size, body.bytes);
  Shadow shadow(looks);
  bool border_rows[screen_rows] = {};
  if (last != nullptr) w.start_from(*last);
  if (clear_with != nullptr) {
    if (last == nullptr) w.reset_pen();
    w.set_pen(looks.of(*clear_with).pen);
    w.raw(caps.clear);
    w.forget_cursor();
    for (int row = 1; row <= screen_rows; ++row) {
      for (int col = 1; col <= screen_cols; ++col) shadow.set(row, col, *clear_with);
    }
  } else if (last != nullptr) {
    shadow.know(last->screen);
    if (const int count = scrolled_rows(last->screen, next);
        count > 0 && !caps.csr.empty() && !caps.ind.empty()) {
      scroll(w, shadow, count, caps, size, border_rows);
    }
    if (has_border(size)) {
      // The rows that came in at the bottom of a scroll were erased border and all.
      const bool changed = next.border() != last->screen.border();
      draw_border(w, next.border(), caps, size, changed ? nullptr : border_rows);
    }
  } else {
    // Cleared in the border's colour where erasing fills with it; the border drawn otherwise.
    const Pen border = border_pen(next.border(), caps);
    const bool erase_fills = caps.back_colour_erase || border.bg < 0;
    w.reset_pen();
    if (has_border(size) && erase_fills) w.set_pen(border);
    w.raw(caps.clear);
    w.forget_cursor();
    if (has_border(size) && !erase_fills) draw_border(w, next.border(), caps, size);
    if (!has_border(size) || erase_fills) {
      // The cleared cells are blanks in the pen the screen was cleared with.
      const Pen cleared = w.pen();
      for (int row = 1; row <= screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
          const Cell cell = next.cell(row, col);
          const Look look = looks.of(cell);
          if (look.blank && !look.pen.reverse && !look.pen.underline && look.pen.bg == cleared.bg) {
            shadow.set(row, col, cell);
          }
        }
      }
    }
  }
  for (int row = 1; row <= screen_rows; ++row) draw_row(w, shadow, looks, next, row, size);
  body.moves = w.moves();
  body.cursor_row = screen_top(size) + next.cursor_row() - 1;
  body.cursor_col = screen_left(size) + next.cursor_col() - 1;
  w.move(body.cursor_row, body.cursor_col);
  body.pen = w.pen();
  body.pen_known = w.pen_known();
  return body;
}

// The blank cell that most of the screen's erasable blanks are, if any.
std::optional<Cell> commonest_blank(const TextScreen& screen, const Looks& looks) {
  const TerminalCaps& caps = looks.caps();
  std::array<int, 256> count{};
  std::array<std::optional<Cell>, 256> example{};
  for (int row = 1; row <= screen_rows; ++row) {
    for (int col = 1; col <= screen_cols; ++col) {
      const Cell cell = screen.cell(row, col);
      if (!example[cell.attr]) {
        const Look look = looks.of(cell);
        if (!look.blank || look.pen.reverse || look.pen.underline) continue;
        if (!caps.back_colour_erase && look.pen.bg >= 0) continue;
        example[cell.attr] = cell;
      } else if (!looks.of(cell).blank) {
        continue;
      }
      ++count[cell.attr];
    }
  }
  const auto best = std::max_element(count.begin(), count.end());
  if (*best == 0) return std::nullopt;
  return example[static_cast<std::size_t>(best - count.begin())];
}

int changed_cells(const ShownFrame& last, const TextScreen& next) {
  int changed = 0;
  for (int row = 1; row <= screen_rows; ++row) {
    for (int col = 1; col <= screen_cols; ++col) changed += last.screen.cell(row, col) == next.cell(row, col) ? 0 : 1;
  }
  return changed;
}

}  // namespace

TerminalSize clamp_terminal_size(TerminalSize size) {
  return {std::clamp(size.rows, 1, largest_terminal.rows), std::clamp(size.cols, 1, largest_terminal.cols)};
}

int screen_top(TerminalSize size) { return size.rows > screen_rows ? (size.rows - screen_rows) / 2 : 0; }
int screen_left(TerminalSize size) { return size.cols > screen_cols ? (size.cols - screen_cols) / 2 : 0; }

Frame draw_frame(const ShownFrame* last, const TextScreen& next, TerminalSize size,
                 const TerminalCaps& caps) {
  size = clamp_terminal_size(size);
  Frame frame;
  ShownFrame& shown = frame.shown;
  shown.size = size;
  const bool fits = size.rows >= screen_rows && size.cols >= screen_cols;
  const bool known = last != nullptr && last->size == size && last->request == !fits;

  if (!fits) {
    if (known) {
      frame.shown = *last;
      return frame;
    }
    Writer w(caps, size, frame.bytes);
    if (last == nullptr || last->cursor_visible) w.raw(caps.civis);
    draw_request(w, size, caps);
    shown.request = true;
    shown.pen = w.pen();
    shown.pen_known = w.pen_known();
    shown.cursor_row = w.row();
    shown.cursor_col = w.col();
    shown.cursor_visible = false;
    return frame;
  }

  const ShownFrame* from = known ? last : nullptr;
  const Looks looks(caps);
  Body body = draw_body(from, next, size, looks, nullptr);
  // A screen that changed in most places may be cheaper cleared in its commonest blank first.
  if (!has_border(size) && !caps.clear.empty()) {
    if (from == nullptr || changed_cells(*from, next) > 400) {
      if (const auto blank = commonest_blank(next, looks)) {
        Body cleared = draw_body(from, next, size, looks, &*blank);
        if (cleared.bytes.size() < body.bytes.size()) body = std::move(cleared);
      }
    }
  }

  const bool visible_before = from == nullptr || from->cursor_visible;
  // Hidden while drawing in several places, where the frame is long enough for a terminal to show
  // it part-way; a few cells come and go too fast for the cursor's jumps to be seen.
  const bool hide = from == nullptr || (body.moves > 1 && body.bytes.size() > hide_from_bytes);
  if (hide && visible_before) frame.bytes += caps.civis;
  frame.bytes += body.bytes;
  const bool hidden_now = hide || !visible_before;
  if (next.cursor_visible() && hidden_now) frame.bytes += caps.cnorm;
  if (!next.cursor_visible() && !hidden_now) frame.bytes += caps.civis;

  shown.screen = next;
  shown.pen = body.pen;
  shown.pen_known = body.pen_known;
  shown.cursor_row = body.cursor_row;
  shown.cursor_col = body.cursor_col;
  shown.cursor_visible = next.cursor_visible();
  return frame;
}

}  // namespace zeft::platform
