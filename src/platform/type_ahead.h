// The keyboard's type-ahead buffer: keys wait in order until a poll takes them. It is bounded, as
// the PC's was (15 keys), so that a huge paste cannot grow memory without limit: a key that finds
// the buffer full is dropped.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/key_code.h"

namespace zeft::platform {

class TypeAhead {
 public:
  static constexpr std::size_t capacity = 64;

  // False when the buffer was full and the key was dropped.
  bool push(KeyCode key) {
    if (keys_.size() >= capacity) return false;
    keys_.push_back(std::move(key));
    return true;
  }
  // The oldest key, or an empty code.
  KeyCode take() {
    if (keys_.empty()) return {};
    KeyCode key = std::move(keys_.front());
    keys_.pop_front();
    return key;
  }
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  void clear() { keys_.clear(); }

 private:
  std::deque<KeyCode> keys_;
};

}  // namespace zeft::platform
