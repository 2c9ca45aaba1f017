// Key input: every key the learner gives passes here, and the hot keys work on every frame (Esc
// home, F7 to the topic, F8 the hint line, F9 the program answers).
#pragma once

#include "engine/engine.h"

namespace zeft::engine {

// One poll: key = the waiting key code or empty. Returns at once.
void poll_key(Engine& e);
void flush_keys(Engine& e);
void read_key(Engine& e);
void await_key(Engine& e);
void hot_keys(Engine& e);
// The hint line of the frame on screen (F8): "ДОС: " and 20 characters, in the background the
// screen already has there; the cursor and the colours are put back afterwards.
void show_hint_line(Engine& e);
// At most 7500 polls that a key ends early. The key that ended it stays in `key` (empty when the
// time ran out), with the hot keys' flags it raised.
void timed_pause(Engine& e);

inline constexpr long timed_pause_polls = 7500;

}  // namespace zeft::engine
