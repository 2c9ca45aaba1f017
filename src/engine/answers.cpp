// Moving on through jump descriptors: the target becomes next_frame, the feedback lines are shown
// with their tune, and unless the learner stays on the frame they are read during a short pause
// and blanked again. The answer frame judges a typed line against the frame's expected answer.
#include "engine/answers.h"

#include <algorithm>
#include <array>

#include "engine/course_rules.h"
#include "engine/frame_numbers.h"
#include "engine/key_input.h"
#include "engine/layout_note.h"
#include "engine/line_input.h"
#include "engine/record_reads.h"
#include "engine/rendering.h"
#include "engine/screen_writes.h"
#include "platform/code_page.h"

namespace zeft::engine {

namespace {

constexpr int right_tune_number = 1;
constexpr int wrong_tune_number = 2;

void set_line_colours(Engine& e, int msg_colour) {
  auto& screen = e.screen();
  if (e.display_mode == 0) {
    // A feedback line takes the colour of its code as frame text does; code 9 and codes above 10
    // keep the foreground in force.
    const int fg = msg_colour >= 0 && msg_colour < static_cast<int>(foreground_code_colours.size())
                       ? foreground_code_colours[static_cast<std::size_t>(msg_colour)]
                       : no_colour;
    if (fg != no_colour) screen.set_foreground(fg);
  } else if (msg_colour == 0) {
    screen.set_colours(16 + mono::normal, 0);
  } else if (msg_colour == 8) {
    screen.set_colours(mono::intense, 0);
  } else {
    screen.set_colours(mono::normal, 0);
  }
}

bool on_screen(int row, int col) {
  return row >= 1 && row <= platform::screen_rows && col >= 1 && col <= platform::screen_cols;
}

// The expected answer counts its first frame_param characters; the field is as long. Values
// outside the 40-character answer are brought into it.
int answer_length(const FrameRecord& frame) { return std::clamp(frame.frame_param(), 0, answer_width); }

bool holds_cyrillic(std::string_view cp866) {
  return std::any_of(cp866.begin(), cp866.end(),
                     [](char c) { return platform::is_cyrillic_letter(static_cast<std::uint8_t>(c)); });
}

// The feedback slot that the layout note takes, so that the next judgement blanks it with the rest.
constexpr std::size_t layout_note_slot = max_feedback_lines;

}  // namespace

void take_key_choice(Engine& e) { take_choice(e, static_cast<std::uint8_t>(e.key.empty() ? '0' : e.key[0]) - '0'); }

void take_choice(Engine& e, int choice_no) {
  // Only choices 1-9 exist in the record.
  const int n = std::clamp(choice_no, 1, max_feedback_lines);
  take_jump(e, e.frame().choice(n));
}

void take_on_right(Engine& e, FeedbackPause pause) { take_jump(e, e.frame().on_right(), pause); }

void take_on_wrong(Engine& e) { take_jump(e, e.frame().on_wrong()); }

void take_jump(Engine& e, const JumpDescriptor& jump, FeedbackPause pause) {
  // Copied out first: the descriptor is a view of the frame buffer.
  const int target = jump.target_frame();
  const int first_record = jump.message_record();
  const int lines = jump.message_lines();
  const int tune = jump.tune();
  e.next_frame = target;
  show_feedback(e, first_record, lines, tune, pause);
}

void show_feedback(Engine& e, int first_record, int lines, int tune, FeedbackPause pause) {
  auto& screen = e.screen();
  erase_feedback(e);
  if (lines <= 0 || first_record < 1) return;
  lines = std::min(lines, max_feedback_lines);

  int record = first_record;
  for (int i = 1; i <= lines; ++i) {
    read_course_record(e.text_file, record);
    const MessageRecord message = e.message();
    // A line at row or column 0 ends the message: the same record would be read again.
    if (message.msg_row() == 0 || message.msg_col() == 0) break;
    ++record;
    // A line placed off the screen is left out; the others still show.
    if (!on_screen(message.msg_row(), message.msg_col())) continue;
    e.row = message.msg_row();
    e.col = message.msg_col();
    const auto slot = static_cast<std::size_t>(i);
    e.line_row[slot] = e.row;
    e.line_col[slot] = e.col;

    screen.locate(e.row, e.col);
    screen.print(std::string(static_cast<std::size_t>(platform::screen_cols - e.col), ' '));
    if (e.row <= last_row_cleared_to_80) screen.print(" ");
    set_line_colours(e, message.msg_colour());
    screen.locate(e.row, e.col);
    screen.show_cursor(true);
    const int shown = std::max(0, static_cast<int>(MessageRecord::text_width) - e.col);
    screen.print(message.msg_text().substr(0, static_cast<std::size_t>(shown)));
  }
  if (tune == right_tune_number) e.speaker().play(right_tune);
  if (tune == wrong_tune_number) e.speaker().play(wrong_tune);
  screen.set_foreground(7);
  if (e.next_frame == e.current_frame) return;  // the learner stays: the lines stay
  e.key.clear();
  if (pause == FeedbackPause::until_key) timed_pause(e);
  erase_feedback(e);
}

void ask_answer(Engine& e) {
  const FrameRecord frame = e.frame();
  const int length = answer_length(frame);
  LineEdit answer = line_input(e, {frame.input_row(), frame.input_col(), length});
  if (e.left_the_frame()) return;

  const std::string expected = e.frame().answer_text().substr(0, static_cast<std::size_t>(length));
  if (e.skip_flag == 1) {
    answer.input_line = expected;
    e.screen().locate(e.row, e.frame().input_col());
    write_in_row(e.screen(), answer.input_line);
  }
  if (answer.input_line == expected) {
    take_on_right(e);
  } else {
    take_on_wrong(e);
    // Cyrillic letters where the answer has none: the keyboard is most likely set to Russian
    // letters, which no feedback line of the frame can know. Shown while the learner stays to
    // try again, below the frame's own lines.
    if (e.next_frame == e.current_frame && holds_cyrillic(answer.input_line) && !holds_cyrillic(expected) &&
        e.line_row[layout_note_slot] == 0) {
      show_layout_note(e);
      e.line_row[layout_note_slot] = platform::screen_rows;
      e.line_col[layout_note_slot] = 1;
    }
  }
}

}  // namespace zeft::engine
