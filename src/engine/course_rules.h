// The course's rules in one place: what each frame type does in each part program, which program
// shows which frame, the codes of a text stream with their colour tables, and the geometry of the
// input fields, hint and feedback lines. The part programs dispatch from these tables, and the
// course tool checks lesson sources by the same tables, so the two cannot drift apart.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/engine.h"
#include "engine/frame_numbers.h"
#include "platform/text_screen.h"

namespace zeft::engine {

// --- Frame types -------------------------------------------------------------------------------

// The handler a program runs for a frame.
enum class FrameHandler {
  pause,              // the pause prompt (mode "0")
  menu,               // the topic menu (mode "1")
  answer,             // a typed answer judged against the frame's (any other mode)
  name,               // the learner's name
  break_key,          // press Ctrl+C or Ctrl+Break
  pause_with_note,    // the pause prompt, then a fixed note
  leave_only,         // only Esc or F7 leave the frame
  esc_key,            // press Esc
  yes_no,             // a yes/no question
  digit_choice,       // one digit chooses the way on
  digit_memory,       // the digit-memory exercise
  break_alarm,        // the alarm that Ctrl+Break stops
  command_simulator,  // the TIME and DATE prompt
  guided_typing,      // a command line typed with F6
  dos_practice,       // the DOS practice prompt: a simulated A> with its diskettes and a goal
  drill,              // a part-2 drill (drill_table)
  none,               // no handler: the frame waits for a key and only the hot keys leave it
};
inline constexpr int frame_handler_count = static_cast<int>(FrameHandler::none) + 1;

inline constexpr char pause_mode = '0';
inline constexpr char menu_mode = '1';

// How a drill moves on once it is done.
enum class DrillEnd {
  not_a_drill,
  to_frame_param,  // next_frame = frame_param
  on_right,        // take_on_right, with its feedback
  right_or_wrong,  // take_on_right or take_on_wrong, by what the learner pressed
};

// What one program does with one frame type.
struct HandlerCell {
  FrameHandler handler = FrameHandler::answer;
  // The pause and menu modes take the frame before `handler` does.
  bool modes_first = true;
  // False: the type belongs to the other program; this one shows the frame by its mode (or not at
  // all), and the course check reports such a frame.
  bool runs_here = true;
};

struct FrameTypeRule {
  int frame_type;
  HandlerCell part1;
  HandlerCell part2;
  DrillEnd drill_end = DrillEnd::not_a_drill;
  // Part 1 echoes the typed answer in capitals and the input colour.
  bool typed_in_capitals = false;
};

// The row of `frame_type`, or nullptr: a type without a row is shown by its mode in both programs.
// Adding a frame type is adding its row (course_rules.cpp); a new kind of handler also gets its
// FrameHandler value, its fields in uses_of and its function in the part program's handler table.
const FrameTypeRule* find_frame_type_rule(int frame_type);

// The handler `part` runs for a frame of `frame_type` and `frame_mode`.
FrameHandler handler_of(Part part, int frame_type, char frame_mode);
// False when the type belongs to the other program or has no handler in `part`.
bool runs_in(Part part, int frame_type);
DrillEnd drill_end_of(int frame_type);
bool typed_in_capitals(Part part, int frame_type);

// What the frame's number field (frame_param) means to a handler.
// try_count: wrong commands after which the hint line shows by itself (0: never).
enum class ParamUse { none, next_frame, choice_count, answer_length, try_count };

// The fields of a frame record that a handler reads.
struct HandlerUse {
  bool input = false;
  ParamUse param = ParamUse::none;
  // Choices taken: a fixed count, or the number field's count (choice_count).
  int fixed_choices = 0;
  bool on_right = false;
  bool on_wrong = false;
  bool answer = false;
  bool menu_answer = false;
};

HandlerUse uses_of(FrameHandler handler, int frame_type);

// --- Which program shows which frame -----------------------------------------------------------

// The program that shows frame `number` of the data set of part `part` (1 or 2): the part-2
// program shows frames 78-110 of its own data set, part 1 every other frame. (Frame 184 of part 1
// is shown by the part-2 program too when a part-2 frame leads to 684.)
Part program_showing(int part, int number);

// F7 on these frames of the part-2 data set leads home whatever their topic_frame says.
inline constexpr std::array<int, 4> f7_home_frames = {1, 59, 78, 111};
bool f7_leads_home(int part, int number);

// --- The text stream ---------------------------------------------------------------------------

// Bytes of a segment text that the text renderer reads as codes instead of characters: the
// foreground codes 0-8 and 10 (the colour table below), the tab, the background codes and the
// segment end.
namespace stream_code {
inline constexpr std::uint8_t tab = 9;                // eight blanks
inline constexpr std::uint8_t first_background = 20;  // 20 + n: background n (0-7)
inline constexpr int background_count = 8;
inline constexpr std::uint8_t segment_end = course_data::segment_end;
}  // namespace stream_code

inline constexpr int blank_cells_of_tab = 8;

// Colour display: the text colour (0-15, 16 + n blinking) each foreground code gives, for the
// frame text and the feedback lines alike; the tab has none.
inline constexpr int no_colour = -1;
inline constexpr std::array<int, 11> foreground_code_colours = {
    20,         // 0 red, blinking
    1,          // 1 blue
    2,          // 2 green
    3,          // 3 cyan
    12,         // 4 light red
    5,          // 5 magenta
    14,         // 6 yellow
    7,          // 7 light grey
    11,         // 8 light cyan
    no_colour,  // 9 tab
    0,          // 10 black
};
static_assert(foreground_code_colours.size() == 11);

bool is_foreground_code(std::uint8_t byte);
bool is_background_code(std::uint8_t byte);
// A foreground, tab, background or segment-end byte.
bool is_stream_code(std::uint8_t byte);

// Monochrome display: the attributes that show there.
namespace mono {
inline constexpr int normal = 7;
inline constexpr int intense = 15;
inline constexpr int reverse = 112;
inline constexpr int blinking = 128;
}  // namespace mono

// Monochrome display: the look of frame text after a foreground code (blinking for code 0,
// intense for code 2, normal otherwise); reverse video stays reverse.
int monochrome_text_attribute(std::uint8_t code, bool reverse_video);

// --- Field geometry ----------------------------------------------------------------------------

inline constexpr int answer_width = static_cast<int>(FrameRecord::answer_width);
inline constexpr int name_width = static_cast<int>(LearnerRecord::name_width);
// The hint line: this prefix, then the hint's text.
inline constexpr std::string_view hint_prefix = "ДОС: ";  // UTF-8
inline constexpr int hint_prefix_cells = 5;
inline constexpr int hint_width = static_cast<int>(HintRecord::text_width);
inline constexpr int hint_line_width = hint_prefix_cells + hint_width;
// The full-field mark stands three cells after a full field and is three cells wide.
inline constexpr int full_field_mark_offset = 3;
inline constexpr int full_field_mark_width = 3;
// Cells after the field's end up to the mark's last.
inline constexpr int full_field_mark_room = full_field_mark_offset + full_field_mark_width - 1;
inline constexpr int max_feedback_lines = 9;
// Rows up to last_row_cleared_to_80 (frame_numbers.h) are cleared over 80 columns, the rest to 79.
inline constexpr int first_row_cleared_to_79 = last_row_cleared_to_80 + 1;
inline constexpr int screen_rows = platform::screen_rows;
inline constexpr int screen_cols = platform::screen_cols;

}  // namespace zeft::engine
