/*
 * Queues the key codes that SDL's events yield and keeps the display current meanwhile. Each read
 * first drains SDL's queue into the translator and the buffer, and an end request noted on the way
 * is thrown only after the drain. A wait then alternates between showing the screen and sleeping
 * until an event, a blink change or the deadline.
 */
#include "platform/window/window_keyboard.h"

#include <algorithm>

namespace zeft::platform {

void WindowKeyboard::take(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT && display_) display_->window_event(event.window);
  KeyActions actions;
  translator_.translate(event, actions);
  for (auto& key : actions.keys) {
    // A full buffer drops the new key, as the PC's does.
    if (buffer_.size() < type_ahead_limit) buffer_.push_back(std::move(key));
  }
  if (actions.toggle_full_screen && display_) display_->toggle_full_screen();
  if (actions.end_request) end_requested_ = true;
}

void WindowKeyboard::take_events() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) take(event);
  if (end_requested_) throw EndRequest();
}

KeyCode WindowKeyboard::take_key() {
  KeyCode key = std::move(buffer_.front());
  buffer_.pop_front();
  return key;
}

KeyCode WindowKeyboard::poll() {
  take_events();
  if (display_) display_->refresh(false);
  if (buffer_.empty()) return {};
  return take_key();
}

ShiftState WindowKeyboard::shift_state() {
  take_events();
  if (display_) display_->refresh(false);
  return translator_.shift_state();
}

KeyCode WindowKeyboard::wait_until(std::optional<Clock::time_point> deadline) {
  for (;;) {
    take_events();
    // Tested before the deadline, so a key that arrived in time is still delivered when the wait
    // wakes late.
    if (!buffer_.empty()) return take_key();
    const auto now = Clock::now();
    if (deadline && now >= *deadline) return {};
    if (display_) display_->refresh(true);

    int timeout_ms = display_ ? display_->ms_until_blink() : -1;
    if (deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count();
      // The cap keeps the value within an int; a longer wait just goes round the loop again.
      const int left_ms = static_cast<int>(std::clamp<long long>(left, 1, 1'000'000));
      timeout_ms = timeout_ms < 0 ? left_ms : std::min(timeout_ms, left_ms);
    }
    SDL_Event event;
    const int got = timeout_ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout_ms);
    if (got) take(event);
  }
}

KeyCode WindowKeyboard::wait_key() { return wait_until(std::nullopt); }

KeyCode WindowKeyboard::wait_key_for(long& polls_left) {
  if (polls_left <= 0) {
    take_events();
    return {};
  }
  const auto start = Clock::now();
  const auto deadline = start + poll_period * polls_left;
  KeyCode key = wait_until(deadline);
  if (key.empty()) {
    polls_left = 0;
    return key;
  }
  // The poll that found the key counts.
  const long used = static_cast<long>((Clock::now() - start) / poll_period) + 1;
  // A key after 2.5 periods uses 2 + 1 = 3 polls. The minimum keeps the count from going below
  // zero when the key comes at the very end.
  polls_left -= std::min(used, polls_left);
  return key;
}

}  // namespace zeft::platform
