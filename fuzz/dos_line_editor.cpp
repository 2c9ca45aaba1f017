// DOS's line editor under any keys: the line and the template stay within 127 characters, Enter
// makes the line the template, and what it echoes never erases past the line's first column.
#include <string>

#include "byte_reader.h"
#include "dos/line_editor.h"
#include "harnesses.h"

namespace zeft::fuzz {
namespace {

constexpr std::uint8_t extended_keys[] = {platform::scan::f1,   platform::scan::f2,    platform::scan::f3,
                                          platform::scan::f4,   platform::scan::f5,    platform::scan::f6,
                                          platform::scan::left, platform::scan::right, platform::scan::ins,
                                          platform::scan::del,  platform::scan::up,    platform::scan::f7};

}  // namespace

// Input: the start column (1 + first byte % 80), then keys: a byte below 0xF0 is an ordinary key
// of that code, 0xF0 + n the n-th extended key of the table above.
void fuzz_dos_line_editor(Input data) {
  ByteReader in(data);
  const int start_col = 1 + in.u8() % 80;
  dos::LineEditor editor;
  editor.begin(start_col);
  int col = start_col;
  while (!in.at_end()) {
    const std::uint8_t byte = in.u8();
    platform::KeyCode key;
    if (byte >= 0xF0) {
      key = platform::extended_key(extended_keys[(byte - 0xF0) % std::size(extended_keys)]);
    } else {
      key = platform::ordinary_key(static_cast<char>(byte));
    }
    const auto step = editor.press(key);
    for (char ch : step.echo) {
      if (ch == '\r') {
        col = 1;
      } else if (ch == '\b') {
        --col;
      } else if (ch != '\n' && ch != '\a') {
        ++col;
      }
      if (col < 1) broken("the echo went left of the screen");
    }
    if (editor.line().size() > dos::LineEditor::buffer_chars) broken("a line longer than 127 characters");
    if (editor.template_text().size() > dos::LineEditor::buffer_chars) broken("a template longer than 127");
    if (step.state == dos::LineEditor::State::editing) {
      if (col < start_col) broken("the echo erased before the line's first column");
      continue;
    }
    if (step.state == dos::LineEditor::State::entered && editor.template_text() != editor.line()) {
      broken("Enter did not make the line the template");
    }
    if (step.state == dos::LineEditor::State::cancelled && !editor.line().empty()) broken("Ctrl+C kept the line");
    if (col != 1) broken("the line ended without a new row");
    editor.begin(start_col);
    col = start_col;
  }
}

}  // namespace zeft::fuzz
