// DOS's own line input with its template: keys in, the line and what to echo out. The echo is
// teletype output for the caller to draw: characters, "\b \b" to erase one cell, "\r\n" for a new
// row, "\a" for a beep. The template is the last line entered; the function keys bring it back.
//
//   F1, Right   copy one template character        F2 x   copy up to the first x after here
//   F3          copy the rest of the template      F4 x   skip up to the first x after here
//   F5          "@", the line so far becomes the template, a new row
//   Ins         the following characters do not use up the template (until Ins again)
//   Del         skip one template character        Esc    "\", a new row, the line starts over
//   Backspace, Left   erase the last character     F6, Ctrl+Z   type ^Z (character 26)
//   Ctrl+C, Ctrl+Break  "^C": the line is abandoned Enter  the line is done
#pragma once

#include <string>
#include <vector>

#include "platform/key_code.h"

namespace zeft::dos {

class LineEditor {
 public:
  static constexpr std::size_t buffer_chars = 127;

  enum class State { editing, entered, cancelled };
  struct Step {
    std::string echo;
    State state = State::editing;
  };

  // A new line whose first character stands at screen column `start_col` (1-80); a new row after
  // Esc or F5 is indented to it. The template stays.
  void begin(int start_col);
  Step press(const platform::KeyCode& key);

  const std::string& line() const { return line_; }
  const std::string& template_text() const { return template_; }
  void set_template(std::string text);
  bool inserting() const { return inserting_; }

 private:
  enum class Pending { none, copy_up_to, skip_up_to };

  void type(char ch, std::string& echo);
  void copy_from_template(std::size_t count, std::string& echo);
  void erase_last(std::string& echo);
  void new_row(char mark, std::string& echo);
  std::size_t distance_to(char ch) const;  // template characters before the first ch after here

  std::string line_;
  std::vector<int> widths_;  // cells each character of the line takes on the screen
  std::string template_;
  std::size_t template_pos_ = 0;
  int start_col_ = 1;
  int col_ = 1;
  bool inserting_ = false;
  Pending pending_ = Pending::none;
};

}  // namespace zeft::dos
