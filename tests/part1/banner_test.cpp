/*
 * Tests the banner's block pattern against its table of letter columns, then the drawing of it,
 * and last the decoding of the hidden message. The pattern tests work on the data alone. The
 * drawing test needs a prepared screen to show which cells were left untouched.
 */
#include "part1/banner.h"

#include <gtest/gtest.h>

#include "part1/hidden_message.h"
#include "platform/code_page.h"

namespace zeft::part1 {
namespace {

// Gives the index of the letter whose columns, both ends included, hold col, or -1 for a gap
// between letters.
int letter_at(int col) {
  for (std::size_t i = 0; i < banner_letters.size(); ++i) {
    if (col >= banner_letters[i].first_col && col <= banner_letters[i].last_col) return static_cast<int>(i);
  }
  return -1;
}

TEST(Banner, BlocksLieOnlyInTheLetterColumns) {
  for (int r = 0; r < banner_rows; ++r) {
    for (int c = 0; c < banner_cols; ++c) {
      const char cell = banner_pattern[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      ASSERT_TRUE(cell == '#' || cell == ' ') << "row " << r << " col " << c;
      if (cell == '#') {
        EXPECT_GE(letter_at(c), 0) << "a block between letters at row " << r << " col " << c;
      }
    }
  }
}

TEST(Banner, EveryLetterFillsItsCellFromFirstToLastColumnAndTopToBottom) {
  for (const auto& letter : banner_letters) {
    // The flags gather over all rows: one block anywhere in an edge column is enough for first or
    // last, and one anywhere in the letter's width on the outer rows for top or bottom. A column
    // range wider than its drawing therefore fails.
    bool first = false, last = false, top = false, bottom = false;
    for (int r = 0; r < banner_rows; ++r) {
      const auto row = banner_pattern[static_cast<std::size_t>(r)];
      first |= row[static_cast<std::size_t>(letter.first_col)] == '#';
      last |= row[static_cast<std::size_t>(letter.last_col)] == '#';
      for (int c = letter.first_col; c <= letter.last_col; ++c) {
        if (row[static_cast<std::size_t>(c)] != '#') continue;
        top |= r == 0;
        bottom |= r == banner_rows - 1;
      }
    }
    EXPECT_TRUE(first && last && top && bottom) << "letter at columns " << letter.first_col << "-" << letter.last_col;
  }
}

TEST(Banner, DrawsBlocksWithTheAttributeAndLeavesBlankCellsAlone) {
  platform::TextScreen screen;
  screen.write_cells(6, 4, 'x', 0x4E, 80);  // what lies under the banner
  draw_banner(screen, 6, 4, 16);
  // Pattern row 0: columns 0-5 blank, 6-10 blocks (the top of З).
  EXPECT_EQ(screen.cell(6, 4 + 5), (platform::Cell{'x', 0x4E}));
  // Pattern column c lands on screen column 4 + c, so column 6 is drawn at 10 and column 66 at 70,
  // while blank column 67 leaves the "x" at 71.
  EXPECT_EQ(screen.cell(6, 4 + 6), (platform::Cell{full_block, 16}));
  EXPECT_EQ(screen.cell(6, 4 + 66), (platform::Cell{full_block, 16}));
  EXPECT_EQ(screen.cell(6, 4 + 67), (platform::Cell{'x', 0x4E}));
}

TEST(HiddenMessage, DecodesToAFriendlyLineThatFitsTheStatusLine) {
  const std::string text = hidden_message();
  EXPECT_EQ(text, platform::to_cp866("Удачи в освоении ПК и ДОС!"));
  EXPECT_LT(text.size(), hidden_message_table.size());
  // Scrambled: the table does not hold the text as it stands.
  const std::string table(hidden_message_table.begin(), hidden_message_table.end());
  // Code page 866 uses one byte per character, so this looks for the first four letters.
  EXPECT_EQ(table.find(text.substr(0, 4)), std::string::npos);
}

}  // namespace
}  // namespace zeft::part1
