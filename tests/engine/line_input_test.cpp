/*
 * Types into an input field on a blank frame and checks the stored line, the cells on the screen,
 * the shared position and what is left in the key script. The field helper has to run first, since
 * it starts the engine and draws the frame; a test puts its own characters on the screen after
 * that. Most cases go through line_input, which begins a new line, while one calls line_input_more
 * to carry on with a line it holds itself. Keys left over show whether the input ended by itself
 * or waited for Enter.
 */
#include "engine/line_input.h"

#include "engine_fixture.h"

namespace zeft::engine {
namespace {

class LineInput : public EngineTest {
 protected:
  // An engine on a blank frame with a field at (row, col) of `room` cells, the shared position at
  // its first cell.
  Engine& field(int row, int col, int room, int upper_fold = 0) {
    course.part1(1);
    Engine& e = start();
    show(1);
    // The engine's row and column move along with the typing, while at_ keeps the place and length
    // of the field.
    e.row = row;
    e.col = col;
    at_ = {row, col, room};
    e.upper_fold = upper_fold;
    return e;
  }
  // Reads a line in the field.
  LineEdit read_line() { return line_input(*engine, at_); }

 private:
  LineField at_;
};

struct EditCase {
  const char* what;
  int room;
  int upper_fold;
  const char* script;
  std::string input_line;  // code page 866
  const char* shown;       // the field's row from column 10, trailing blanks removed
  int col_after;
};

class Editing : public LineInput, public ::testing::WithParamInterface<EditCase> {};

TEST_P(Editing, GivesTheLineAndTheScreen) {
  const auto& c = GetParam();
  Engine& e = field(5, 10, c.room, c.upper_fold);
  type(c.script);
  EXPECT_EQ(read_line().input_line, c.input_line);
  // row_text drops trailing blanks, so a field with nothing in it gives an empty row and not nine
  // blanks.
  EXPECT_EQ(row_text(5), *c.shown ? std::string(9, ' ') + c.shown : "");
  EXPECT_EQ(e.col, c.col_after);
  EXPECT_EQ(machine.speaker().beeps(), 0);
}

// The last number is the column after the last cell typed. With "  a b  " the two leading blanks
// are never stored, the other five characters take columns 10 to 14 and the cursor ends in 15; the
// trailing blanks then leave the line but do not move the cursor back.
INSTANTIATE_TEST_SUITE_P(
    Cases, Editing,
    ::testing::Values(
        EditCase{"small letters stored as capitals", 3, 0, "dir<Enter>", "DIR", "dir", 13},
        EditCase{"and shown as capitals with upper_fold", 3, 1, "dir<Enter>", "DIR", "DIR", 13},
        EditCase{"Cyrillic is kept as typed", 5, 1, "дир<Enter>", cp("дир"), "дир", 13},
        EditCase{"leading blanks are dropped, the cursor stays", 5, 0, "  a b  <Enter>", "A B", "a b", 15},
        EditCase{"Backspace deletes", 5, 0, "abc<Backspace><Backspace>d<Enter>", "AD", "ad", 12},
        EditCase{"Left arrow deletes like Backspace", 5, 0, "ab<Left>c<Enter>", "AC", "ac", 12},
        EditCase{"Backspace on an empty line does nothing", 5, 0, "<Backspace>a<Enter>", "A", "a", 11},
        EditCase{"a blank after deleting back to empty is stored", 5, 0, "a<Backspace> b<Enter>", " B", " b", 12},
        EditCase{"other extended keys are ignored", 5, 0, "a<Up><Ins><F1>b<Enter>", "AB", "ab", 12},
        EditCase{"a control character is stored unseen", 5, 0, "a<Tab>b<Enter>", "A\tB", "a b", 13},
        EditCase{"Enter on an empty field", 5, 0, "<Enter>", "", "", 10},
        EditCase{"a field of length 0 refuses and Enter gives nothing", 0, 0, "<Enter>", "", "", 10}),
    [](const ::testing::TestParamInfo<EditCase>& p) { return "case" + std::to_string(p.index); });

TEST_F(LineInput, TheEnterMarkStandsThreeCellsOnUntilADeletion) {
  Engine& e = field(5, 10, 3);
  e.mark_colour = 28;
  screen().set_colours(2, 0);
  type("abcd");
  // The test keeps the line itself because line_input returns it by value, and the ScriptEnded
  // exception would lose it.
  LineEdit edit{std::string(), 3, 1};  // a new line, as line_input begins it
  EXPECT_THROW(line_input_more(e, edit), platform::ScriptEnded);
  EXPECT_EQ(edit.input_line, "ABC");
  EXPECT_EQ(machine.speaker().beeps(), 1);
  // The three letters end in column 12 and the cursor is in 13; three cells on, the mark takes
  // columns 16 to 18.
  EXPECT_EQ(text_at(5, 10, 9), "abc   ◄─┘");
  // 28 is 16 + 12: the 16 becomes the blinking bit 0x80, and 12 is the colour.
  EXPECT_EQ(attr(5, 16), 0x8C) << "mark colour 28: light red, blinking";
  EXPECT_EQ(screen().foreground(), 2) << "the text's colour is back";

  // The same edit goes on where the exception stopped it. The deletion frees a cell for x and
  // wipes the mark.
  type("<Backspace>x<Enter>");
  line_input_more(e, edit);
  EXPECT_EQ(edit.input_line, "ABX");
  EXPECT_EQ(row_text(5), std::string(9, ' ') + "abx");
}

TEST_F(LineInput, RightArrowTakesOverTheCharacterOnTheScreen) {
  field(5, 10, 5);
  // The odd attribute shows whether Right arrow writes the cell again: it would be lost if the
  // character were redrawn.
  screen().write_cells(5, 11, 'q', 0x4E);
  // Column 12 holds character 0, which counts as a blank.
  screen().write_cells(5, 12, 0, 7);
  type("a<Right><Right>b<Enter>");
  EXPECT_EQ(read_line().input_line, "AQ B");
  EXPECT_EQ(screen().char_at(5, 11), 'q') << "not written again";
  EXPECT_EQ(attr(5, 11), 0x4E);
}

TEST_F(LineInput, RightArrowOnAFullFieldStoresOneMoreAndEndsTheInput) {
  field(5, 10, 2);
  screen().write_cells(5, 12, 'z', 7);
  type("ab<Right>");
  const LineEdit edit = read_line();
  // Room 2 is used up by a and b; the z under the cursor still goes in and brings the room to -1,
  // which ends the input without Enter.
  EXPECT_EQ(edit.input_line, "ABZ");
  EXPECT_EQ(edit.input_room, -1);
  EXPECT_EQ(machine.speaker().beeps(), 1);
  EXPECT_TRUE(machine.keyboard().script_done());
}

TEST_F(LineInput, AHotKeyReturnsAtOnceWithTheLineUntrimmed) {
  Engine& e = field(5, 10, 9);
  type("ab <Esc>");
  const LineEdit edit = read_line();
  // Only Enter trims the line, so the blank before Esc stays. Three characters take the column
  // from 10 to 13 and the room from 9 to 6.
  EXPECT_EQ(edit.input_line, "AB ");
  EXPECT_EQ(e.quit_flag, 1);
  EXPECT_EQ(e.col, 13);
  EXPECT_EQ(edit.input_room, 6);
}

TEST_F(LineInput, ANegativeLengthEndsTheInputAtOnce) {
  field(5, 10, -1);
  type("a");
  EXPECT_EQ(read_line().input_line, "");
  // The key is still waiting, so it was never read. A field of length 0, in contrast, goes on
  // until Enter.
  EXPECT_EQ(machine.keyboard().keys_left(), 1u);
}

TEST_F(LineInput, KeysTypedBeforeTheFieldOpensAreDiscarded) {
  field(5, 10, 5);
  type("<ahead>xy</ahead>ok<Enter>");
  EXPECT_EQ(read_line().input_line, "OK");
}

TEST_F(LineInput, EnterBlanksTheRestOfTheFieldAndSevenCellsMore) {
  field(5, 10, 4);
  // The x cells run from column 10 to 29. The nine blanks cover 12 to 20, so the first x left is
  // in 21.
  screen().write_cells(5, 10, 'x', 7, 20);
  type("ab<Enter>");
  read_line();
  EXPECT_EQ(text_at(5, 10, 12), "ab         x") << "2 left + 7 = 9 blanks";
}

TEST_F(LineInput, AFieldThatReachesColumn80EndsWhenTheRowIsFull) {
  field(24, 78, 5);
  screen().write_cells(23, 1, 'r', 7, 80);
  type("abc<Enter>");
  EXPECT_EQ(read_line().input_line, "ABC");
  // Of the five cells asked for, only columns 78 to 80 exist.
  EXPECT_EQ(text_at(24, 78, 3), "abc");
  EXPECT_EQ(row_text(23), std::string(80, 'r')) << "the screen did not scroll";
  EXPECT_EQ(machine.keyboard().keys_left(), 1u) << "Enter was not needed";
}

TEST_F(LineInput, TheMarkIsLeftOutWhereItDoesNotFit) {
  field(5, 74, 2);
  type("abc<Enter>");
  EXPECT_EQ(read_line().input_line, "AB");
  EXPECT_EQ(machine.speaker().beeps(), 1);
  // After two letters the cursor is in column 76, so the mark would need columns 79 to 81.
  EXPECT_EQ(text_at(5, 74, 7), "ab     ");
  EXPECT_EQ(row_text(6), "");
}

TEST_F(LineInput, AMarkEndingInColumn80DoesNotScrollTheScreen) {
  field(24, 72, 3);
  screen().write_cells(23, 1, 'r', 7, 80);
  // The full field leaves the cursor in column 75 and the mark takes 78 to 80, the last place
  // where it fits.
  type("abcd<Enter>");
  const LineEdit edit = read_line();
  EXPECT_EQ(machine.speaker().beeps(), 1);
  EXPECT_EQ(row_text(23), std::string(80, 'r'));
  EXPECT_EQ(edit.input_line, "ABC");
}

// Leading blanks stay here, because they are refused during typing and not by trim_line.
TEST(TrimLine, DropsTrailingBlanksOnly) {
  for (const auto& [in, out] :
       std::vector<std::pair<std::string, std::string>>{{"", ""}, {"   ", ""}, {" A B  ", " A B"}, {"AB", "AB"}}) {
    LineEdit edit{in};
    trim_line(edit);
    EXPECT_EQ(edit.input_line, out) << "'" << in << "'";
  }
}

}  // namespace
}  // namespace zeft::engine
