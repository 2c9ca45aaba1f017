// The frames of draw_frame fed to libvterm, a real terminal emulator: after random screens and
// random edits the emulated terminal must show exactly the model, on terminals of several kinds.
#include <gtest/gtest.h>
#include <vterm.h>

#include <random>
#include <string>

#include "platform/code_page.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminfo_probe.h"

namespace zeft::platform {
namespace {

// xterm's sequences, as its terminfo description gives them.
TerminalCaps xterm_caps(ColourDepth depth) {
  TerminalCaps caps;
  // %i adds one to both parameters, because callers count from 0 and the terminal from 1: row 4,
  // column 9 becomes 5;10.
  caps.cup = "\033[%i%p1%d;%p2%dH";
  caps.hpa = "\033[%i%p1%dG";
  caps.vpa = "\033[%i%p1%dd";
  caps.cuf = "\033[%p1%dC";
  caps.cuf1 = "\033[C";
  caps.cub = "\033[%p1%dD";
  caps.cub1 = "\b";
  caps.cud = "\033[%p1%dB";
  caps.cud1 = "\n";
  caps.cr = "\r";
  caps.home = "\033[H";
  caps.el = "\033[K";
  caps.ech = "\033[%p1%dX";
  caps.clear = "\033[H\033[2J";
  caps.sgr0 = "\033(B\033[m";
  caps.bold = "\033[1m";
  caps.blink = "\033[5m";
  caps.rev = "\033[7m";
  caps.smul = "\033[4m";
  caps.rmul = "\033[24m";
  // Three ranges: below 8 the code is 3 and the number, below 16 it is 9 and the number less 8,
  // and above that the 256-colour form. Colour 12 gives 94.
  caps.setaf = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  caps.setab = "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  caps.smacs = "\033(0";
  caps.rmacs = "\033(B";
  // Pairs of a line drawing letter and the character to send for it, here the same letter each
  // time.
  caps.acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  caps.civis = "\033[?25l";
  caps.cnorm = "\033[?12l\033[?25h";
  caps.csr = "\033[%i%p1%d;%p2%dr";
  caps.ind = "\n";
  caps.bel = "\a";
  // Erased cells take the current background, so an erase can paint blanks in colour.
  caps.back_colour_erase = true;
  caps.auto_margins = true;
  // After a character in the last column the cursor stays there, and the wrap happens only with
  // the next character. A frame that writes this column must not count on the cursor having moved
  // on.
  caps.wrap_is_deferred = true;
  caps.depth = depth;
  // Gives every byte of the code page its character, so no glyph depends on the line drawing set.
  for (std::size_t b = 0; b < 256; ++b) {
    caps.glyphs[b].text.clear();
    append_utf8(caps.glyphs[b].text, cp866_glyphs[b]);
  }
  caps.cyrillic = true;
  return caps;
}

// A plainer terminal: no erase in the background colour, no scroll region, no erase of a count of
// cells, no column or row addressing of its own; cursor moves by cup and single steps only.
TerminalCaps plain_caps(ColourDepth depth) {
  TerminalCaps caps = xterm_caps(depth);
  // Without this an erase may leave the default background, so coloured blanks have to be written
  // out. The emptied capabilities below stand for ones that the terminal lacks.
  caps.back_colour_erase = false;
  caps.csr.clear();
  caps.ech.clear();
  caps.hpa.clear();
  caps.vpa.clear();
  caps.cuf.clear();
  caps.cub.clear();
  caps.cud.clear();
  caps.rmul.clear();
  return caps;
}

struct Shown {
  char32_t ch = 0;
  int fg = -1;  // -1 the terminal's default
  int bg = -1;
  bool bold = false, blink = false, reverse = false, underline = false;
};

int colour_index(const VTermColor& colour, bool foreground) {
  // The default is asked for first, because libvterm's default colour also carries a type of its
  // own and could pass for an indexed one. -2 stands for a direct colour, which no expected value
  // equals, so such a cell is reported as different.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;
}

// Owns a libvterm terminal and gives back its cells and cursor. The screen belongs to the terminal
// and is freed with it. Copies are ruled out, since two owners would free the same terminal and
// the callbacks hold a pointer to this object.
class Emulator {
 public:
  Emulator(int rows, int cols) : vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
      if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Emulator*>(user)->cursor_visible_ = value->boolean != 0;
      return 1;
    };
    // libvterm keeps the pointer to the callbacks, so they are a member and not a local variable.
    // They are set before the reset, so that a cursor change it reports is already seen.
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  void resize(int rows, int cols) { vterm_set_size(vt_, rows, cols); }

  Shown at(int row, int col) const {  // 0-based
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    Shown s;
    // A cell that was never written or has been erased holds 0, which looks the same as a space.
    s.ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    s.fg = colour_index(cell.fg, true);
    s.bg = colour_index(cell.bg, false);
    s.bold = cell.attrs.bold;
    s.blink = cell.attrs.blink;
    s.reverse = cell.attrs.reverse;
    s.underline = cell.attrs.underline != 0;
    return s;
  }
  VTermPos cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  bool cursor_visible() const { return cursor_visible_; }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
};

// Where the emulated terminal differs from the model (empty when it shows it exactly).
std::string difference(const Emulator& vt, const TextScreen& screen, TerminalSize size, const TerminalCaps& caps) {
  // The first difference is returned in words. Cells are checked from the top left, first for the
  // border and then for the model's own cell, and the cursor comes last.
  const int top = screen_top(size);
  const int left = screen_left(size);
  const bool mono = caps.depth == ColourDepth::monochrome;
  const int border_bg = mono ? -1 : border_colour(screen.border(), caps.depth);
  for (int y = 0; y < size.rows; ++y) {
    for (int x = 0; x < size.cols; ++x) {
      const Shown s = vt.at(y, x);
      // Turns a 0-based terminal position into the model's 1-based one: with a top offset of 3,
      // terminal row 3 is screen row 1. Results outside the screen belong to the border.
      const int row = y - top + 1;
      const int col = x - left + 1;
      const std::string where = "(" + std::to_string(y) + "," + std::to_string(x) + ")";
      if (row < 1 || row > screen_rows || col < 1 || col > screen_cols) {
        // In reverse video the colours change places, so what is seen behind a blank is the
        // foreground.
        const int shown_bg = s.reverse ? s.fg : s.bg;
        if (s.ch != U' ' || shown_bg != border_bg || s.underline) return "border cell " + where;
        continue;
      }
      const Cell cell = screen.cell(row, col);
      const CellLook look = look_of(cell.attr, caps.depth);
      // Text that its attribute hides must look like a blank, whatever its byte is.
      const char32_t glyph = look.hidden ? U' ' : cp866_glyphs[cell.ch];
      const int fg = mono ? -1 : look.fg;
      const int bg = mono ? -1 : look.bg;
      const std::string what = "cell " + std::to_string(row) + "," + std::to_string(col) + " (byte " +
                               std::to_string(cell.ch) + ", attribute " + std::to_string(cell.attr) + ")";
      if (s.ch != glyph) return what + ": glyph U+" + std::to_string(static_cast<unsigned>(s.ch));
      if (s.reverse != look.reverse || s.underline != look.underline) return what + ": reverse or underline";
      // Foreground, bold and blink cannot be seen on a blank and are not compared. This leaves
      // draw_frame free to erase blanks or write them with the pen it already has.
      if (glyph == U' ') {
        // A blank shows only its background.
        if ((s.reverse ? s.fg : s.bg) != (look.reverse ? fg : bg)) return what + ": blank's background";
        continue;
      }
      if (s.fg != fg || s.bg != bg) {
        return what + ": colours " + std::to_string(s.fg) + "/" + std::to_string(s.bg) + " for " + std::to_string(fg) +
               "/" + std::to_string(bg);
      }
      if (s.bold != look.bold || s.blink != look.blink) return what + ": bold or blink";
    }
  }
  const VTermPos cursor = vt.cursor();
  // The model counts from 1 within its 80x25 cells, the emulator from 0 over the whole terminal.
  if (cursor.row != top + screen.cursor_row() - 1 || cursor.col != left + screen.cursor_col() - 1) {
    return "cursor at " + std::to_string(cursor.row) + "," + std::to_string(cursor.col);
  }
  if (vt.cursor_visible() != screen.cursor_visible()) return "cursor visibility";
  return {};
}

// One random edit of the kinds a course frame makes.
void random_edit(TextScreen& screen, std::mt19937& random) {
  // Both bounds are included. All choices come from the caller's seeded generator, so a seed
  // repeats the same edits.
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  auto text = [&](int length) {
    std::string out;
    for (int i = 0; i < length; ++i) {
      // Mostly letters, sometimes any byte: Cyrillic, box drawing, control pictures, line ends.
      out += static_cast<char>(pick(0, 3) == 0 ? pick(0, 255) : pick('a', 'z'));
    }
    return out;
  };
  // Twelve edits with equal chances, the last of them in the default branch. A clear is drawn only
  // one time in four of its turns, as it would otherwise wipe out the other edits too often.
  switch (pick(0, 11)) {
    case 0:
      screen.print(text(pick(1, 100)));
      break;
    case 1:
      screen.print_line(text(pick(0, 30)));
      break;
    case 2:  // a line end typed on row 24: rows 1-24 scroll
      screen.locate(scroll_rows, pick(1, screen_cols));
      screen.new_line();
      break;
    case 3:
      screen.set_colours(pick(0, 31), pick(0, 7));
      break;
    case 4:
      screen.locate(pick(1, screen_rows), pick(1, screen_cols));
      break;
    case 5:
      if (pick(0, 3) == 0) screen.clear();
      break;
    case 6:
      screen.write_cells(pick(1, screen_rows), pick(1, screen_cols), static_cast<std::uint8_t>(pick(0, 255)),
                         static_cast<std::uint8_t>(pick(0, 255)), pick(1, 80));
      break;
    case 7:
      screen.set_border(pick(0, 15));
      break;
    case 8:
      screen.show_cursor(pick(0, 3) != 0);
      break;
    case 9:  // a typed letter and its Backspace, as an answer field echoes them
      screen.print(text(1));
      break;
    case 10:
      screen.write_cells(screen.cursor_row(), screen.cursor_col(), ' ', screen.current_attribute());
      break;
    default:
      screen.locate(screen_rows, pick(1, screen_cols));
      // Up to 90 characters on a row of 80, so text also runs over the end of the last row.
      screen.print(text(pick(1, 90)));
      break;
  }
}

struct Kind {
  const char* name;
  TerminalCaps caps;
  TerminalSize size;
};

// Found by GoogleTest through the type's namespace; without it a failure would print the parameter
// as raw bytes.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

class RandomEdits : public ::testing::TestWithParam<Kind> {};

TEST_P(RandomEdits, TheEmulatedTerminalShowsTheModelAfterEveryFrame) {
  const Kind& kind = GetParam();
  for (unsigned seed = 1; seed <= 4; ++seed) {
    std::mt19937 random(seed);
    Emulator vt(kind.size.rows, kind.size.cols);
    TextScreen screen;
    screen.select_text_mode();
    // What the last frame left on the terminal. The next frame sends only the changes against it,
    // so one wrong frame would spoil those that follow.
    ShownFrame shown;
    bool known = false;
    for (int step = 0; step < 150; ++step) {
      // Several edits go into one frame, so it must also be right when they overlap or when a
      // scroll is followed by writing.
      const int edits = std::uniform_int_distribution<int>(1, 4)(random);
      for (int i = 0; i < edits; ++i) random_edit(screen, random);
      // Now and then the terminal's content is unknown (after another program, say).
      const bool repaint = !known || std::uniform_int_distribution<int>(0, 60)(random) == 0;
      Frame frame = draw_frame(repaint ? nullptr : &shown, screen, kind.size, kind.caps);
      vt.feed(frame.bytes);
      shown = frame.shown;
      known = true;
      const std::string diff = difference(vt, screen, kind.size, kind.caps);
      // Stops at the first difference and names the seed and the step, which are enough to find it
      // again.
      ASSERT_EQ(diff, "") << kind.name << ", seed " << seed << ", step " << step;
    }
  }
}

// The bordered sizes leave an odd number of spare rows or columns, for instance 97 - 80 = 17, so
// the borders on opposite sides cannot be equally wide.
INSTANTIATE_TEST_SUITE_P(Terminals, RandomEdits,
                         ::testing::Values(Kind{"xterm16", xterm_caps(ColourDepth::sixteen), {25, 80}},
                                           Kind{"xterm8", xterm_caps(ColourDepth::eight), {25, 80}},
                                           Kind{"xterm_mono", xterm_caps(ColourDepth::monochrome), {25, 80}},
                                           Kind{"xterm16_border", xterm_caps(ColourDepth::sixteen), {31, 97}},
                                           Kind{"plain16", plain_caps(ColourDepth::sixteen), {25, 80}},
                                           Kind{"plain8_border", plain_caps(ColourDepth::eight), {28, 84}},
                                           Kind{"plain_mono_border", plain_caps(ColourDepth::monochrome), {27, 83}}),
                         [](const ::testing::TestParamInfo<Kind>& kind) { return std::string(kind.param.name); });

// The first frame, drawn again, and a screen that did not change.
class Frames : public ::testing::Test {
 protected:
  TerminalCaps caps = xterm_caps(ColourDepth::sixteen);
  TextScreen screen;
  void SetUp() override { screen.select_text_mode(); }
};

TEST_F(Frames, AnUnchangedScreenSendsNothing) {
  screen.print("Привет");
  const Frame first = draw_frame(nullptr, screen, {25, 80}, caps);
  // The first frame's own record is the starting point, as if its bytes had been shown.
  EXPECT_EQ(draw_frame(&first.shown, screen, {25, 80}, caps).bytes, "");
}

TEST_F(Frames, ATypedLetterInTheCurrentPenCostsOnlyItsGlyph) {
  screen.set_colours(14, 1);
  screen.locate(12, 30);
  const Frame field = draw_frame(nullptr, screen, {25, 80}, caps);
  screen.print(to_cp866("ж"));
  const Frame first = draw_frame(&field.shown, screen, {25, 80}, caps);
  // PC colour 14 is yellow, number 11 on the terminal, which gives 9 and 11 - 8 = 3. Blue is PC
  // colour 1 and terminal colour 4, which gives 44.
  EXPECT_EQ(first.bytes, "\033[93;44mж") << "the field's pen in one sequence, then the letter where the cursor is";
  screen.print("a");
  // Pen and cursor are already right after the first letter, so no sequence is needed at all.
  EXPECT_EQ(draw_frame(&first.shown, screen, {25, 80}, caps).bytes, "a");
}

TEST_F(Frames, TheCursorIsHiddenWhileALongFrameDrawsInSeveralPlaces) {
  const Frame first = draw_frame(nullptr, screen, {25, 80}, caps);
  TextScreen small = screen;
  small.write_cells(3, 10, 'x', 7);
  small.write_cells(9, 50, 'y', 7);
  const std::string few = draw_frame(&first.shown, small, {25, 80}, caps).bytes;
  EXPECT_EQ(few.find(caps.civis), std::string::npos) << "two cells: no hiding";
  TextScreen large = screen;
  // Rows 2, 8, 14 and 20 get 60 cells each, so the cursor would be seen jumping between four
  // places.
  for (int row = 2; row <= 20; row += 6) large.write_cells(row, 5, 'z', 30, 60);
  const std::string many = draw_frame(&first.shown, large, {25, 80}, caps).bytes;
  EXPECT_TRUE(many.starts_with(caps.civis) && many.ends_with(caps.cnorm)) << many;
}

TEST_F(Frames, ALineEndOnRow24ScrollsRowsOneTo24AndKeepsRow25) {
  for (int row = 1; row <= screen_rows; ++row) {
    screen.locate(row, 1);
    // Rows 1 to 25 get the letters B to Z, so a row in the wrong place is noticed. With 79 letters
    // the last column stays free and no row wraps while the screen is filled.
    screen.print(std::string(79, static_cast<char>('A' + row)));
  }
  Emulator vt(25, 80);
  Frame frame = draw_frame(nullptr, screen, {25, 80}, caps);
  vt.feed(frame.bytes);
  screen.locate(scroll_rows, 5);
  screen.new_line();
  frame = draw_frame(&frame.shown, screen, {25, 80}, caps);
  vt.feed(frame.bytes);
  EXPECT_EQ(difference(vt, screen, {25, 80}, caps), "");
  // Writing the moved rows again would take about 23 * 79 letters, far more than this limit.
  EXPECT_LT(frame.bytes.size(), 200u) << "scrolled on the terminal, not written again";
  // The emulator counts from 0, so its row 24 is the screen's row 25, with the letter Z.
  EXPECT_EQ(vt.at(24, 0).ch, U'A' + 25) << "row 25 stays";
}

TEST_F(Frames, ASmallTerminalShowsTheRequestLineOnceAndTheScreenWhenLargeEnough) {
  screen.print("Экран");
  Emulator vt(10, 50);
  Frame frame = draw_frame(nullptr, screen, {10, 50}, caps);
  vt.feed(frame.bytes);
  std::string middle;
  // Row 5 is in the middle of the ten rows. The whole row is collected, so the column where the
  // text starts does not matter.
  for (int x = 0; x < 50; ++x) append_utf8(middle, vt.at(5, x).ch);
  EXPECT_NE(middle.find("Увеличьте окно терминала до 80x25 (сейчас 50x10)"), std::string::npos) << middle;
  EXPECT_FALSE(vt.cursor_visible());
  screen.print("!");
  EXPECT_EQ(draw_frame(&frame.shown, screen, {10, 50}, caps).bytes, "") << "the request stays until the size changes";

  caps.cyrillic = false;
  frame = draw_frame(nullptr, screen, {10, 70}, caps);
  EXPECT_NE(frame.bytes.find("Please enlarge the terminal to 80x25 (now 70x10)"), std::string::npos);

  vt.resize(25, 80);
  // The record passed in is for another size, so nothing of it can be used and the whole screen
  // has to be sent.
  frame = draw_frame(&frame.shown, screen, {25, 80}, caps);
  vt.feed(frame.bytes);
  EXPECT_EQ(difference(vt, screen, {25, 80}, caps), "");
}

TEST(ExpandCapability, FillsInParametersAsTerminfoDoes) {
  struct Case {
    const char* capability;
    int p1, p2;
    const char* expanded;
  };
  const TerminalCaps xterm = xterm_caps(ColourDepth::sixteen);
  // The cases point into the strings of xterm, which therefore has to live as long as they do. The
  // second parameter is 0 where the capability does not use it.
  const Case cases[] = {
      {xterm.cup.c_str(), 4, 9, "\033[5;10H"},
      {xterm.cup.c_str(), 0, 0, "\033[1;1H"},
      {xterm.hpa.c_str(), 79, 0, "\033[80G"},
      {xterm.cuf.c_str(), 12, 0, "\033[12C"},
      {"%p1%d%%", 5, 0, "5%"},
      {xterm.setaf.c_str(), 3, 0, "\033[33m"},  // conditionals: terminfo's own expansion
      {xterm.setaf.c_str(), 12, 0, "\033[94m"},
      {xterm.setab.c_str(), 9, 0, "\033[101m"},
      {"", 1, 2, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(expand_capability(c.capability, c.p1, c.p2), c.expanded) << c.capability;
}

TEST(TerminalSize, AbsurdSizesAreClampedAndTheFrameStaysSmall) {
  struct Case {
    TerminalSize reported, drawn;
  };
  // Rows and columns are limited separately: 65535x80 loses rows and keeps its 80 columns. Zero
  // and negative sizes become 1.
  const Case cases[] = {{{32768, 32768}, largest_terminal},
                        {{10000, 10000}, largest_terminal},
                        {{65535, 80}, {largest_terminal.rows, 80}},
                        {{0, -5}, {1, 1}},
                        {{25, 80}, {25, 80}}};
  for (const Case& c : cases) {
    EXPECT_EQ(clamp_terminal_size(c.reported), c.drawn) << c.reported.rows << "x" << c.reported.cols;
  }
  TextScreen screen;
  screen.select_text_mode();
  // The size is passed unclamped on purpose: draw_frame has to limit it by itself and record the
  // size it really used.
  const Frame frame = draw_frame(nullptr, screen, {32768, 32768}, xterm_caps(ColourDepth::sixteen));
  EXPECT_EQ(frame.shown.size, largest_terminal);
  EXPECT_LT(frame.bytes.size(), 100'000u) << "the border is erased in its colour, not written cell by cell";
}

}  // namespace
}  // namespace zeft::platform
