// The part-2 program: its start-up at frame 78 of the part-2 data set, its dispatch of frames to
// the drills, and its moving-on checks (the leave frame, and the hand-back to the launcher when
// the course leaves frames 78-110). The drills keep nothing from one frame to the next beside the
// engine state.
#pragma once

#include "engine/engine.h"
#include "engine/part_program.h"

namespace zeft::part2 {

// The handler dispatch runs for a frame of this type and mode (nullptr: none of part 2's).
engine::FrameStep handler_for(int frame_type, char frame_mode);

class Part2Program : public engine::PartProgram {
 public:
  Part2Program() : PartProgram(engine::Part::two) {}

  void start_up(engine::Engine& e) override;
  void dispatch(engine::Engine& e) override;
  void move_on(engine::Engine& e) override;
};

}  // namespace zeft::part2
