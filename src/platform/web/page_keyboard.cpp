#include "platform/web/page_keyboard.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/web/browser_bridge.h"

namespace zeft::platform {

void PageKeyboard::act(const BrowserKeyActions& actions) {
  for (const auto& key : actions.keys) type(key);
  if (actions.end_request) request_end();
}

void PageKeyboard::take_input(bool) {
  bool hidden = false;
  while (auto event = browser::next_event()) {
    switch (event->kind) {
      case browser::EventKind::focus_lost:
        translator_.focus_lost();
        break;
      case browser::EventKind::key_up:
        act(translator_.key_up(event->key));
        break;
      case browser::EventKind::page_hidden:
        hidden = true;
        break;
      case browser::EventKind::taken_over:
        request_end();
        break;
      case browser::EventKind::key_down: {
        BrowserKeyActions actions;
        translator_.key_down(event->key, actions);
        act(actions);
        break;
      }
    }
  }
  // The place is kept at once: a page out of sight may be closed before the module runs again.
  if (hidden) keep_place();
}

void PageKeyboard::keep_place() {
  if (!keep_place_ || keeping_place_) return;
  keeping_place_ = true;
  keep_place_();
  keeping_place_ = false;
}

TypeAheadKeyboard::Clock::time_point PageKeyboard::now() {
  return Clock::time_point(
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(browser::now_ms())));
}

ShiftState PageKeyboard::shift_state() {
  take(false);
  return translator_.shift_state();
}

void PageKeyboard::wait_for_input(std::optional<Clock::time_point> deadline) {
  display_.refresh();
  int timeout_ms = display_.ms_until_blink();
  if (deadline) {
    const double left = std::chrono::duration<double, std::milli>(*deadline - now()).count();
    const int left_ms = static_cast<int>(std::clamp(std::ceil(left), 1.0, 1e6));
    timeout_ms = timeout_ms < 0 ? left_ms : std::min(timeout_ms, left_ms);
  }
  browser::wait_for_event(timeout_ms, !deadline);
}

void PageKeyboard::pass_time(int ms) {
  const auto deadline = now() + std::chrono::milliseconds(ms);
  for (;;) {
    gather();
    if (now() >= deadline) return;
    wait_for_input(deadline);
  }
}

KeyCode PageKeyboard::wait_key() {
  // The learner reads the screen now, and may close the tab with no later word: a write begun as
  // the page goes (pagehide) does not always reach the storage before the page is gone, so the
  // place is kept ahead, before each wait with no end. The record is stored only when it changes.
  take(false);
  if (keys_waiting() == 0) keep_place();
  return TypeAheadKeyboard::wait_key();
}

}  // namespace zeft::platform
