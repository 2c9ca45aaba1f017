/*
 * Decides from a frame's program, type and mode which handler runs it, and from the handler which
 * record fields matter. Callers first get a handler from handler_of() and then pass it, with the
 * same type, to uses_of(). The remaining functions answer questions about frame numbers and types
 * on their own. Everything here is a pure function without shared state.
 */
#include "frame_roles.h"

namespace zeft::course {

std::string_view handler_name(Handler h) {
  switch (h) {
    case Handler::pause: return "a pause frame";
    case Handler::menu: return "a menu frame";
    case Handler::answer: return "an answer frame";
    case Handler::name: return "the name frame (type 2)";
    case Handler::break_key: return "the Ctrl+Break exercise (type 1)";
    case Handler::pause_with_note: return "a pause with a note (type 3)";
    case Handler::leave_only: return "a leave frame (type 4)";
    case Handler::esc_key: return "the Esc exercise (type 5)";
    case Handler::yes_no: return "a yes/no question";
    case Handler::digit_choice: return "a digit choice (type 25)";
    case Handler::digit_memory: return "the digit-memory exercise (type 26)";
    case Handler::break_alarm: return "the break alarm (type 27)";
    case Handler::command_simulator: return "the TIME/DATE exercise";
    case Handler::guided_typing: return "the guided typing exercise (type 34)";
    case Handler::drill: return "a drill";
    case Handler::none: return "a frame without a handler";
  }
  // Reached only by a value outside the enumeration; as the switch has no default, compilers that
  // check enum switches can point out a new handler left without a name.
  return "a frame";
}

namespace {

Handler by_mode(char mode) {
  if (mode == pause_mode) return Handler::pause;
  if (mode == menu_mode) return Handler::menu;
  // Any mode byte other than the two named ones means an answer frame, not just answer_mode.
  return Handler::answer;
}

}  // namespace

Handler handler_of(Program program, int type, char mode) {
  if (program == Program::part2) {
    // In part 2 the type decides first, and the mode counts only for types outside 34-61 and other
    // than 4.
    if (type == 4) return Handler::leave_only;
    // Types 34 and 61 frame the drill range and have no handler, which leaves 35-60 as drills.
    if (type >= 34 && type <= 61) return (type == 34 || type == 61) ? Handler::none : Handler::drill;
    return by_mode(mode);
  }
  // These types win over the mode: type 6 with mode '0' is still a yes/no question.
  switch (type) {
    case 1: return Handler::break_key;
    case 2: return Handler::name;
    case 3: return Handler::pause_with_note;
    case 4: return Handler::leave_only;
    case 5: return Handler::esc_key;
    case 6: return Handler::yes_no;
    case 25: return Handler::digit_choice;
    case 26: return Handler::digit_memory;
    case 27: return Handler::break_alarm;
    case 28:
    case 29: return Handler::command_simulator;
    default: break;
  }
  // Types 33 and 34 are tested after the mode, unlike those above: type 33 with mode '0' is a
  // pause, and becomes a yes/no question only when the mode is neither pause nor menu.
  if (mode == pause_mode || mode == menu_mode) return by_mode(mode);
  if (type == 33) return Handler::yes_no;
  if (type == 34) return Handler::guided_typing;
  return Handler::answer;
}

bool shown_by_part2(int part, int number) {
  return (part == 2 && number >= 78 && number <= 110) || (part == 1 && number == 184);
}

// Frame 184 of part 1 passes here as well as in shown_by_part2(), so the two are not opposites.
bool shown_by_part1(int part, int number) { return !(part == 2 && number >= 78 && number <= 110); }

bool is_part1_handler_type(int type) {
  // Type 4 is left out because handler_of() gives it the same handler in both programs.
  return (type >= 1 && type <= 6 && type != 4) || (type >= 25 && type <= 29) || type == 33 || type == 34;
}

bool is_drill_type(int type) { return type >= 35 && type <= 60; }

bool f7_goes_home(int part, int number) {
  return part == 2 && (number == 1 || number == 59 || number == 78 || number == 111);
}

// Starts with nothing used, and each case switches on what its handler reads. The type matters
// only for drills, whose fields differ from one type to another.
HandlerUse uses_of(Handler handler, int type) {
  HandlerUse u;
  switch (handler) {
    case Handler::pause:
    case Handler::pause_with_note:
    case Handler::digit_memory:
    case Handler::break_alarm:
      u.param = ParamUse::next_frame;
      break;
    case Handler::esc_key:
      u.input = true;
      u.param = ParamUse::next_frame;
      break;
    case Handler::menu:
      u.input = true;
      u.param = ParamUse::choice_count;
      u.menu_answer = true;
      break;
    case Handler::digit_choice:
      u.input = true;
      u.param = ParamUse::choice_count;
      break;
    case Handler::answer:
      u.input = true;
      u.param = ParamUse::answer_length;
      u.answer = u.on_right = u.on_wrong = true;
      break;
    case Handler::name:
      u.input = true;
      break;
    case Handler::break_key:
      u.input = true;
      u.fixed_choices = 2;
      break;
    case Handler::command_simulator:
      // Takes four choices, yet leaves input unset.
      u.fixed_choices = 4;
      break;
    case Handler::yes_no:
      u.input = true;
      // Has an answer but no use for the number field, whereas an answer frame takes its answer
      // length from there.
      u.answer = u.on_right = u.on_wrong = true;
      break;
    case Handler::guided_typing:
      u.input = true;
      u.on_right = true;
      break;
    case Handler::drill:
      u.input = true;
      // Drills leave in three ways: type 39 by separate right and wrong jumps, the five types
      // listed next by a right jump alone, and the rest, such as type 40, by the number field as
      // the next frame.
      if (type == 39) {
        u.on_right = u.on_wrong = true;
      } else if (type == 45 || type == 51 || type == 54 || type == 58 || type == 59) {
        u.on_right = true;
      } else {
        u.param = ParamUse::next_frame;
      }
      break;
    case Handler::leave_only:
    case Handler::none:
      break;
  }
  return u;
}

}  // namespace zeft::course
