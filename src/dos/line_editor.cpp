/*
 * Edits one input line key by key and builds the text to echo, with an earlier line kept as a
 * template to copy from. begin() resets the state for a new line, after which each press() returns
 * a Step holding the echo and whether the line was entered or cancelled. Typed and copied
 * characters both go through type(), which keeps line_, widths_ and col_ in step and moves
 * template_pos_ along. Enter makes the line the next template, while Ctrl+C leaves the template
 * alone.
 */
#include "dos/line_editor.h"

#include <algorithm>

namespace zeft::dos {
namespace {

constexpr char ctrl_z = 26;
constexpr int tab_stop = 8;

}  // namespace

// Leaves template_ in place, so the former line can still be recalled.
void LineEditor::begin(int start_col) {
  start_col_ = std::clamp(start_col, 1, 80);
  col_ = start_col_;
  line_.clear();
  widths_.clear();
  template_pos_ = 0;
  inserting_ = false;
  pending_ = Pending::none;
}

void LineEditor::set_template(std::string text) {
  if (text.size() > buffer_chars) text.resize(buffer_chars);
  template_ = std::move(text);
  template_pos_ = std::min(template_pos_, template_.size());
}

void LineEditor::type(char ch, std::string& echo) {
  if (line_.size() >= buffer_chars) {
    echo += '\a';  // the buffer is full: DOS beeps and keeps the line as it is
    return;
  }
  int width = 1;
  const auto byte = static_cast<unsigned char>(ch);
  if (ch == '\t') {
    // Columns count from 1: at column 6 the width is 8 - 5 % 8 = 3, which puts the next character
    // in column 9.
    width = tab_stop - (col_ - 1) % tab_stop;
    echo.append(static_cast<std::size_t>(width), ' ');
  } else if (byte < 32) {
    width = 2;  // a control character shows as ^ and its letter
    echo += '^';
    // Code 26 becomes 26 + 64 = 90, so Ctrl+Z shows as ^Z.
    echo += static_cast<char>(byte + 64);
  } else {
    echo += ch;
  }
  line_ += ch;
  widths_.push_back(width);
  col_ += width;
  if (!inserting_ && template_pos_ < template_.size()) ++template_pos_;
}

// Stops with a single beep when the line is full. With inserting_ left on, type() would not
// advance template_pos_ and the loop would repeat one character.
void LineEditor::copy_from_template(std::size_t count, std::string& echo) {
  const bool was_inserting = inserting_;
  inserting_ = false;  // a copied character always uses up its template character
  for (std::size_t i = 0; i < count && template_pos_ < template_.size(); ++i) {
    if (line_.size() >= buffer_chars) {
      echo += '\a';
      break;
    }
    type(template_[template_pos_], echo);
  }
  inserting_ = was_inserting;
}

void LineEditor::erase_last(std::string& echo) {
  if (line_.empty()) return;
  // widths_ holds the cells each character took, so a tab shown as 3 blanks is wiped in three
  // rounds.
  for (int i = 0; i < widths_.back(); ++i) echo += "\b \b";
  col_ -= widths_.back();
  widths_.pop_back();
  line_.pop_back();
  if (template_pos_ > 0) --template_pos_;
}

void LineEditor::new_row(char mark, std::string& echo) {
  echo += mark;
  echo += "\r\n";
  echo.append(static_cast<std::size_t>(start_col_ - 1), ' ');
  col_ = start_col_;
  line_.clear();
  widths_.clear();
  template_pos_ = 0;
  inserting_ = false;
}

std::size_t LineEditor::distance_to(char ch) const {
  if (template_pos_ >= template_.size()) return 0;
  // The search starts after the current character: with template "ABCA" at position 0, 'A' is
  // found at 3 and F2 copies "ABC". A character not found gives 0, so nothing is copied or
  // skipped.
  const auto found = template_.find(ch, template_pos_ + 1);
  return found == std::string::npos ? 0 : found - template_pos_;
}

LineEditor::Step LineEditor::press(const platform::KeyCode& key) {
  namespace scan = platform::scan;
  Step step;
  if (key.empty()) return step;

  // The key after F2 or F4 is their argument, so it is taken before any other meaning; an extended
  // key just ends the wait.
  if (pending_ != Pending::none) {
    const Pending what = pending_;
    pending_ = Pending::none;
    if (platform::is_extended(key) || key.size() != 1) return step;  // no character: nothing done
    const std::size_t count = distance_to(key[0]);
    if (what == Pending::copy_up_to) {
      copy_from_template(count, step.echo);
    } else {
      template_pos_ += count;
    }
    return step;
  }

  if (platform::is_extended(key)) {
    switch (static_cast<std::uint8_t>(key[1])) {
      case scan::f1:
      case scan::right:
        copy_from_template(1, step.echo);
        break;
      case scan::f2:
        pending_ = Pending::copy_up_to;
        break;
      case scan::f3:
        copy_from_template(buffer_chars, step.echo);
        break;
      case scan::f4:
        pending_ = Pending::skip_up_to;
        break;
      case scan::f5: {
        // Saved first because new_row() clears line_. The text becomes the template without being
        // entered.
        const std::string made = line_;
        new_row('@', step.echo);
        template_ = made;
        break;
      }
      case scan::f6:
        type(ctrl_z, step.echo);
        break;
      case scan::ins:
        inserting_ = !inserting_;
        break;
      case scan::del:
        if (template_pos_ < template_.size()) ++template_pos_;
        break;
      case scan::left:
        erase_last(step.echo);
        break;
      default:
        break;  // other extended keys mean nothing to DOS's line input
    }
    return step;
  }

  if (key.size() != 1) return step;
  switch (key[0]) {
    case platform::chr::enter:
      step.echo = "\r\n";
      // line_ stays filled after Enter, unlike after Ctrl+C, until begin() empties it.
      template_ = line_;
      template_pos_ = 0;
      inserting_ = false;
      step.state = State::entered;
      return step;
    case platform::chr::backspace:
      erase_last(step.echo);
      return step;
    case platform::chr::esc:
      new_row('\\', step.echo);
      return step;
    case platform::chr::ctrl_c:
      step.echo = "^C\r\n";
      line_.clear();
      widths_.clear();
      template_pos_ = 0;
      inserting_ = false;
      step.state = State::cancelled;
      return step;
    case '\n':
      return step;  // a line feed is never part of a line
    default:
      type(key[0], step.echo);
      return step;
  }
}

}  // namespace zeft::dos
