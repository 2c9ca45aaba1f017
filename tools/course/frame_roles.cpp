/*
 * Turns the engine's handler values into the phrases used in messages. Each phrase is a noun with
 * its article, ready to be set into a sentence, and points to literal text, so the returned view
 * stays valid for the whole run.
 */
#include "frame_roles.h"

namespace zeft::course {

// The switch has no default, which lets a compiler warn when a handler is added to the engine
// without a phrase here.
std::string_view handler_name(Handler h) {
  switch (h) {
    case Handler::pause:
      return "a pause frame";
    case Handler::menu:
      return "a menu frame";
    case Handler::answer:
      return "an answer frame";
    case Handler::name:
      return "the name frame (type 2)";
    case Handler::break_key:
      return "the Ctrl+Break exercise (type 1)";
    case Handler::pause_with_note:
      return "a pause with a note (type 3)";
    case Handler::leave_only:
      return "a leave frame (type 4)";
    case Handler::esc_key:
      return "the Esc exercise (type 5)";
    case Handler::yes_no:
      return "a yes/no question";
    case Handler::digit_choice:
      return "a digit choice (type 25)";
    case Handler::digit_memory:
      return "the digit-memory exercise (type 26)";
    case Handler::break_alarm:
      return "the break alarm (type 27)";
    case Handler::command_simulator:
      return "the TIME/DATE exercise";
    case Handler::guided_typing:
      return "the guided typing exercise (type 34)";
    case Handler::dos_practice:
      return "the DOS practice prompt (type 30)";
    case Handler::drill:
      return "a drill";
    case Handler::none:
      return "a frame without a handler";
  }
  // Reached only by a value outside the cases above.
  return "a frame";
}

}  // namespace zeft::course
