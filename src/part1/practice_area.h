// The rows where the practice prompt's DOS works: from a first row down to row 24. Teletype
// output goes in there as it would on DOS's whole screen ("\r", "\n", "\b", "\a", characters;
// a full row goes on at the next), and scrolls inside the area only, so the lesson text above
// and the status line below stay.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/speaker.h"
#include "platform/text_screen.h"

namespace zeft::part1 {

class PracticeArea {
 public:
  static constexpr int last_row = platform::scroll_rows;

  // `first_row` is brought into 1-24; `attribute` is what the area's cells are written with.
  PracticeArea(platform::TextScreen& screen, platform::Speaker& speaker, int first_row, std::uint8_t attribute);

  int first_row() const { return first_row_; }
  int rows() const { return last_row - first_row_ + 1; }
  int row() const { return row_; }
  int col() const { return col_; }

  void clear();  // blank cells, the cursor at the area's top left
  void write(std::string_view teletype);
  // Puts the screen's cursor where the next character goes.
  void place_cursor();

 private:
  void next_row();
  void scroll();

  platform::TextScreen& screen_;
  platform::Speaker& speaker_;
  int first_row_;
  std::uint8_t attribute_;
  int row_;
  int col_ = 1;
};

}  // namespace zeft::part1
