/*
 * Answers questions about the course from one constexpr table of frame types and a few small range
 * checks, with no state that changes. A frame type is looked up as a row, the row gives one cell
 * per part program, and the cell with the frame's mode yields the handler. That handler, with the
 * frame type for drills, then tells which record fields are read. A type without a row falls back
 * to a shared default cell or a neutral answer, so the lookups accept any number. The remaining
 * functions sort frame numbers and text-stream bytes, and work out monochrome attributes.
 */
#include "engine/course_rules.h"

#include <algorithm>

namespace zeft::engine {

namespace {

using H = FrameHandler;

// The handler whatever the frame's mode.
constexpr HandlerCell own(H handler) { return {handler, false, true}; }
// Pause and menu by the mode; any other mode runs `handler`.
constexpr HandlerCell after_modes(H handler) { return {handler, true, true}; }
// Pause, menu or answer by the mode.
constexpr HandlerCell by_mode = {H::answer, true, true};
// A type of the other program: shown here by its mode.
constexpr HandlerCell other_program = {H::answer, true, false};
// No handler: the frame waits for a key.
constexpr HandlerCell no_handler = {H::none, false, false};

// A part-1 type: part 1 runs `handler` whatever the mode, while part 2 shows the frame by its mode
// and runs_in is false there.
constexpr FrameTypeRule exercise(int type, H handler) { return {type, own(handler), other_program}; }
// The mirror of exercise: part 2 runs the drill handler and part 1 falls back to the mode. `end`
// reaches both drill_end_of and uses_of.
constexpr FrameTypeRule drill(int type, DrillEnd end) { return {type, other_program, own(H::drill), end}; }

constexpr auto next = DrillEnd::to_frame_param;
constexpr auto right = DrillEnd::on_right;

// Every type that is not a plain pause, menu or answer frame in both programs, in type order.
constexpr FrameTypeRule rules[] = {
    exercise(1, H::break_key),
    exercise(2, H::name),
    exercise(3, H::pause_with_note),
    {4, own(H::leave_only), own(H::leave_only)},
    exercise(5, H::esc_key),
    exercise(6, H::yes_no),
    exercise(25, H::digit_choice),
    exercise(26, H::digit_memory),
    exercise(27, H::break_alarm),
    exercise(28, H::command_simulator),  // TIME
    exercise(29, H::command_simulator),  // DATE
    exercise(30, H::dos_practice),
    {32, by_mode, by_mode, DrillEnd::not_a_drill, true},
    {33, after_modes(H::yes_no), other_program},
    {34, after_modes(H::guided_typing), no_handler},
    // QUEST, from QWERTYUIOP
    drill(35, next),
    drill(36, next),
    drill(37, next),
    drill(38, next),
    drill(39, DrillEnd::right_or_wrong),  // Num Lock: "0" is right, Ins wrong
    // 259, from 1234567890
    drill(40, next),
    drill(41, next),
    drill(42, next),
    drill(43, next),
    drill(44, next),
    drill(45, right),
    // COMPUTE, from CUE
    drill(46, next),
    drill(47, next),
    drill(48, next),
    drill(49, next),
    drill(50, next),
    drill(51, right),
    // MISTAKE, from HISTAKE
    drill(52, next),
    drill(53, next),
    drill(54, right),
    // STRING, from STRUGGLING
    drill(55, next),
    drill(56, next),
    drill(57, next),
    drill(58, right),
    drill(59, right),  // Esc cancels the line
    drill(60, next),   // Ctrl+PrtSc
    {61, by_mode, no_handler},
};

constexpr bool in_type_order() {
  for (std::size_t i = 1; i < std::size(rules); ++i) {
    // Equal neighbours fail as well, so a type entered twice stops the build instead of leaving a
    // second row that the search would never reach.
    if (rules[i - 1].frame_type >= rules[i].frame_type) return false;
  }
  return true;
}
static_assert(in_type_order(), "frame type rules are kept in type order, each type once");

// Its runs_here is true, so runs_in accepts a type without a row in both parts.
constexpr HandlerCell default_cell = by_mode;

// The reference is to a constant with static storage, so callers may keep it.
const HandlerCell& cell_of(Part part, int frame_type) {
  const FrameTypeRule* rule = find_frame_type_rule(frame_type);
  if (rule == nullptr) return default_cell;
  return part == Part::one ? rule->part1 : rule->part2;
}

}  // namespace

const FrameTypeRule* find_frame_type_rule(int frame_type) {
  // The first match wins, which is enough because the assertion above rules out duplicates.
  const auto* it = std::find_if(std::begin(rules), std::end(rules),
                                [frame_type](const FrameTypeRule& r) { return r.frame_type == frame_type; });
  return it == std::end(rules) ? nullptr : it;
}

FrameHandler handler_of(Part part, int frame_type, char frame_mode) {
  const HandlerCell& cell = cell_of(part, frame_type);
  // Type 33 in part 1 gives pause for mode "0" and yes_no for mode "5". Type 61 in part 2 gives
  // none even for mode "0", since its cell doesn't look at modes.
  if (cell.modes_first) {
    if (frame_mode == pause_mode) return H::pause;
    if (frame_mode == menu_mode) return H::menu;
  }
  return cell.handler;
}

bool runs_in(Part part, int frame_type) { return cell_of(part, frame_type).runs_here; }

DrillEnd drill_end_of(int frame_type) {
  const FrameTypeRule* rule = find_frame_type_rule(frame_type);
  return rule == nullptr ? DrillEnd::not_a_drill : rule->drill_end;
}

bool typed_in_capitals(Part part, int frame_type) {
  const FrameTypeRule* rule = find_frame_type_rule(frame_type);
  // The flag belongs to the row, not to a cell, so part 2 has to be excluded here: type 32 is true
  // in part 1 only.
  return part == Part::one && rule != nullptr && rule->typed_in_capitals;
}

// Starts with nothing used and switches on what the handler reads; `frame_type` matters only for
// drills.
HandlerUse uses_of(FrameHandler handler, int frame_type) {
  HandlerUse u;
  switch (handler) {
    case H::pause:
    case H::pause_with_note:
    case H::digit_memory:
    case H::break_alarm:
      u.param = ParamUse::next_frame;
      break;
    case H::esc_key:
      u.input = true;
      u.param = ParamUse::next_frame;
      break;
    case H::menu:
      u.input = true;
      u.param = ParamUse::choice_count;
      u.menu_answer = true;
      break;
    case H::digit_choice:
      u.input = true;
      u.param = ParamUse::choice_count;
      break;
    case H::answer:
      u.input = true;
      u.param = ParamUse::answer_length;
      u.answer = u.on_right = u.on_wrong = true;
      break;
    case H::name:
      u.input = true;
      break;
    case H::break_key:
      u.input = true;
      u.fixed_choices = 2;
      break;
    case H::command_simulator:
      u.fixed_choices = 4;
      break;
    case H::yes_no:
      u.input = true;
      u.answer = u.on_right = u.on_wrong = true;
      break;
    case H::guided_typing:
      u.input = true;
      u.on_right = true;
      break;
    case H::dos_practice:
      u.input = true;
      u.param = ParamUse::try_count;
      u.on_right = true;
      break;
    case H::drill:
      u.input = true;
      // The end decides the fields: type 40 reads frame_param as the next frame, type 45 reads
      // on_right, and type 39 reads both on_right and on_wrong.
      switch (drill_end_of(frame_type)) {
        case DrillEnd::right_or_wrong:
          u.on_right = u.on_wrong = true;
          break;
        case DrillEnd::on_right:
          u.on_right = true;
          break;
        case DrillEnd::to_frame_param:
          u.param = ParamUse::next_frame;
          break;
        case DrillEnd::not_a_drill:
          break;
      }
      break;
    case H::leave_only:
    case H::none:
      break;
  }
  return u;
}

Part program_showing(int part, int number) {
  // Both bounds are inclusive, and any `part` other than 2 gives part one.
  return part == 2 && number >= part2_first_frame && number <= part2_last_frame ? Part::two : Part::one;
}

bool f7_leads_home(int part, int number) {
  return part == 2 && std::find(f7_home_frames.begin(), f7_home_frames.end(), number) != f7_home_frames.end();
}

bool is_foreground_code(std::uint8_t byte) {
  // The size test must come first, as it keeps bytes of 11 and above from indexing past the table.
  // Byte 9 is inside the table but holds no_colour, so it is refused.
  return byte < foreground_code_colours.size() && foreground_code_colours[byte] != no_colour;
}

bool is_background_code(std::uint8_t byte) {
  return byte >= stream_code::first_background && byte < stream_code::first_background + stream_code::background_count;
}

bool is_stream_code(std::uint8_t byte) {
  return is_foreground_code(byte) || byte == stream_code::tab || is_background_code(byte) ||
         byte == stream_code::segment_end;
}

int monochrome_text_attribute(std::uint8_t code, bool reverse_video) {
  // Blinking is a separate bit joined to the base: code 0 gives 7 | 128 = 135, or 112 | 128 = 240
  // in reverse video.
  const int blink = code == 0 ? mono::blinking : 0;
  // Tested before code 2, so intense never replaces reverse: code 2 in reverse video stays 112.
  if (reverse_video) return mono::reverse | blink;
  if (code == 2) return mono::intense;
  return mono::normal | blink;
}

}  // namespace zeft::engine
