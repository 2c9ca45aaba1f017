// The drills of frame types 35 to 60, as data: each type is a fixed script of drill steps with the
// texts they type, recall or draw; how a drill moves on when its script is done is its row of the
// frame-type table (engine/course_rules.h). The drills whose course is not a straight line of
// steps (37 and 38, 39, 56, 57, 59) have handlers of their own (own_drills.h) and appear here by
// name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/engine.h"
#include "platform/key_code.h"

namespace zeft::part2 {

enum class DrillOp {
  type,       // typing step with `text`
  enter,      // typing step with Enter alone: the line ends
  recall,     // F1 step: F1 brings back `text`
  at_sign,    // F5 step: "@"
  named_key,  // named-key step: the extended key `scan`, called `text` in the prompt
  ins,        // Ins step
  del,        // Del step (it loads the drill position itself and sets next_frame)
  draw,       // `text` written at the drill position, the cursor visible; col moves past it
  next_cell,  // col + 1: go on along the row after a recalled character
};

struct DrillStep {
  DrillOp op;
  std::string_view text = {};  // UTF-8
  std::uint8_t scan = 0;
};

using DrillHandler = void (*)(engine::Engine&);

inline constexpr std::size_t max_drill_steps = 5;

struct Drill {
  int frame_type;
  DrillHandler own_handler = nullptr;  // when set, the drill is this function and not the script
  std::array<DrillStep, max_drill_steps> steps = {};
  std::size_t step_count = 0;
};

inline constexpr int first_drill_type = 35;
inline constexpr int last_drill_type = 60;

// Indexed by frame_type - first_drill_type.
extern const std::array<Drill, last_drill_type - first_drill_type + 1> drill_table;

// The drill of `frame_type`, or nullptr outside 35-60.
const Drill* find_drill(int frame_type);

// Runs one drill on the loaded frame: loads the drill position, runs the steps and moves on by the
// drill's end in the frame-type table, or returns at once when a step was interrupted.
void run_scripted_drill(engine::Engine& e, const Drill& drill);

}  // namespace zeft::part2
