#include "platform/web/page_keyboard.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/web/browser_bridge.h"

namespace zeft::platform {

void PageKeyboard::take_events(bool may_end) {
  bool hidden = false;
  while (auto event = browser::next_event()) {
    switch (event->kind) {
      case browser::EventKind::focus_lost:
        translator_.focus_lost();
        break;
      case browser::EventKind::key_up:
        translator_.key_up(event->key);
        break;
      case browser::EventKind::page_hidden:
        hidden = true;
        break;
      case browser::EventKind::taken_over:
        end_requested_ = true;
        break;
      case browser::EventKind::key_down: {
        BrowserKeyActions actions;
        translator_.key_down(event->key, actions);
        if (!actions.keys.empty()) {
          const double now = browser::now_ms();
          settle_flood(now);
          last_key_ms_ = now;
          drained_ = false;
        }
        for (auto& key : actions.keys) {
          // A full buffer drops the new key, as the PC's does.
          if (!buffer_.push(std::move(key))) flooded_ = true;
        }
        if (actions.end_request) end_requested_ = true;
        break;
      }
    }
  }
  // The place is kept at once: a page out of sight may be closed before the module runs again.
  if (hidden && keep_place_ && !keeping_place_) {
    keeping_place_ = true;
    keep_place_();
    keeping_place_ = false;
  }
  if (end_requested_ && may_end) throw EndRequest();
}

void PageKeyboard::settle_flood(double now_ms) {
  if (flooded_ && drained_ && now_ms - last_key_ms_ >= flood_quiet_ms) flooded_ = false;
}

bool PageKeyboard::in_flood() {
  settle_flood(browser::now_ms());
  return flooded_;
}

KeyCode PageKeyboard::poll() {
  take_events();
  if (buffer_.empty()) drained_ = true;
  return buffer_.take();
}

ShiftState PageKeyboard::shift_state() {
  take_events();
  return translator_.shift_state();
}

KeyCode PageKeyboard::wait_until(std::optional<double> deadline_ms) {
  for (;;) {
    take_events();
    if (!buffer_.empty()) return buffer_.take();
    drained_ = true;
    const double now = browser::now_ms();
    if (deadline_ms && now >= *deadline_ms) return {};
    display_.refresh();

    int timeout_ms = display_.ms_until_blink();
    if (deadline_ms) {
      const int left_ms = static_cast<int>(std::clamp(std::ceil(*deadline_ms - now), 1.0, 1e6));
      timeout_ms = timeout_ms < 0 ? left_ms : std::min(timeout_ms, left_ms);
    }
    browser::wait_for_event(timeout_ms, !deadline_ms);
  }
}

void PageKeyboard::pass_time(int ms) {
  const double deadline = browser::now_ms() + ms;
  for (;;) {
    take_events(false);
    const double now = browser::now_ms();
    if (now >= deadline) return;
    display_.refresh();
    int timeout_ms = static_cast<int>(std::clamp(std::ceil(deadline - now), 1.0, 1e6));
    if (const int blink_ms = display_.ms_until_blink(); blink_ms >= 0) timeout_ms = std::min(timeout_ms, blink_ms);
    browser::wait_for_event(timeout_ms, false);
  }
}

KeyCode PageKeyboard::wait_key() {
  // The learner reads the screen now, and may close the tab with no later word: a write begun as
  // the page goes (pagehide) does not always reach the storage before the page is gone, so the
  // place is kept ahead, before each wait with no end. The record is stored only when it changes.
  take_events();
  if (buffer_.empty() && keep_place_ && !keeping_place_) {
    keeping_place_ = true;
    keep_place_();
    keeping_place_ = false;
  }
  return wait_until(std::nullopt);
}

KeyCode PageKeyboard::wait_key_for(long& polls_left) {
  if (polls_left <= 0) {
    take_events();
    return {};
  }
  constexpr double poll_ms = std::chrono::duration<double, std::milli>(poll_period).count();
  const double start = browser::now_ms();
  KeyCode key = wait_until(start + poll_ms * static_cast<double>(polls_left));
  if (key.empty()) {
    polls_left = 0;
    return key;
  }
  // The poll that found the key counts.
  const long used = static_cast<long>((browser::now_ms() - start) / poll_ms) + 1;
  polls_left -= std::min(used, polls_left);
  return key;
}

}  // namespace zeft::platform
