// The part-1 program: its start-up, its dispatch of frames to handlers, and its moving-on checks
// (the leave frames, the other data set, the hand-over to part 2 at its frame 78).
#pragma once

#include "engine/engine.h"
#include "engine/run_part.h"

namespace zeft::part1 {

void start_up(engine::Engine& e);
void dispatch(engine::Engine& e);
// The handler dispatch runs for a frame of this type and mode (nullptr: none of part 1's).
engine::FrameStep handler_for(int frame_type, char frame_mode);
void move_on(engine::Engine& e);

const engine::PartProgram& program();

}  // namespace zeft::part1
