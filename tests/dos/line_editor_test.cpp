#include "dos/line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "key_notation.h"

namespace zeft::dos {
namespace {

using testing::keys;
using testing::readable;

struct EditCase {
  const char* keys;
  const char* line;  // the line when the keys are done
  const char* template_after;
  const char* echo;  // what the keys drew, made readable
};

std::ostream& operator<<(std::ostream& os, const EditCase& c) { return os << c.keys; }

class TemplateKeys : public ::testing::TestWithParam<EditCase> {};

// The editor starts at column 3 (after "A>"), with "DIR LETTER.TXT" as the template.
TEST_P(TemplateKeys, GiveTheLineAndTheTemplate) {
  const EditCase& c = GetParam();
  LineEditor editor;
  editor.set_template("DIR LETTER.TXT");
  editor.begin(3);
  std::string echo;
  for (const auto& key : keys(c.keys)) echo += editor.press(key).echo;
  EXPECT_EQ(editor.line(), c.line);
  EXPECT_EQ(editor.template_text(), c.template_after);
  EXPECT_EQ(readable(echo), c.echo);
}

INSTANTIATE_TEST_SUITE_P(
    Dos, TemplateKeys,
    ::testing::Values(
        // F1 and Right copy one character; F3 the rest.
        EditCase{"{F1}{F1}{Right}", "DIR", "DIR LETTER.TXT", "DIR"},
        EditCase{"{F3}", "DIR LETTER.TXT", "DIR LETTER.TXT", "DIR LETTER.TXT"},
        // F2 x copies up to the first x after the current character; an x not there copies nothing.
        EditCase{"{F2}L", "DIR ", "DIR LETTER.TXT", "DIR "}, EditCase{"{F2}T", "DIR LE", "DIR LETTER.TXT", "DIR LE"},
        EditCase{"{F2}D", "", "DIR LETTER.TXT", ""}, EditCase{"{F2}Z{F1}", "D", "DIR LETTER.TXT", "D"},
        // F4 x skips up to the first x.
        EditCase{"{F4}L{F3}", "LETTER.TXT", "DIR LETTER.TXT", "LETTER.TXT"},
        EditCase{"{F4}Z{F3}", "DIR LETTER.TXT", "DIR LETTER.TXT", "DIR LETTER.TXT"},
        // Typing overwrites the template; Ins inserts without using it up; Del skips one.
        EditCase{"COPY{F3}", "COPYLETTER.TXT", "DIR LETTER.TXT", "COPYLETTER.TXT"},
        EditCase{"TYPE{Ins} {F3}", "TYPE LETTER.TXT", "DIR LETTER.TXT", "TYPE LETTER.TXT"},
        EditCase{"{Del}{Del}{Del}{Del}{F3}", "LETTER.TXT", "DIR LETTER.TXT", "LETTER.TXT"},
        EditCase{"{Ins}{Ins}X{F3}", "XIR LETTER.TXT", "DIR LETTER.TXT", "XIR LETTER.TXT"},
        // Backspace and Left erase and step back in the template.
        EditCase{"abc{BS}{F3}", "abR LETTER.TXT", "DIR LETTER.TXT", "abc<BS>R LETTER.TXT"},
        EditCase{"{F1}{Left}{Left}", "", "DIR LETTER.TXT", "D<BS>"},
        // Esc abandons the line: "\", a new row under the first column, the template kept.
        EditCase{"DEL{Esc}", "", "DIR LETTER.TXT", "DEL\\\n  "},
        EditCase{"DEL{Esc}{F3}", "DIR LETTER.TXT", "DIR LETTER.TXT", "DEL\\\n  DIR LETTER.TXT"},
        // F5 makes the line so far the template and goes on at a new row.
        EditCase{"DEL{F5}", "", "DEL", "DEL@\n  "}, EditCase{"TYPE{F5}{F3}", "TYPE", "TYPE", "TYPE@\n  TYPE"},
        // F6 and Ctrl+Z type ^Z; other control characters show with a caret and erase whole.
        EditCase{"{F6}", "\x1a", "DIR LETTER.TXT", "^Z"}, EditCase{"{CtrlZ}", "\x1a", "DIR LETTER.TXT", "^Z"},
        EditCase{"{CtrlA}{BS}", "", "DIR LETTER.TXT", "^A<BS><BS>"},
        // A tab stands for the blanks to the next multiple of eight columns.
        EditCase{"{Tab}x", "\tx", "DIR LETTER.TXT", "      x"},
        // Keys DOS's line input does not know change nothing.
        EditCase{"{Up}{F7}a", "a", "DIR LETTER.TXT", "a"},
        // Enter makes the line the template.
        EditCase{"{F1}{F1}{F1}{Enter}", "DIR", "DIR", "DIR\n"}, EditCase{"{Enter}", "", "", "\n"}));

TEST(LineEditor, TellsWhenTheLineIsEnteredOrBrokenOff) {
  LineEditor editor;
  editor.set_template("VER");
  editor.begin(3);
  editor.press(platform::ordinary_key('x'));
  const auto broken = editor.press(platform::keys::ctrl_c);
  EXPECT_EQ(broken.state, LineEditor::State::cancelled);
  EXPECT_EQ(broken.echo, "^C\r\n");
  EXPECT_EQ(editor.template_text(), "VER");  // Ctrl+C keeps the template

  editor.begin(3);
  EXPECT_EQ(editor.press(platform::keys::f3).state, LineEditor::State::editing);
  EXPECT_EQ(editor.press(platform::keys::enter).state, LineEditor::State::entered);
  EXPECT_EQ(editor.line(), "VER");
}

TEST(LineEditor, HoldsAtMost127CharactersAndBeepsForMore) {
  LineEditor editor;
  editor.begin(3);
  std::string echo;
  for (int i = 0; i < 1000; ++i) echo += editor.press(platform::ordinary_key('x')).echo;
  EXPECT_EQ(editor.line(), std::string(127, 'x'));
  EXPECT_EQ(std::count(echo.begin(), echo.end(), '\a'), 1000 - 127);
  // The full line still erases and takes the key that ends it.
  editor.press(platform::keys::backspace);
  EXPECT_EQ(editor.line().size(), 126u);
  EXPECT_EQ(editor.press(platform::keys::enter).state, LineEditor::State::entered);
  EXPECT_EQ(editor.template_text().size(), 126u);

  // A template copy stops at the end of the buffer too.
  editor.set_template(std::string(127, 't'));
  editor.begin(3);
  editor.press(platform::ordinary_key('a'));
  editor.press(platform::keys::ins);
  editor.press(platform::ordinary_key('b'));
  const std::string copied = editor.press(platform::keys::f3).echo;
  EXPECT_EQ(editor.line(), "ab" + std::string(125, 't'));
  EXPECT_EQ(copied.back(), '\a');
}

}  // namespace
}  // namespace zeft::dos
