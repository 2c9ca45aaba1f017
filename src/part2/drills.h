// The drills of part 2 (frame types 35-60), run through one entry.
#pragma once

#include "engine/engine.h"

namespace zeft::part2 {

// Runs the drill of the loaded frame's type.
void run_drill(engine::Engine& e);

}  // namespace zeft::part2
