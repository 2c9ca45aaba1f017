// The course's name in large block letters for the title screen: a 6 x 67 pattern of full blocks
// and blanks. Columns 0-4 are blank; the seven letters З Е Ф Т Р О Н follow, 6 or 7 columns wide,
// three blank columns apart.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/text_screen.h"

namespace zeft::part1 {

inline constexpr int banner_rows = 6;
inline constexpr int banner_cols = 67;

// '#' is a full block (code 219), ' ' a cell the banner leaves alone.
inline constexpr std::array<std::string_view, banner_rows> banner_pattern = {
    "      #####    ######     ##     ######   #####     #####    ##  ##",
    "     ##   ##   ##       ######     ##     ##  ##   ##   ##   ##  ##",
    "         ##    #####    # ## #     ##     ##  ##   ##   ##   ######",
    "          ##   ##       # ## #     ##     #####    ##   ##   ##  ##",
    "     ##   ##   ##       ######     ##     ##       ##   ##   ##  ##",
    "      #####    ######     ##       ##     ##        #####    ##  ##",
};

constexpr bool banner_rows_are_full_width() {
  for (auto row : banner_pattern) {
    if (row.size() != banner_cols) return false;
  }
  return true;
}
static_assert(banner_rows_are_full_width(), "every banner row is 67 columns");

// The pattern columns of each letter, first and last, in the order of the name.
struct BannerLetter {
  int first_col;
  int last_col;
};
inline constexpr std::array<BannerLetter, 7> banner_letters = {{
    {5, 11},
    {15, 20},
    {24, 29},
    {33, 38},
    {42, 47},
    {51, 57},
    {61, 66},
}};
static_assert(banner_letters.back().last_col == banner_cols - 1);

inline constexpr std::uint8_t full_block = 219;

// Writes every block of the pattern with `attr`, the pattern's top-left corner at (row, col);
// blank cells of the pattern leave the screen as it is.
void draw_banner(platform::TextScreen& screen, int row, int col, std::uint8_t attr);

}  // namespace zeft::part1
