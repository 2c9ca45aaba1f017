// What the engine does with a frame: which program shows it, which handler runs it there, and
// which fields of the frame record that handler reads. The compiler, the checker and the dumper
// all decide by these tables, so they agree with the part programs' dispatch.
#pragma once

#include <string_view>

namespace zeft::course {

enum class Program { part1, part2 };

enum class Handler {
  pause,              // mode "0"
  menu,               // mode "1"
  answer,             // any other mode
  name,               // type 2
  break_key,          // type 1
  pause_with_note,    // type 3
  leave_only,         // type 4
  esc_key,            // type 5
  yes_no,             // types 6 and 33
  digit_choice,       // type 25
  digit_memory,       // type 26
  break_alarm,        // type 27
  command_simulator,  // types 28 and 29
  guided_typing,      // type 34
  drill,              // part 2, types 35-60
  none,               // part 2, types 34 and 61: no handler at all
};

std::string_view handler_name(Handler h);

inline constexpr char pause_mode = '0';
inline constexpr char menu_mode = '1';
// The mode byte the compiler writes for "answer".
inline constexpr char answer_mode = 'A';

Handler handler_of(Program program, int type, char mode);

// The part-1 frames 78-110 of the part-2 data set are the ones the part-2 program shows; part 1
// shows every other frame (the leave frame 184 of part 1 is shown by both).
bool shown_by_part2(int part, int number);
bool shown_by_part1(int part, int number);

// What the frame's number field (frame_param) means to a handler.
enum class ParamUse { none, next_frame, choice_count, answer_length };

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

HandlerUse uses_of(Handler handler, int type);

// Types whose handler exists only in the part-1 program.
bool is_part1_handler_type(int type);
bool is_drill_type(int type);

// F7 on these frames of the part-2 data set leads home whatever topic_frame says.
bool f7_goes_home(int part, int number);

}  // namespace zeft::course
