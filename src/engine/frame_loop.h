// The frame loop shared by both part programs: load a frame, dispatch it, move on. The part
// supplies its dispatch and its moving-on checks.
#pragma once

#include "engine/engine.h"

namespace zeft::engine {

using FrameStep = void (*)(Engine&);

// Runs until the program replaces itself (run_program) or the run is ended (EndRequest).
void frame_loop(Engine& e, FrameStep dispatch, FrameStep move_on);

}  // namespace zeft::engine
