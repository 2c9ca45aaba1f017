/*
 * Narrows the plain blink rhythm to what the screen contains, using the same two conditions for
 * the phase and for the wait.
 */
#include "platform/vga/screen_blink.h"

#include <algorithm>

#include "platform/vga/screen_image.h"

namespace zeft::platform {

BlinkPhase shown_blink_phase(const TextScreen& screen, std::int64_t elapsed_ms) {
  BlinkPhase phase = blink_phase_at(elapsed_ms);
  if (!screen.cursor_visible()) phase.cursor_on = false;
  if (!has_blinking_cells(screen)) phase.text_on = true;
  return phase;
}

int ms_until_shown_blink(const TextScreen& screen, std::int64_t elapsed_ms) {
  std::int64_t wait = -1;
  if (screen.cursor_visible()) wait = ms_until_blink_change(elapsed_ms, cursor_blink_frames);
  if (has_blinking_cells(screen)) {
    const std::int64_t text = ms_until_blink_change(elapsed_ms, text_blink_frames);
    // The earlier change wins: at 0 ms the cursor changes after 267 ms and the text after 534, so
    // the wait is 267.
    wait = wait < 0 ? text : std::min(wait, text);
  }
  return static_cast<int>(wait);
}

}  // namespace zeft::platform
