/*
 * Exercises a text screen through its public calls: printing, scrolling, colours, direct cell
 * writes, comparison and out-of-range access. The parameterised cases print from a given position,
 * then compare the cursor, the cell of the first character and two markers, one that a scroll
 * removes and one that must stay. Rows and columns count from 1, and each test builds its own
 * screen, so no state passes between them.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/screen_dump.h"

namespace zeft::platform {
namespace {

// Trailing blanks are cut, so a blank row compares equal to "".
std::string row_of(const TextScreen& s, int row) {
  std::string out;
  for (int col = 1; col <= screen_cols; ++col) out += static_cast<char>(s.char_at(row, col));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

struct PrintCase {
  const char* name;
  int row, col;  // where printing starts
  std::string text;
  bool line_end;
  int want_row, want_col;  // the cursor afterwards
  // Looked up after any scroll: an "x" printed on row 24 that scrolls is expected on row 23.
  int text_row, text_col;  // where the first character landed
  bool scrolled;           // row 1's marker moved off the screen
};

class PrintRules : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintRules, CursorTextAndScroll) {
  const auto& c = GetParam();
  TextScreen s;
  s.write_cells(1, 1, 'M', 7);   // a marker that a scroll moves off the screen
  s.write_cells(25, 1, 'S', 7);  // the status line never moves
  s.locate(c.row, c.col);
  if (c.line_end) s.print_line(c.text);
  else s.print(c.text);
  EXPECT_EQ(s.cursor_row(), c.want_row) << c.name;
  EXPECT_EQ(s.cursor_col(), c.want_col) << c.name;
  // A lone "\r" leaves no character to find, so its 0, 0 position is never looked up.
  if (!c.text.empty() && c.text[0] != '\r') {
    EXPECT_EQ(s.char_at(c.text_row, c.text_col), static_cast<std::uint8_t>(c.text[0])) << c.name;
  }
  EXPECT_EQ(s.char_at(1, 1) != 'M', c.scrolled) << c.name;
  EXPECT_EQ(s.char_at(25, 1), 'S') << c.name;
}

// Text too long for the rest of its row moves whole to the next: from column 75 only 6 cells
// remain for 8 characters, so they start at row 6 and the cursor ends at column 9. The 100
// characters fill row 4, and the other 20 leave the cursor at column 21 of row 5.
INSTANTIATE_TEST_SUITE_P(
    Screen, PrintRules,
    ::testing::Values(PrintCase{"fits", 5, 1, "abc", false, 5, 4, 5, 1, false},
                      PrintCase{"does not fit the rest of the row", 5, 75, "abcdefgh", false, 6, 9, 6, 1, false},
                      PrintCase{"exactly fits up to column 80", 5, 78, "abc", false, 6, 1, 5, 78, false},
                      PrintCase{"line end on row 23", 23, 1, "x", true, 24, 1, 23, 1, false},
                      PrintCase{"line end on row 24 scrolls", 24, 1, "x", true, 24, 1, 23, 1, true},
                      PrintCase{"column 80 on row 24 scrolls", 24, 80, "x", false, 24, 1, 23, 80, true},
                      PrintCase{"line end on row 25 does not scroll", 25, 3, "x", true, 25, 1, 25, 3, false},
                      PrintCase{"row 25 drops what passes column 80", 25, 78, "abcdef", false, 25, 80, 25, 78, false},
                      PrintCase{"enter character is a line end", 10, 5, "\r", false, 11, 1, 0, 0, false},
                      PrintCase{"longer than a row runs on", 3, 10, std::string(100, 'z'), false, 5, 21, 4, 1, false}),
    [](const auto& param_info) {
      // GoogleTest names take only letters, digits and underscores, and must stay distinct after
      // the replacement.
      std::string n = param_info.param.name;
      for (auto& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(TextScreen, RowTwentyFiveKeepsWhatPassesColumnEighty) {
  TextScreen s;
  s.locate(25, 79);
  s.print("ab");
  s.print("cd");
  EXPECT_EQ(s.char_at(25, 79), 'a');
  EXPECT_EQ(s.char_at(25, 80), 'b');
  EXPECT_EQ(s.cursor_col(), 80);
  EXPECT_EQ(row_of(s, 24), "");
}

TEST(TextScreen, ScrollBlanksRowTwentyFourInTheCurrentColours) {
  TextScreen s;
  s.locate(24, 1);
  s.print("bottom");
  // Set after printing, so row 24 can get this attribute only from the scroll.
  s.set_colours(14, 1);
  s.new_line();
  EXPECT_EQ(row_of(s, 23), "bottom");
  EXPECT_EQ(row_of(s, 24), "");
  EXPECT_EQ(s.attribute_at(24, 40), attribute_of(14, 1));
}

TEST(TextScreen, CellWritesDoNotMoveTheCursor) {
  TextScreen s;
  s.locate(3, 7);
  s.write_cells(10, 78, 219, 0x1F, 5);  // the cells past column 80 are dropped
  EXPECT_EQ(s.cursor_row(), 3);
  EXPECT_EQ(s.cursor_col(), 7);
  EXPECT_EQ(s.cell(10, 78), (Cell{219, 0x1F}));
  EXPECT_EQ(s.cell(10, 80), (Cell{219, 0x1F}));
  EXPECT_EQ(s.cell(11, 1), (Cell{' ', 7}));
}

TEST(TextScreen, ColoursMakeTheAttribute) {
  TextScreen s;
  s.set_colours(28, 1);  // light red, blinking, on blue
  // 28 is 16 + 12: the 16 becomes the blink bit 0x80, background 1 becomes 0x10, giving 0x9C.
  EXPECT_EQ(s.current_attribute(), 0x80 | 0x10 | 12);
  s.print("x");
  EXPECT_EQ(s.attribute_at(1, 1), 0x9C);
  s.set_colours(7, 3);
  s.clear();
  EXPECT_EQ(s.cell(12, 40), (Cell{' ', 0x37}));
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 1);
}

TEST(TextScreen, ValueSemanticsAndChangeCounter) {
  TextScreen a;
  TextScreen b = a;
  EXPECT_EQ(a, b);
  const auto before = b.change_count();
  b.locate(2, 2);
  EXPECT_GT(b.change_count(), before);
  EXPECT_NE(a, b);
  // Equal again after two moves, so comparison looks at the state and not at the change counter.
  b.locate(1, 1);
  EXPECT_EQ(a, b);
  b.show_cursor(false);
  EXPECT_NE(a, b);
}

TEST(TextScreen, OutsideReadsAreBlankAndOutsideWritesDropped) {
  TextScreen s;
  s.write_cells(0, 1, 'x', 7);
  s.write_cells(26, 1, 'x', 7);
  EXPECT_EQ(s.cell(0, 0), (Cell{' ', 7}));
  EXPECT_EQ(s.cell(30, 90), (Cell{' ', 7}));
  // Comparing whole screens also catches an outside write that landed in some other cell.
  EXPECT_EQ(screen_text(s), screen_text(TextScreen{}));
}

}  // namespace
}  // namespace zeft::platform
