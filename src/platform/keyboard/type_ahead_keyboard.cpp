/*
 * Buffers typed keys and hands them out through polls and waits, which pass through take() first,
 * so new input is gathered and an end request is thrown before a key leaves the buffer. type()
 * records drops and key times while the readers record that the buffer was found empty; together
 * these decide when a flood ends.
 */
#include "platform/keyboard/type_ahead_keyboard.h"

#include <algorithm>
#include <utility>

namespace zeft::platform {

void TypeAheadKeyboard::type(KeyCode key) {
  const auto at = now();
  // Must run before last_key_ moves to this key, or the quiet time would always measure zero.
  settle_flood(at);
  last_key_ = at;
  drained_ = false;
  if (buffer_.push(std::move(key))) return;
  ++dropped_;
  if (!std::exchange(flooded_, true)) flood_began_ = true;
}

void TypeAheadKeyboard::settle_flood(Clock::time_point at) {
  if (flooded_ && drained_ && at - last_key_ >= flood_quiet) flooded_ = false;
}

bool TypeAheadKeyboard::in_flood() {
  settle_flood(now());
  return flooded_;
}

void TypeAheadKeyboard::announce_flood() {
  if (std::exchange(flood_began_, false) && buffer_full_) buffer_full_();
}

void TypeAheadKeyboard::gather() {
  take_input(false);
  announce_flood();
}

void TypeAheadKeyboard::take(bool for_poll) {
  if (end_requested_) throw EndRequest();
  take_input(for_poll);
  announce_flood();
  if (end_requested_) throw EndRequest();
}

KeyCode TypeAheadKeyboard::poll() {
  take(true);
  KeyCode key = buffer_.take();
  if (key.empty()) drained_ = true;
  return key;
}

KeyCode TypeAheadKeyboard::wait_until(std::optional<Clock::time_point> deadline) {
  for (;;) {
    take(false);
    if (!buffer_.empty()) return buffer_.take();
    drained_ = true;
    if (deadline && now() >= *deadline) return {};
    wait_for_input(deadline);
  }
}

KeyCode TypeAheadKeyboard::wait_key() { return wait_until(std::nullopt); }

KeyCode TypeAheadKeyboard::wait_key_for(long& polls_left) {
  if (polls_left <= 0) {
    take(false);
    return {};
  }
  const auto start = now();
  KeyCode key = wait_until(start + poll_period * polls_left);
  if (key.empty()) {
    polls_left = 0;
    return key;
  }
  // The polls made until the key was found, that one included.
  const long used = static_cast<long>((now() - start) / poll_period) + 1;
  // With 10 polls left and a key after 3.5 periods, used is 4 and 6 remain; the min stops the
  // count at zero.
  polls_left -= std::min(used, polls_left);
  return key;
}

}  // namespace zeft::platform
