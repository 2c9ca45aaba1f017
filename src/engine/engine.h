// The engine state of a running part program: what every frame needs, under the lesson engine's
// names (next_frame, current_frame, data_set, key, quit_flag, line_row, ...). Routines and
// handlers are functions over it (`void ask_answer(Engine&)`) that keep the engine's "no
// arguments, work on the named variables" shape, while tests can run many engines in one process.
// What one piece alone uses is that piece's own, passed where it is needed: the frame loader's
// place in the text stream, the line being typed (LineEdit), the texts of a drill step (its
// arguments), the practice prompt's DOS (part 1's program).
// Integers the course defines as 16-bit are kept as int here and narrowed only in the records.
#pragma once

#include <array>
#include <stdexcept>
#include <string>

#include "course_data/course_records.h"
#include "platform/key_code.h"
#include "platform/machine.h"
#include "platform/record_file.h"

namespace zeft::engine {

// The course data formats through which the engine reads its frames and keeps the learner record.
using course_data::FrameRecord;
using course_data::HintRecord;
using course_data::JumpDescriptor;
using course_data::LearnerRecord;
using course_data::MessageRecord;

// Which program the engine runs in; it decides the dispatch table and a few texts.
enum class Part { one, two };

// Bad or missing course data: the run cannot go on. `what()` is one sentence in Russian for the
// learner, naming the file and the record.
class CourseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the last key asked of the frame, set by key input (hot_keys): Esc raises quit_flag and F7
// back_flag, and either leaves the frame with next_frame set; F9 raises skip_flag, and the
// handler completes its step as if the right answer had been given.
struct HotKeyFlags {
  int quit_flag = 0;
  int back_flag = 0;
  int skip_flag = 0;

  // Esc or F7: the handler returns at once.
  bool left_the_frame() const { return quit_flag == 1 || back_flag == 1; }
  void clear_hot_key_flags() { *this = HotKeyFlags{}; }
};

// The hot-key flags are a part of the state, under their own names (e.quit_flag).
struct Engine : HotKeyFlags {
  Engine(platform::Machine& machine, Part part);

  platform::Machine& machine;
  Part part;

  platform::TextScreen& screen() { return machine.screen; }
  platform::Keyboard& keyboard() { return machine.keyboard; }
  platform::Speaker& speaker() { return machine.speaker; }

  // --- The data set and the frame (start-up, frame loop, frame loader, dispatch) ---
  int data_set = 0;  // 0: the part-1 data set is open; 1: the part-2 data set
  int next_frame = 0;
  int current_frame = 0;
  int frame_type = 0;     // type_code MOD 100 of the loaded frame
  char frame_mode = ' ';  // "0" pause, "1" menu, another character: answer or own handler
  int back_colour = 0;    // the frame's background, from the last frame that cleared the screen
  int upper_fold = 0;     // 1: the line editor shows small Latin letters as capitals

  // --- The display ---
  int display_mode = 0;  // 0 colour, 1 monochrome (2 only on disk: welcome screen due)
  int input_colour = 15;
  int mark_colour = 23;

  // --- The learner record (NAME) ---
  int saved_frame = 0;
  std::string learner_name = std::string(LearnerRecord::name_width, ' ');
  // Set by the program run: the start marks the learner record once the first screen is shown
  // (the write waits for the disk), not before it is drawn. `mark_pending` says it is still due.
  bool mark_when_shown = false;
  bool mark_pending = false;

  // --- What is shown over the frame until the next judgement or frame blanks it ---
  std::array<int, 10> line_row{};  // feedback slots 1-9; index 0 unused
  std::array<int, 10> line_col{};
  int hint_shown = 0;  // the hint line (F8)
  int hint_line_row = 0;
  int hint_line_col = 0;

  int row = 1;  // the shared current position
  int col = 1;

  // --- Key input ---
  platform::KeyCode key;
  platform::KeyCode key_copy;

  // --- The open files (numbered as on the PC: 1 frames, 2 texts, 3 NAME, 4 hints) ---
  platform::RecordFile frame_file;  // file 1
  platform::RecordFile text_file;   // file 2
  platform::RecordFile name_file;   // file 3
  platform::RecordFile hint_file;   // file 4

  // Views of the record buffers, refilled by every read of their file.
  FrameRecord frame() { return FrameRecord(frame_file.view()); }
  MessageRecord message() { return MessageRecord(text_file.view()); }
  HintRecord hint() { return HintRecord(hint_file.view()); }
  LearnerRecord learner() { return LearnerRecord(name_file.view()); }
};

}  // namespace zeft::engine
