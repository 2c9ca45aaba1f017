/*
 * Checks how stored frames become cells on the screen, from a bare text_renderer call up to
 * load_frame and the erasing functions. The renderer cases need only a TextScreen and a
 * TextCursor, which carries position and attribute along. The other cases describe a frame in the
 * course, let start write the files and then load the frame, usually through show. Many streams
 * are put together byte by byte so that a field or a text meets the edge of an 86-byte text
 * record. Tests that fill the screen with x do so between start and the call under test, so that
 * untouched cells stand out.
 */
#include "engine/rendering.h"

#include "engine_fixture.h"

namespace zeft::engine {
namespace {

std::string byte(int b) { return std::string(1, static_cast<char>(b)); }
// Low byte first, as the stream stores its row and column fields: 0x0104 becomes 04 01.
std::string int16_bytes(int v) { return byte(v & 0xFF) + byte((v >> 8) & 0xFF); }
// Codes that show nothing (background 0, again and again), to push the next element of a stream
// to a chosen byte offset.
std::string invisible(int n) { return std::string(static_cast<std::size_t>(n), static_cast<char>(20)); }

// --- The text renderer and its colour tables -------------------------------------------------

struct RendererCase {
  const char* what;
  int display_mode;
  int back_colour;
  std::string text;             // codes and letters
  // Codes take no cell, so there is one attribute for each letter and none for a code.
  std::vector<int> attributes;  // of the letters, in order
};

class TextRenderer : public ::testing::TestWithParam<RendererCase> {};

TEST_P(TextRenderer, InlineCodesGiveTheseAttributes) {
  const RendererCase& c = GetParam();
  platform::TextScreen screen;
  const TextLook look{c.back_colour, c.display_mode};
  // Positions in the text count from 1. The starting attribute is the one a new frame begins with:
  // grey on the frame's background in colour, plain 7 in monochrome.
  TextCursor at{1, 3, 1, c.display_mode == 0 ? c.back_colour * 16 + 7 : 7};
  const std::string buf = c.text + byte(course_data::segment_end);
  text_renderer(screen, buf, at, look);
  // Counting from 1, the size of the buffer is the position of the end code itself, so the
  // renderer stops on that code and not behind it.
  EXPECT_EQ(at.text_pos, static_cast<int>(buf.size())) << "stops at the segment end";
  // The column has moved by one for each letter, which shows that no code was drawn. The assertion
  // stops the test here, before the loop looks at cells that may not have been written.
  ASSERT_EQ(at.col - 1, static_cast<int>(c.attributes.size()));
  for (std::size_t i = 0; i < c.attributes.size(); ++i) {
    EXPECT_EQ(screen.attribute_at(3, static_cast<int>(i) + 1), c.attributes[i]) << "letter " << i + 1;
  }
}

// In colour an attribute is background * 16 + foreground, plus 128 for blinking. Code 4 gives 12,
// so on background 1 it is 28 and after a change to background 2 it is 44. In monochrome the
// outcome is 7 for normal, 15 for intense or 112 for reverse video, and blinking again adds 128:
// 112 + 128 = 240.
INSTANTIATE_TEST_SUITE_P(
    Tables, TextRenderer,
    ::testing::Values(
        RendererCase{"colour: light red on blue, then on green", 0, 1, fg(4) + "a" + bg(2) + "b", {28, 44}},
        RendererCase{"colour: code 0 blinks red, code 10 is black", 0, 0, fg(0) + "a" + fg(10) + "b", {132, 0}},
        RendererCase{"colour: the table's other codes",
                     0,
                     0,
                     fg(1) + "1" + fg(2) + "2" + fg(3) + "3" + fg(5) + "5" + fg(6) + "6" + fg(8) + "8",
                     {1, 2, 3, 5, 14, 11}},
        RendererCase{"colour: a background code keeps the blinking foreground", 0, 0, fg(0) + bg(3) + "a", {132 | 48}},
        RendererCase{"mono: the frame's own background is normal video", 1, 1, bg(1) + "a", {7}},
        RendererCase{
            "mono: another background is reverse, code 0 then blinks", 1, 1, bg(3) + "a" + fg(0) + "b", {112, 240}},
        RendererCase{
            "mono: background 0 and code 7 give normal video back", 1, 1, bg(3) + fg(0) + bg(0) + fg(7) + "a", {7}},
        RendererCase{"mono: code 2 is intense, code 6 normal, code 0 blinks",
                     1,
                     0,
                     fg(2) + "a" + fg(6) + "b" + fg(0) + "c",
                     {15, 7, 135}},
        RendererCase{
            "mono: an intense foreground stays intense on the own background", 1, 1, fg(2) + bg(1) + "a", {15}},
        RendererCase{"mono: reverse video keeps only the blinking bit", 1, 0, fg(0) + bg(5) + "a", {240}}),
    [](const ::testing::TestParamInfo<RendererCase>& p) { return "case" + std::to_string(p.index); });

TEST(TextRendererText, TabulationIsEightBlanksAndControlGlyphsAreCharacters) {
  platform::TextScreen screen;
  // The x cells make sure that the tabulation really writes blanks and does not just move the
  // column.
  screen.write_cells(1, 1, 'x', 7, 20);
  TextCursor at{1, 1, 1, 7};
  const std::string buf =
      "a" + byte(9) + "b" + byte(16) + byte(17) + byte(30) + byte(31) + byte(course_data::segment_end);
  text_renderer(screen, buf, at, {});
  EXPECT_EQ(screen.char_at(1, 1), 'a');
  for (int c = 2; c <= 9; ++c) EXPECT_EQ(screen.char_at(1, c), ' ') << c;
  EXPECT_EQ(screen.char_at(1, 10), 'b');
  EXPECT_EQ(screen.char_at(1, 11), 16);
  EXPECT_EQ(screen.char_at(1, 12), 17);
  EXPECT_EQ(screen.char_at(1, 13), 30);
  EXPECT_EQ(screen.char_at(1, 14), 31);
  // One letter, eight blanks, one letter and four glyphs make 14 cells, so the next column is 15.
  EXPECT_EQ(at.col, 15);
}

TEST(TextRendererText, CharactersBeyondColumn80AreDropped) {
  platform::TextScreen screen;
  TextCursor at{1, 5, 78, 7};
  const std::string buf = "abcdef";  // no segment end: runs to the end of the buffer
  text_renderer(screen, buf, at, {});
  // Letters d, e and f find no cell but are still read. Without an end code the position ends one
  // past the six characters.
  EXPECT_EQ(at.text_pos, 7);
  EXPECT_EQ(screen.char_at(5, 80), 'c');
  EXPECT_EQ(screen.char_at(6, 1), ' ') << "nothing wraps onto the next row";
}

// --- Loading frames ----------------------------------------------------------------------------

using LoadFrame = EngineTest;

TEST_F(LoadFrame, SegmentFieldsAreRowAndColumnMinusOne) {
  course.part1(1).text = {{5, 10, "Hi"}};
  start();
  show(1);
  EXPECT_EQ(text_at(5, 10, 2), "Hi");
  // The stored column is 9 for a segment meant for column 10; a reader that forgot to add the one
  // would put the H here.
  EXPECT_EQ(screen().char_at(5, 9), ' ');
  EXPECT_FALSE(screen().cursor_visible());
}

TEST_F(LoadFrame, AStreamThatBeginsWithTheTextEndDrawsNothing) {
  // Two end codes at once close the text. The bytes behind them would be a valid segment at row 5,
  // column 10, so a reader that went on would draw "junk". The explicit length 8 keeps the zero
  // bytes, at which a plain literal would be cut off.
  course.part1(1).stream =
      byte(course_data::segment_end) + byte(course_data::segment_end) + std::string("\x04\x00\x09\x00junk", 8);
  // With this flag a segment clears its row before it is drawn, so even an empty segment on row 5
  // would wipe the x cells.
  course.part1(1).clear = 'N';
  start();
  fill_screen('x');
  show(1);
  EXPECT_EQ(row_text(5), std::string(80, 'x'));
}

// The second segment's row field starts at byte `offset` of the stream: in the last byte of the
// first record (split), in its last bytes, or at the start of the second record.
class StreamAcrossRecords : public EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(StreamAcrossRecords, TheSecondSegmentIsReadWhole) {
  // The offset counts from 0, so 85 is the last byte of the first record and 86 the first byte of
  // the second.
  const int offset = GetParam();
  // First segment: 4 bytes of place, "S", fillers, the end byte.
  const std::string first =
      int16_bytes(0) + int16_bytes(0) + "S" + invisible(offset - 6) + byte(course_data::segment_end);
  ASSERT_EQ(static_cast<int>(first.size()), offset);
  auto& f = course.part1(1);
  // The stored 6 and 11 stand for row 7 and column 12.
  f.stream = first + int16_bytes(6) + int16_bytes(11) + "XYZ" + byte(course_data::segment_end) +
             byte(course_data::segment_end);
  start();
  show(1);
  EXPECT_EQ(screen().char_at(1, 1), 'S');
  EXPECT_EQ(text_at(7, 12, 3), "XYZ") << "second segment at offset " << offset;
}

// The four bytes of place still fit in the first record at offset 82. At 83 the column field is
// split, at 84 the edge falls between row and column, at 85 the row field is split, and from 86 on
// the segment lies wholly in the second record.
INSTANTIATE_TEST_SUITE_P(Offsets, StreamAcrossRecords, ::testing::Values(80, 81, 82, 83, 84, 85, 86, 87));

TEST_F(LoadFrame, ARowFieldSplitAcrossRecordsKeepsItsHighByte) {
  // Row field 0x0104 would be row 5 if its high byte were lost; whole, the segment lies off the
  // screen and nothing of it shows anywhere.
  auto& f = course.part1(1);
  // Four bytes of place, the S, 79 fillers and the end code make 85 bytes, so the low byte of the
  // next row field is the last one of the record.
  const std::string first = int16_bytes(0) + int16_bytes(0) + "S" + invisible(79) + byte(course_data::segment_end);
  ASSERT_EQ(first.size(), 85u);
  f.stream = first + int16_bytes(0x0104) + int16_bytes(0) + "LOST" + byte(course_data::segment_end) +
             byte(course_data::segment_end);
  start();
  show(1);
  // The first segment still shows, so the empty rows below do not come from a frame that was not
  // drawn at all.
  EXPECT_EQ(row_text(1), "S");
  for (int r = 2; r <= platform::screen_rows; ++r) EXPECT_EQ(row_text(r), "") << "row " << r;
}

TEST_F(LoadFrame, ASegmentGoesOnInTheNextRecordWithoutClearingItsRowAgain) {
  auto& f = course.part1(1);
  // The row may be cleared only when a segment begins. Clearing it again at the change of record
  // would wipe the twelve characters already drawn and leave just "CD".
  f.clear = 'y';  // every segment clears its row first
  // 4 + 70 fillers + 12 letters = 86: the text runs to the end of record 1.
  f.stream = int16_bytes(2) + int16_bytes(0) + invisible(70) + "0123456789AB" + "CD" + byte(course_data::segment_end) +
             byte(course_data::segment_end);
  start();
  show(1);
  EXPECT_EQ(row_text(3), "0123456789ABCD");
}

TEST_F(LoadFrame, AColourCodeStaysInForceAcrossSegmentsAndRecordsButNotFrames) {
  auto& f = course.part1(1);
  const std::string first =
      int16_bytes(0) + int16_bytes(0) + fg(4) + "a" + invisible(0) + byte(course_data::segment_end);
  // The 90 fillers are longer than a whole record, so b and c cannot lie in the same one.
  f.stream = first + int16_bytes(1) + int16_bytes(0) + "b" + invisible(90) + "c" + byte(course_data::segment_end) +
             byte(course_data::segment_end);
  course.part1(2).text = {{1, 1, "d"}};
  // Background 1 makes the starting attribute 16 + 7 = 0x17; a colour left over from frame 1 would
  // show as another foreground.
  course.part1(2).back = 1;
  start();
  show(1);
  EXPECT_EQ(attr(1, 1), 12);
  EXPECT_EQ(attr(2, 1), 12) << "next segment";
  EXPECT_EQ(attr(2, 2), 12) << "next text record";
  show(2);
  EXPECT_EQ(attr(1, 1), 0x17) << "a new frame starts from back_colour * 16 + 7";
}

struct TypeCodeCase {
  int type_code;
  int frame_back;
  int frame_type;
};

class TypeCode : public EngineTest, public ::testing::WithParamInterface<TypeCodeCase> {};

TEST_P(TypeCode, SplitsIntoBackgroundAndType) {
  const auto& c = GetParam();
  // The frame's own background is 0, so any other colour on the screen must come from the type
  // code.
  course.part1(1).back = 0;
  course.part1(1).type = c.type_code;
  start();
  show(1);
  // The split is checked on its own first and then through the engine, so a failure tells whether
  // the arithmetic or the loading is at fault.
  EXPECT_EQ(split_type_code(c.type_code).frame_back, c.frame_back);
  EXPECT_EQ(split_type_code(c.type_code).frame_type, c.frame_type);
  EXPECT_EQ(engine->frame_type, c.frame_type);
  EXPECT_EQ(engine->back_colour, c.frame_back);
  EXPECT_EQ(attr(12, 40), c.frame_back * 16 + 7) << "the screen is cleared in the frame's background";
}

// The hundreds are the background and the last two digits the type: 307 is background 3 and type
// 7. Below 100 the background is 0.
INSTANTIATE_TEST_SUITE_P(Codes, TypeCode,
                         ::testing::Values(TypeCodeCase{307, 3, 7}, TypeCodeCase{25, 0, 25}, TypeCodeCase{100, 1, 0},
                                           TypeCodeCase{799, 7, 99}));

struct ClearCase {
  char clear_flag;
  bool screen_cleared;
  bool later_segment_erases_earlier;
};

class ClearFlag : public EngineTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearFlag, DecidesWhatIsCleared) {
  const auto& c = GetParam();
  auto& f = course.part1(1);
  f.clear = c.clear_flag;
  f.back = 2;
  // Both segments lie on one row, so clearing the row for the second also removes the first.
  f.text = {{3, 1, "first"}, {3, 20, "second"}};
  start();
  engine->back_colour = 5;  // left by the previous frame
  fill_screen('x');
  show(1);
  // No segment touches this cell, so only a clearing of the whole screen can change it.
  EXPECT_EQ(screen().char_at(10, 10), c.screen_cleared ? ' ' : 'x');
  // The frame's background is taken over only together with a clearing of the screen; otherwise
  // the colour of the previous frame stays in force.
  EXPECT_EQ(engine->back_colour, c.screen_cleared ? 2 : 5);
  EXPECT_EQ(text_at(3, 1, 5), c.later_segment_erases_earlier ? "     " : "first");
  EXPECT_EQ(text_at(3, 20, 6), "second");
  EXPECT_EQ(attr(3, 20), (c.screen_cleared ? 2 : 5) * 16 + 7) << "drawn in back_colour";
}

// Y clears the screen and leaves rows alone, y clears the screen and also the row of each segment,
// and the other two values clear rows only.
INSTANTIATE_TEST_SUITE_P(Flags, ClearFlag,
                         ::testing::Values(ClearCase{'Y', true, false}, ClearCase{'y', true, true},
                                           ClearCase{'N', false, true}, ClearCase{' ', false, true}));

TEST_F(LoadFrame, SegmentRowsAreClearedTo80UpToRow22AndTo79Below) {
  auto& f = course.part1(1);
  f.clear = 'N';
  f.text = {{22, 1, "a"}, {23, 1, "b"}, {25, 1, "c"}};
  start();
  fill_screen('x');
  show(1);
  EXPECT_EQ(row_text(22), "a");
  // The b, 78 blanks and the x left in column 80 make up the 80 cells.
  EXPECT_EQ(row_text(23), "b" + std::string(78, ' ') + "x");
  EXPECT_EQ(row_text(25), "c" + std::string(78, ' ') + "x");
  EXPECT_EQ(row_text(24), std::string(80, 'x')) << "no scroll";
}

TEST_F(LoadFrame, MonochromeClearsInGreyOnBlackWhateverTheBackground) {
  auto& f = course.part1(1);
  f.back = 1;
  f.text = {{2, 1, "a"}};
  start(1);
  show(1);
  // The engine still records background 1, although nothing is drawn in it: in colour the cells
  // would hold 16 + 7 = 23.
  EXPECT_EQ(engine->back_colour, 1);
  EXPECT_EQ(attr(10, 10), 7);
  EXPECT_EQ(attr(2, 1), 7);
}

TEST_F(LoadFrame, ATextEndingInsideTheColumnFieldOfTheLastRecordStopsThere) {
  // The column field ends exactly at the end of the only record: nothing past it is read.
  auto& f = course.part1(1);
  // The first segment takes 4 + 1 + 76 + 1 = 82 bytes and the second place the last 4. That place
  // is row 5, column 1, where the check below finds nothing.
  f.stream = int16_bytes(0) + int16_bytes(0) + "S" + invisible(76) + byte(course_data::segment_end) + int16_bytes(4) +
             int16_bytes(0);
  ASSERT_EQ(f.stream->size(), 86u);
  course.part1(2).text = {{9, 1, "other frame"}};  // the record after it
  start();
  show(1);
  EXPECT_EQ(screen().char_at(1, 1), 'S');
  EXPECT_EQ(row_text(5), "");
}

TEST_F(LoadFrame, ATextCountOfZeroStillReadsOneRecordAndNoMore) {
  auto& f = course.part1(1);
  // The count is given by hand here, so it does not follow from the length of the stream.
  f.text_count = 0;
  // A segment that runs to the end of its record without an end byte; the next record is frame 2's.
  f.stream = int16_bytes(0) + int16_bytes(0) + std::string(82, 'a');
  course.part1(2).text = {{9, 1, "other frame"}};
  start();
  show(1);
  // The record holds 82 letters after its place; 80 fill the row and the last two fall beyond
  // column 80.
  EXPECT_EQ(row_text(1), std::string(80, 'a'));
  EXPECT_EQ(row_text(9), "");
}

TEST_F(LoadFrame, ABackgroundAboveSevenKeepsItsLowThreeBits) {
  course.part1(1).type = 907;
  start();
  show(1);
  EXPECT_EQ(engine->frame_type, 7);
  // 907 has 9 in the hundreds, and 9 is binary 1001, whose low three bits give 1.
  EXPECT_EQ(engine->back_colour, 1);
  EXPECT_EQ(attr(12, 40), 0x17);
}

TEST_F(LoadFrame, AFrameBeyondTheEndOfItsFileIsACourseError) {
  course.part1(3).text = {{1, 1, "a"}};
  start();
  // next_frame is set directly, since the load is expected to throw inside the try block.
  engine->next_frame = 312;
  try {
    load_frame(*engine);
    FAIL() << "no error";
  } catch (const CourseError& error) {
    EXPECT_STREQ(error.what(), "Файл курса PC2DR1: нет записи 312.");
  }
}

TEST_F(LoadFrame, ATextRecordBeyondTheEndOfItsFileIsACourseError) {
  auto& f = course.part1(1);
  f.text = {{1, 1, "a"}};
  f.text_count = 3;  // the text file holds only one record; the stream does not end in it
  // Place and fillers fill all 86 bytes without an end code, and the count of 3 allows more, so
  // the loader asks for record 2, which the file does not have.
  f.stream = int16_bytes(0) + int16_bytes(0) + invisible(82);
  start();
  engine->next_frame = 1;
  try {
    load_frame(*engine);
    FAIL() << "no error";
  } catch (const CourseError& error) {
    EXPECT_STREQ(error.what(), "Файл курса PC2SCN1: нет записи 2.");
  }
}

// --- Erasing -----------------------------------------------------------------------------------

TEST_F(LoadFrame, EraseFeedbackBlanksTheSlotsAndTheHintLine) {
  start();
  fill_screen('x');
  // A slot is a row and a column under the same index. It is blanked from its column to the end of
  // the row, and on row 24 only as far as column 79.
  engine->line_row[1] = 10;
  engine->line_col[1] = 5;
  engine->line_row[2] = 24;
  engine->line_col[2] = 3;
  engine->line_row[3] = 12;  // half a slot: not a line
  engine->hint_shown = 1;
  engine->hint_line_row = 20;
  engine->hint_line_col = 40;
  erase_feedback(*engine);
  EXPECT_EQ(row_text(10), std::string(4, 'x'));
  EXPECT_EQ(row_text(24), "xx" + std::string(77, ' ') + "x");
  EXPECT_EQ(row_text(12), std::string(80, 'x'));
  // The hint line is blanked over its own 25 cells only, columns 40 to 64.
  EXPECT_EQ(row_text(20), std::string(39, 'x') + std::string(25, ' ') + std::string(16, 'x'));
  // The position stays at the last slot erased, not at the hint line.
  EXPECT_EQ(engine->row, 24);
  EXPECT_EQ(engine->col, 3);
  EXPECT_EQ(engine->line_row[1], 0);
  EXPECT_EQ(engine->hint_shown, 0);
}

TEST_F(LoadFrame, ClearStatusLineLeavesColumn80) {
  start();
  fill_screen('x');
  clear_status_line(*engine);
  // Column 80 keeps its x, as it does on the lower rows when a segment clears them.
  EXPECT_EQ(row_text(25), std::string(79, ' ') + "x");
  EXPECT_FALSE(screen().cursor_visible());
}

}  // namespace
}  // namespace zeft::engine
