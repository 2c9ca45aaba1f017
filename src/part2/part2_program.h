// The part-2 program: its start-up at frame 78 of the part-2 data set, its dispatch of frames to
// the drills, and its moving-on checks (the leave frame, and the hand-back to the launcher when
// the course leaves frames 78-110).
#pragma once

#include "engine/engine.h"
#include "engine/run_part.h"

namespace zeft::part2 {

void start_up(engine::Engine& e);
void dispatch(engine::Engine& e);
void move_on(engine::Engine& e);

const engine::PartProgram& program();

}  // namespace zeft::part2
