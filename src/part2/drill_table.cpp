#include "part2/drill_table.h"

#include "engine/answers.h"
#include "engine/course_rules.h"
#include "engine/drill_steps.h"
#include "part2/own_drills.h"

namespace zeft::part2 {

namespace {

using platform::scan::ctrl_prtsc;
using platform::scan::f3;

constexpr DrillStep type(std::string_view text) { return {DrillOp::type, text}; }
constexpr DrillStep enter() { return {DrillOp::enter}; }
constexpr DrillStep recall(std::string_view text) { return {DrillOp::recall, text}; }
constexpr DrillStep at_sign() { return {DrillOp::at_sign}; }
constexpr DrillStep named_key(std::string_view name, std::uint8_t scan) { return {DrillOp::named_key, name, scan}; }
constexpr DrillStep ins() { return {DrillOp::ins}; }
constexpr DrillStep del() { return {DrillOp::del}; }
constexpr DrillStep draw(std::string_view text) { return {DrillOp::draw, text}; }
constexpr DrillStep next_cell() { return {DrillOp::next_cell}; }

template <typename... Steps>
constexpr Drill script(int frame_type, Steps... steps) {
  static_assert(sizeof...(Steps) <= max_drill_steps);
  return Drill{frame_type, nullptr, {steps...}, sizeof...(Steps)};
}
constexpr Drill own(int frame_type, DrillHandler handler) { return Drill{frame_type, handler}; }

}  // namespace

// Each lesson starts with a type-and-F5 drill on a word; the drills after it bring parts of that
// word back with the editing keys until a new word stands on the line, which Enter ends.
constexpr std::array<Drill, last_drill_type - first_drill_type + 1> drill_table = {{
    // QUEST, from QWERTYUIOP
    script(35, type("QWERTYUIOP"), at_sign()),
    script(36, recall("Q")),
    own(37, quest_letter_drill),  // U, then F1: E
    own(38, quest_letter_drill),  // S, then F1: T, then Enter
    own(39, num_lock_ins_drill),
    // 259, from 1234567890: each Del leaves out one character
    script(40, type("1234567890"), at_sign()),
    script(41, del()),
    script(42, recall("2")),
    script(43, del(), del(), recall("5")),
    script(44, del(), del(), del(), recall("9")),
    script(45, enter()),
    // COMPUTE, from CUE: Ins puts characters in between
    script(46, type("CUE"), at_sign()),
    script(47, recall("C")),
    script(48, ins(), type("OMP"), ins()),
    script(49, recall("U")),
    script(50, ins(), type("T")),
    script(51, recall("E"), next_cell(), enter()),
    // MISTAKE, from HISTAKE: one character typed over, F3 brings the rest
    script(52, type("HISTAKE"), at_sign()),
    script(53, type("M")),
    script(54, named_key("F3", f3), draw("ISTAKE"), enter()),
    // STRING, from STRUGGLING: F2 and F4 recall up to and skip up to a character
    script(55, type("STRUGGLING"), at_sign()),
    own(56, f2_drill),
    own(57, f4_drill),
    script(58, named_key("F3", f3), draw("ING"), enter()),
    own(59, esc_drill),
    // Ctrl+PrtSc: only the extended code counts, never the letter "r" of the same number
    script(60, named_key("Ctrl вместе с PrtSc             ", ctrl_prtsc)),
}};

constexpr bool table_in_type_order() {
  for (std::size_t i = 0; i < drill_table.size(); ++i) {
    if (drill_table[i].frame_type != first_drill_type + static_cast<int>(i)) return false;
  }
  return true;
}
static_assert(table_in_type_order(), "drill_table is indexed by frame_type - first_drill_type");

const Drill* find_drill(int frame_type) {
  if (frame_type < first_drill_type || frame_type > last_drill_type) return nullptr;
  return &drill_table[static_cast<std::size_t>(frame_type - first_drill_type)];
}

namespace {

engine::StepEnd run_step(engine::Engine& e, const DrillStep& step) {
  using engine::StepEnd;
  switch (step.op) {
    case DrillOp::type:
      return engine::typing_step(e, engine::system_text(step.text));
    case DrillOp::enter:
      return engine::typing_step(e, std::string(1, platform::chr::enter));
    case DrillOp::recall:
      return engine::f1_step(e, engine::system_text(step.text));
    case DrillOp::at_sign:
      return engine::f5_step(e);
    case DrillOp::named_key:
      return engine::named_key_step(e, engine::system_text(step.text), step.scan);
    case DrillOp::ins:
      return engine::ins_step(e);
    case DrillOp::del:
      return engine::del_step(e);
    case DrillOp::draw: {
      const std::string& text = engine::system_text(step.text);
      e.screen().locate(e.row, e.col);
      e.screen().show_cursor(true);
      e.screen().print(text);
      e.col += static_cast<int>(text.size());
      return StepEnd::completed;
    }
    case DrillOp::next_cell:
      e.col += 1;
      return StepEnd::completed;
  }
  return StepEnd::completed;
}

}  // namespace

void run_scripted_drill(engine::Engine& e, const Drill& drill) {
  e.row = e.frame().input_row();
  e.col = e.frame().input_col();
  for (std::size_t i = 0; i < drill.step_count; ++i) {
    if (run_step(e, drill.steps[i]) == engine::StepEnd::interrupted) return;
  }
  if (engine::drill_end_of(drill.frame_type) == engine::DrillEnd::on_right) {
    engine::take_on_right(e);
  } else {
    e.next_frame = e.frame().frame_param();
  }
}

}  // namespace zeft::part2
