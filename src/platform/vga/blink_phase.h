// The two blink rhythms of the VGA text mode, counted in frames of a 60 Hz display: the cursor is
// lit for 16 frames and dark for 16, blinking characters show for 32 frames and hide for 32.
#pragma once

#include <cstdint>

namespace zeft::platform {

struct BlinkPhase {
  bool cursor_on = true;  // the cursor is lit
  bool text_on = true;    // blinking characters show
  friend bool operator==(const BlinkPhase&, const BlinkPhase&) = default;
};

inline constexpr int blink_frame_hz = 60;
inline constexpr int cursor_blink_frames = 16;
inline constexpr int text_blink_frames = 32;

constexpr std::int64_t blink_frame_at(std::int64_t elapsed_ms) { return elapsed_ms * blink_frame_hz / 1000; }

// The phase `elapsed_ms` after the display started.
constexpr BlinkPhase blink_phase_at(std::int64_t elapsed_ms) {
  const std::int64_t frame = blink_frame_at(elapsed_ms);
  return BlinkPhase{(frame / cursor_blink_frames) % 2 == 0, (frame / text_blink_frames) % 2 == 0};
}

// Milliseconds from `elapsed_ms` until the rhythm of `frames` frames next changes (at least 1).
constexpr std::int64_t ms_until_blink_change(std::int64_t elapsed_ms, int frames) {
  const std::int64_t next_frame = (blink_frame_at(elapsed_ms) / frames + 1) * frames;
  // The first millisecond at which blink_frame_at reaches next_frame.
  const std::int64_t at_ms = (next_frame * 1000 + blink_frame_hz - 1) / blink_frame_hz;
  return at_ms > elapsed_ms ? at_ms - elapsed_ms : 1;
}

}  // namespace zeft::platform
