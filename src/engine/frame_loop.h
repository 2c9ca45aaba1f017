// The frame loop shared by both part programs: load a frame, dispatch it, move on. The part
// program supplies its dispatch and its moving-on checks.
#pragma once

#include "engine/engine.h"
#include "engine/part_program.h"

namespace zeft::engine {

// Runs until the program replaces itself (run_program) or the run is ended (EndRequest).
void frame_loop(Engine& e, PartProgram& program);

}  // namespace zeft::engine
