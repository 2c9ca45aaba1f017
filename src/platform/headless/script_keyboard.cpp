#include "platform/headless/script_keyboard.h"

namespace zeft::platform {

void ScriptKeyboard::type(std::string_view script) {
  const KeyScript parsed = parse_key_script(script);
  if (!parsed.ok()) throw std::invalid_argument("key script: " + parsed.error);
  type(parsed);
}

void ScriptKeyboard::type(const KeyScript& script) {
  items_.insert(items_.end(), script.items.begin(), script.items.end());
}

std::size_t ScriptKeyboard::keys_left() const {
  std::size_t n = 0;
  for (const auto& item : items_) n += item.kind == ScriptItem::Kind::key ? 1 : 0;
  return n;
}

void ScriptKeyboard::spend(long polls) {
  polls_used_ += polls;
  if (time_passed_ && polls > 0) time_passed_(polls);
}

void ScriptKeyboard::settle() {
  while (!items_.empty()) {
    const ScriptItem& front = items_.front();
    if (front.kind == ScriptItem::Kind::hold) {
      shift_ = front.shift;
      items_.pop_front();
    } else if (front.kind == ScriptItem::Kind::end) {
      items_.pop_front();
      throw EndRequest();
    } else {
      return;
    }
  }
}

KeyCode ScriptKeyboard::take_front() {
  KeyCode key = std::move(items_.front().key);
  items_.pop_front();
  if (key_taken_) key_taken_(key);
  return key;
}

KeyCode ScriptKeyboard::poll() {
  settle();
  spend(1);
  if (!items_.empty() && items_.front().kind == ScriptItem::Kind::key && items_.front().ahead) {
    return take_front();
  }
  return {};
}

KeyCode ScriptKeyboard::wait_key() {
  for (;;) {
    settle();
    if (items_.empty()) throw ScriptEnded();
    if (items_.front().kind == ScriptItem::Kind::wait) {
      // A pause that cannot run out: the learner simply types the next key later.
      items_.pop_front();
      continue;
    }
    spend(1);
    return take_front();
  }
}

KeyCode ScriptKeyboard::wait_key_for(long& polls_left) {
  settle();
  if (polls_left <= 0) return {};
  if (items_.empty()) {
    // With no keys left a counted pause simply runs out, for a while: a program that keeps pausing
    // (an alarm that nobody interrupts) is stopped once the idle budget is spent.
    idle_polls_ += polls_left;
    if (idle_polls_ > idle_poll_budget) throw ScriptEnded();
    spend(polls_left);
    polls_left = 0;
    return {};
  }
  if (items_.front().kind == ScriptItem::Kind::wait) {
    items_.pop_front();
    spend(polls_left);
    polls_left = 0;
    return {};
  }
  spend(1);
  --polls_left;
  return take_front();
}

ShiftState ScriptKeyboard::shift_state() {
  // A hold or release at the front happens now; keys behind it wait for the next wait.
  if (!items_.empty() && items_.front().kind == ScriptItem::Kind::hold) {
    shift_ = items_.front().shift;
    items_.pop_front();
  }
  return shift_;
}

}  // namespace zeft::platform
