// Running one part program from its start to its hand-over, and every other way out: the end of
// the run that the front-end asks for keeps the learner's place, bad course data is reported in
// one sentence after the terminal is restored, and nothing escapes as a crash.
#pragma once

#include "engine/engine.h"
#include "engine/frame_loop.h"
#include "engine/part_exit_codes.h"
#include "engine/part_program.h"
#include "platform/frontend.h"

namespace zeft::engine {

// What the end of a run that the host asked for (F10, a signal) writes: the learner's place, as a
// move to a leave frame keeps it, once the learner is past the name frame; inside part 2's drills
// the place kept is frame 78, the one frame of part 2 that a resume can reach. The engine state is
// left as it was but for the record's fields, so that a run may go on after it.
void keep_place_at_end(Engine& e);

// Runs the program on the front-end's machine and gives the exit code. A program object serves
// one run.
int run_part(platform::Frontend& frontend, PartProgram& program);

}  // namespace zeft::engine
