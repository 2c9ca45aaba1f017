// The frame that only Esc and F7 leave (frame type 4 in both part programs).
#pragma once

#include "engine/engine.h"

namespace zeft::engine {

// Waits for keys until Esc or F7; every other key, F9 included, is ignored, F8 shows the hint.
void leave_only_frame(Engine& e);

}  // namespace zeft::engine
