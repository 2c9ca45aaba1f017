// The blink a display shows of a screen: the VGA rhythm of blink_phase.h, kept still where the
// screen gives it nothing to move (a hidden cursor stays dark, text shows while no cell blinks),
// so that a display that rests redraws and wakes only for what really changes.
#pragma once

#include <cstdint>

#include "platform/text_screen.h"
#include "platform/vga/blink_phase.h"

namespace zeft::platform {

// The phase to draw `screen` in, `elapsed_ms` after the display started.
BlinkPhase shown_blink_phase(const TextScreen& screen, std::int64_t elapsed_ms);

// Milliseconds until that phase next changes; -1 when nothing on the screen blinks.
int ms_until_shown_blink(const TextScreen& screen, std::int64_t elapsed_ms);

}  // namespace zeft::platform
