// A part-2 engine on the headless front-end over the drill course: a test loads a frame as the
// frame loop does, types keys and runs the frame's drill, then looks at the screen, the sounds and
// next_frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "drill_course.h"
#include "engine/engine.h"
#include "platform/headless/headless_machine.h"

namespace zeft::part2::testing {

class DrillRig {
 public:
  DrillRig();
  DrillRig(const DrillRig&) = delete;
  DrillRig& operator=(const DrillRig&) = delete;

  // Loads and draws `frame` (as the frame loop does when it moves to it), types `keys` and runs the
  // frame's drill. True when the drill returned; false when it was still waiting for a key when
  // the keys ran out.
  bool run(int frame, std::string_view keys);
  // Runs the drill of the frame already on the screen again, as the frame loop does when the drill
  // left next_frame unchanged.
  bool run_again(std::string_view keys);

  // `length` cells of `row` from `col`, as UTF-8.
  std::string text_at(int row, int col, int length);
  // Row 25 as UTF-8 without its trailing blanks.
  std::string status_line();
  int beeps() { return machine_.speaker().beeps(); }
  platform::TextScreen& screen() { return machine_.screen(); }
  engine::Engine& engine() { return *engine_; }
  platform::HeadlessMachine& machine() { return machine_; }

 private:
  TempFolder folder_;
  platform::HeadlessMachine machine_;
  std::unique_ptr<engine::Engine> engine_;
};

std::string trim_right(std::string text);

}  // namespace zeft::part2::testing
