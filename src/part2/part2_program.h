// The part-2 program: its start-up at frame 78 of the part-2 data set, its dispatch of frames to
// the drills, and its moving-on checks (the leave frame, and the hand-back to the launcher when
// the course leaves frames 78-110).
#pragma once

#include "engine/engine.h"
#include "engine/run_part.h"

namespace zeft::part2 {

void start_up(engine::Engine& e);
void dispatch(engine::Engine& e);
// The handler dispatch runs for a frame of this type and mode (nullptr: none of part 2's).
engine::FrameStep handler_for(int frame_type, char frame_mode);
void move_on(engine::Engine& e);

const engine::PartProgram& program();

}  // namespace zeft::part2
