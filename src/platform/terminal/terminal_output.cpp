#include "platform/terminal/terminal_output.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "platform/terminal/terminfo_probe.h"

namespace zeft::platform {

namespace {

constexpr int cell_count = screen_rows * screen_cols;
constexpr std::size_t hide_from_bytes = 80;

// How a cell looks on the terminal: its pen and the bytes of its glyph.
struct Look {
  Pen pen;
  std::uint32_t pen_code = 0;  // of `pen`, for comparing at every cell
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

// A pen as one number: pens are compared and looked up at every cell.
std::uint32_t pen_code(const Pen& pen) {
  return static_cast<std::uint32_t>(pen.fg + 1) | static_cast<std::uint32_t>(pen.bg + 1) << 10 |
         static_cast<std::uint32_t>(pen.bold) << 20 | static_cast<std::uint32_t>(pen.blink) << 21 |
         static_cast<std::uint32_t>(pen.reverse) << 22 | static_cast<std::uint32_t>(pen.underline) << 23 |
         static_cast<std::uint32_t>(pen.line_drawing) << 24;
}

// What of a pen a blank cell shows: reverse, underline, its background, and bold where reverse
// makes the foreground the background.
std::uint32_t blank_code(const Pen& pen) {
  const int background = pen.reverse ? pen.fg : pen.bg;
  return static_cast<std::uint32_t>(pen.reverse) | static_cast<std::uint32_t>(pen.underline) << 1 |
         static_cast<std::uint32_t>(pen.reverse && pen.bold) << 2 | static_cast<std::uint32_t>(background + 1) << 3;
}

// The looks of cells, from tables of the pens of the 256 attribute bytes and the 256 glyphs.
// What the 256 attribute bytes look like at one colour depth, with or without erasing in the
// background colour: the same at every frame, so worked out once per program.
struct AttributeTables {
  std::array<Pen, 256> pens{};
  std::array<bool, 256> hidden{};
  std::array<bool, 256> erasable_blank{};
  std::array<std::uint32_t, 256> pen_code{};
  std::array<std::uint32_t, 256> blank_code{};

  AttributeTables(ColourDepth depth, bool back_colour_erase) {
    for (std::size_t i = 0; i < 256; ++i) {
      const CellLook look = look_of(static_cast<std::uint8_t>(i), depth);
      pens[i] = pen_of(look, depth);
      hidden[i] = look.hidden;
      blank_code[i] = zeft::platform::blank_code(pens[i]);
      pen_code[i] = zeft::platform::pen_code(pens[i]);
      erasable_blank[i] = !pens[i].reverse && !pens[i].underline && (back_colour_erase || pens[i].bg < 0);
    }
  }

  static const AttributeTables& of(ColourDepth depth, bool back_colour_erase) {
    static const AttributeTables tables[2][3] = {
        {{ColourDepth::monochrome, false}, {ColourDepth::eight, false}, {ColourDepth::sixteen, false}},
        {{ColourDepth::monochrome, true}, {ColourDepth::eight, true}, {ColourDepth::sixteen, true}},
    };
    return tables[back_colour_erase ? 1 : 0][static_cast<int>(depth)];
  }
};

class Looks {
 public:
  explicit Looks(const TerminalCaps& caps)
      : caps_(caps),
        tables_(AttributeTables::of(caps.depth, caps.back_colour_erase)),
        pens_(tables_.pens),
        hidden_(tables_.hidden),
        erasable_blank_(tables_.erasable_blank),
        pen_code_(tables_.pen_code),
        blank_code_(tables_.blank_code) {
    for (std::size_t i = 0; i < 256; ++i) {
      const GlyphBytes& glyph = caps.glyphs[i];
      blank_glyph_[i] = !glyph.line_drawing && glyph.text == blank_text;
    }
  }

  const Pen& pen(std::uint8_t attr) const { return pens_[attr]; }
  bool blank(const Cell& cell) const { return hidden_[cell.attr] || blank_glyph_[cell.ch]; }
  // A blank in this attribute can be erased into: erasing in its pen shows it.
  bool erasable_blank_attr(std::uint8_t attr) const { return erasable_blank_[attr]; }

  // same_look of the two cells' looks, from the tables.
  bool same(const Cell& a, const Cell& b) const {
    if (a == b) return true;
    const bool a_blank = blank(a);
    if (a_blank != blank(b)) return false;
    if (a_blank) return blank_code_[a.attr] == blank_code_[b.attr];
    if (pen_code_[a.attr] != pen_code_[b.attr]) return false;
    if (a.ch == b.ch) return true;
    const GlyphBytes& ga = caps_.glyphs[a.ch];
    const GlyphBytes& gb = caps_.glyphs[b.ch];
    return ga.line_drawing == gb.line_drawing && ga.text == gb.text;
  }

  Look of(const Cell& cell) const {
    Look out;
    set(cell, out);
    return out;
  }
  // In place: a row of looks is filled at every frame.
  void set(const Cell& cell, Look& out) const {
    out.pen = pens_[cell.attr];
    out.pen_code = pen_code_[cell.attr];
    if (hidden_[cell.attr]) {
      out.text = &blank_text;
      out.blank = true;
      return;
    }
    const GlyphBytes& glyph = caps_.glyphs[cell.ch];
    out.text = &glyph.text;
    out.pen.line_drawing = glyph.line_drawing;
    if (glyph.line_drawing) out.pen_code = pen_code(out.pen);
    out.blank = blank_glyph_[cell.ch];
  }

  const TerminalCaps& caps() const { return caps_; }

 private:
  const TerminalCaps& caps_;
  const AttributeTables& tables_;
  const std::array<Pen, 256>& pens_;
  const std::array<bool, 256>& hidden_;
  const std::array<bool, 256>& erasable_blank_;
  const std::array<std::uint32_t, 256>& pen_code_;
  const std::array<std::uint32_t, 256>& blank_code_;
  std::array<bool, 256> blank_glyph_{};
};

// expand_capability of a colour capability, remembered from earlier frames: terminfo's parser is
// slow for the usual colour forms, and a program uses a few dozen colours on one terminal.
std::string remembered_expansion(const std::string& capability, int colour) {
  struct Expansion {
    std::string capability;
    int colour;
    std::string bytes;
  };
  thread_local std::vector<Expansion> remembered;
  for (const Expansion& e : remembered) {
    if (e.colour == colour && e.capability == capability) return e.bytes;
  }
  if (remembered.size() >= 256) remembered.clear();
  remembered.push_back({capability, colour, expand_capability(capability, colour)});
  return remembered.back().bytes;
}

// The attribute sequences of one frame, worked out once each: a frame changes between the same
// few pens again and again, and expanding a colour capability goes through terminfo's parser.
class PenChanges {
 public:
  const std::string* find(std::uint64_t key) const {
    for (const auto& [k, bytes] : changes_) {
      if (k == key) return &bytes;
    }
    return nullptr;
  }
  const std::string& add(std::uint64_t key, std::string bytes) {
    changes_.emplace_back(key, std::move(bytes));
    return changes_.back().second;
  }
  const std::string& colour(const std::string& capability, int colour, bool background) {
    auto& known = background ? backgrounds_ : foregrounds_;
    for (const auto& [c, bytes] : known) {
      if (c == colour) return bytes;
    }
    known.emplace_back(colour, remembered_expansion(capability, colour));
    return known.back().second;
  }

 private:
  // Few entries: a linear search beats hashing. A reference given out lasts until the next add.
  std::vector<std::pair<std::uint64_t, std::string>> changes_;
  std::vector<std::pair<int, std::string>> foregrounds_;
  std::vector<std::pair<int, std::string>> backgrounds_;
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
  Writer(const TerminalCaps& caps, TerminalSize size, std::string& out, PenChanges* pen_changes = nullptr)
      : caps_(caps), size_(size), out_(out), pen_changes_(pen_changes) {}

  void start_from(const ShownFrame& last) {
    row_ = last.cursor_row;
    col_ = last.cursor_col;
    now_pen(last.pen);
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

  void set_pen(const Pen& pen) {
    if (pen_known_ && pen == pen_) return;
    if (pen_changes_ == nullptr) {
      out_ += pen_bytes(pen);
    } else {
      const std::uint64_t from = pen_known_ ? (std::uint64_t{pen_code(pen_)} | std::uint64_t{1} << 31) : 0;
      const std::uint64_t key = from << 32 | pen_code(pen);
      const std::string* known = pen_changes_->find(key);
      out_ += known != nullptr ? *known : pen_changes_->add(key, pen_bytes(pen));
    }
    now_pen(pen);
    pen_known_ = true;
  }

 private:
  // The bytes that change the pen to `pen` (without changing it).
  std::string pen_bytes(const Pen& pen) const {
    std::string out;
    Pen now = pen_;
    const bool turns_off = (now.bold && !pen.bold) || (now.blink && !pen.blink) || (now.reverse && !pen.reverse) ||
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
    if (pen.fg >= 0 && pen.fg != now.fg) out += colour_bytes(caps_.setaf, pen.fg, false);
    if (pen.bg >= 0 && pen.bg != now.bg) out += colour_bytes(caps_.setab, pen.bg, true);
    return merged_sgr(out);
  }

  std::string colour_bytes(const std::string& capability, int colour, bool background) const {
    if (pen_changes_ == nullptr) return expand_capability(capability, colour);
    return pen_changes_->colour(capability, colour, background);
  }

 public:
  void reset_pen() {
    out_ += caps_.sgr0;
    now_pen(Pen{});
    pen_known_ = true;
  }

  // Writes one cell's glyph at the cursor, which then moves on (or becomes unknown on the last
  // column, where terminals differ).
  void put(const Look& look) {
    if (!pen_known_ || look.pen_code != pen_code_) set_pen(look.pen);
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
  void now_pen(const Pen& pen) {
    pen_ = pen;
    pen_code_ = pen_code(pen);
  }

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
  std::uint32_t pen_code_ = pen_code(Pen{});
  bool pen_known_ = false;
  int moves_ = 0;
  PenChanges* pen_changes_;
};

// The shown screen's cells as the terminal has them; unknown cells must be written.
class Shadow {
 public:
  explicit Shadow(const Looks& looks) : looks_(looks) {}

  void know(const TextScreen& screen) {
    for (int row = 1; row <= screen_rows; ++row) {
      std::memcpy(&cells_[index(row, 1)], screen.row_cells(row), sizeof(Cell) * screen_cols);
    }
    known_.fill(true);
  }
  void know_all_as(const Cell& cell) {
    cells_.fill(packed(cell));
    known_.fill(true);
  }
  void set(int row, int col, const Cell& cell) {
    cells_[index(row, col)] = packed(cell);
    known_[index(row, col)] = true;
  }
  void forget(int row, int col) { known_[index(row, col)] = false; }

  bool shows(int row, int col, const Cell& cell) const {
    const int i = index(row, col);
    if (!known_[i]) return false;
    Cell shown;
    std::memcpy(static_cast<void*>(&shown), &cells_[i], sizeof shown);
    return looks_.same(shown, cell);
  }
  // Every cell of the row known and the same bytes as `cells`: nothing in it to write.
  bool shows_row(int row, const Cell* cells) const {
    const int i = index(row, 1);
    return std::memchr(&known_[i], 0, screen_cols) == nullptr &&
           std::memcmp(&cells_[i], cells, sizeof(Cell) * screen_cols) == 0;
  }

  // Rows first..last moved up by `count` rows; the rows that came in at the bottom are unknown.
  void scroll_up(int first, int last, int count) {
    for (int row = first; row <= last; ++row) {
      for (int col = 1; col <= screen_cols; ++col) {
        if (row + count <= last) {
          cells_[index(row, col)] = cells_[index(row + count, col)];
          known_[index(row, col)] = known_[index(row + count, col)];
        } else {
          forget(row, col);
        }
      }
    }
  }

 private:
  static int index(int row, int col) { return (row - 1) * screen_cols + col - 1; }
  static std::uint16_t packed(const Cell& cell) {
    std::uint16_t bytes;
    std::memcpy(&bytes, &cell, sizeof bytes);
    return bytes;
  }
  static_assert(sizeof(Cell) == sizeof(std::uint16_t));

  const Looks& looks_;
  // The cells' bytes as a screen row holds them; left unset where not known (filled at every frame).
  std::array<std::uint16_t, cell_count> cells_;
  // Bytes, not a bitset: a row's are searched with memchr.
  std::array<bool, cell_count> known_{};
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
void fill_border(Writer& w, int row, int from, int to, const Pen& pen, const TerminalCaps& caps, TerminalSize size) {
  if (from >= to) return;
  w.move(row, from);
  w.set_pen(pen);
  const bool erase_ok = caps.back_colour_erase || pen.bg < 0;
  if (erase_ok && to == size.cols && !caps.el.empty()) {
    w.erase_line();
  } else if (erase_ok && !caps.ech.empty() && to - from > 8) {
    w.erase_cells(to - from);
  } else {
    const bool corner = caps.auto_margins && !caps.wrap_is_deferred && row == size.rows - 1 && to == size.cols;
    Look blank;
    blank.pen = pen;
    blank.pen_code = pen_code(pen);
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

void scroll(Writer& w, Shadow& shadow, int count, const TerminalCaps& caps, TerminalSize size, bool* border_rows) {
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

// The looks of the new screen's cells, a row at a time as rows need writing; both ways of drawing a
// frame (over what is shown, after a clear) share them.
class ScreenLooks {
 public:
  ScreenLooks(const Looks& looks, const TextScreen& screen) : looks_(looks), screen_(screen) {}
  using Row = std::array<Look, screen_cols + 1>;  // column 0 unused: columns count from 1

  const Row& row(int row) {
    const auto i = static_cast<std::size_t>(row - 1);
    if (rows_[i] == nullptr) {
      Row* looks = ::new (&storage_[i]) Row;
      const Cell* cells = screen_.row_cells(row);
      for (int col = 1; col <= screen_cols; ++col) looks_.set(cells[col - 1], (*looks)[col]);
      rows_[i] = looks;
    }
    return *rows_[i];
  }

 private:
  static_assert(std::is_trivially_destructible_v<Row>);
  const Looks& looks_;
  const TextScreen& screen_;
  // Raw until a row is asked for: most frames need only some rows, and setting up all of them
  // would cost as much as filling them.
  struct alignas(Row) RowStorage {
    unsigned char bytes[sizeof(Row)];
  };
  std::array<RowStorage, screen_rows> storage_;
  std::array<Row*, screen_rows> rows_{};
};

// Writes the cells of screen row `row` that the terminal does not show yet.
void draw_row(Writer& w, const Shadow& shadow, const Looks& cell_looks, ScreenLooks& screen_looks,
              const TextScreen& next, int row, TerminalSize size) {
  const TerminalCaps& caps = cell_looks.caps();
  const int y = screen_top(size) + row - 1;
  const int left = screen_left(size);
  const bool right_edge = left + screen_cols == size.cols;
  const bool corner = caps.auto_margins && !caps.wrap_is_deferred && y == size.rows - 1 && right_edge;
  if (shadow.shows_row(row, next.row_cells(row))) return;
  std::array<bool, screen_cols + 1> dirty{};
  int last_dirty = 0;
  // The corner is never written where writing it would scroll the whole terminal.
  const int last_col = corner ? screen_cols - 1 : screen_cols;
  const Cell* cells = next.row_cells(row);
  for (int col = 1; col <= last_col; ++col) {
    dirty[col] = !shadow.shows(row, col, cells[col - 1]);
    if (dirty[col]) last_dirty = col;
  }
  if (last_dirty == 0) return;
  const ScreenLooks::Row& looks = screen_looks.row(row);
  for (int col = 1; col <= last_dirty; ++col) {
    if (!dirty[col]) continue;
    const int x = left + col - 1;
    // Rewriting unchanged cells up to here may be cheaper than moving over them.
    std::string move;
    if (w.row() != y || w.col() != x) move = w.move_bytes(y, x);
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
      if (!caps.ech.empty() && count > 8 && count > static_cast<int>(expand_capability(caps.ech, count).size() + 4)) {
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
    look.pen_code = pen_code(look.pen);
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
               ScreenLooks& screen_looks, PenChanges& pen_changes, const Cell* clear_with) {
  const TerminalCaps& caps = looks.caps();
  Body body;
  body.bytes.reserve(4096);
  Writer w(caps, size, body.bytes, &pen_changes);
  Shadow shadow(looks);
  bool border_rows[screen_rows] = {};
  if (last != nullptr) w.start_from(*last);
  if (clear_with != nullptr) {
    if (last == nullptr) w.reset_pen();
    w.set_pen(looks.of(*clear_with).pen);
    w.raw(caps.clear);
    w.forget_cursor();
    shadow.know_all_as(*clear_with);
  } else if (last != nullptr) {
    shadow.know(last->screen);
    if (const int count = scrolled_rows(last->screen, next); count > 0 && !caps.csr.empty() && !caps.ind.empty()) {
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
        const Cell* cells = next.row_cells(row);
        for (int col = 1; col <= screen_cols; ++col) {
          const Cell cell = cells[col - 1];
          const Pen& pen = looks.pen(cell.attr);
          if (looks.blank(cell) && !pen.reverse && !pen.underline && pen.bg == cleared.bg) {
            shadow.set(row, col, cell);
          }
        }
      }
    }
  }
  for (int row = 1; row <= screen_rows; ++row) draw_row(w, shadow, looks, screen_looks, next, row, size);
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
  std::array<int, 256> count{};
  std::array<std::optional<Cell>, 256> example{};
  for (int row = 1; row <= screen_rows; ++row) {
    const Cell* cells = screen.row_cells(row);
    for (int col = 0; col < screen_cols; ++col) {
      const Cell cell = cells[col];
      if (!looks.erasable_blank_attr(cell.attr) || !looks.blank(cell)) continue;
      if (!example[cell.attr]) example[cell.attr] = cell;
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
    const Cell* before = last.screen.row_cells(row);
    const Cell* after = next.row_cells(row);
    if (std::memcmp(before, after, sizeof(Cell) * screen_cols) == 0) continue;
    for (int col = 0; col < screen_cols; ++col) changed += before[col] == after[col] ? 0 : 1;
  }
  return changed;
}

}  // namespace

TerminalSize clamp_terminal_size(TerminalSize size) {
  return {std::clamp(size.rows, 1, largest_terminal.rows), std::clamp(size.cols, 1, largest_terminal.cols)};
}

int screen_top(TerminalSize size) { return size.rows > screen_rows ? (size.rows - screen_rows) / 2 : 0; }
int screen_left(TerminalSize size) { return size.cols > screen_cols ? (size.cols - screen_cols) / 2 : 0; }

Frame draw_frame(const ShownFrame* last, const TextScreen& next, TerminalSize size, const TerminalCaps& caps) {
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
  PenChanges pen_changes;
  ScreenLooks screen_looks(looks, next);
  Body body = draw_body(from, next, size, looks, screen_looks, pen_changes, nullptr);
  // A screen that changed in most places may be cheaper cleared in its commonest blank first.
  if (!has_border(size) && !caps.clear.empty()) {
    if (from == nullptr || changed_cells(*from, next) > 400) {
      if (const auto blank = commonest_blank(next, looks)) {
        Body cleared = draw_body(from, next, size, looks, screen_looks, pen_changes, &*blank);
        if (cleared.bytes.size() < body.bytes.size()) body = std::move(cleared);
      }
    }
  }

  const bool visible_before = from == nullptr || from->cursor_visible;
  // Hidden while drawing in several places, where the frame is long enough for a terminal to show
  // it part-way; a few cells come and go too fast for the cursor's jumps to be seen.
  const bool hide = from == nullptr || (body.moves > 1 && body.bytes.size() > hide_from_bytes);
  frame.bytes.reserve(body.bytes.size() + caps.civis.size() + caps.cnorm.size());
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
