// What the practice prompt's DOS keeps from one practice frame to the next while the program runs:
// the machine with its drives, DOS's line editor with its template (F3 at a new frame brings back
// the last line typed at the one before, as the same DOS would), and the keys typed ahead that no
// prompt has read yet. Front-end-free, like the machine.
#pragma once

#include <deque>
#include <memory>

#include "dos/dos_clock.h"
#include "dos/line_editor.h"
#include "dos/machine.h"
#include "platform/key_code.h"

namespace zeft::dos {

struct Session {
  // A whole line's worth: the BIOS kept 15 keys and beeped at more; this holds enough for a fast
  // typist who types a line ahead while DOS writes.
  static constexpr std::size_t most_typed_ahead = 128;

  std::unique_ptr<DosClock> clock;  // before the machine, which refers to it
  std::unique_ptr<Machine> machine;
  LineEditor editor;
  // Keys typed while DOS wrote or the course paused, oldest first, and the frame they were left
  // for: a prompt of another frame does not take them (the frames between had their own keys).
  std::deque<platform::KeyCode> typed_ahead;
  int typed_ahead_for_frame = 0;

  // False when the keys typed ahead are already as many as are kept: the key is dropped.
  bool type_ahead(platform::KeyCode key) {
    if (typed_ahead.size() >= most_typed_ahead) return false;
    typed_ahead.push_back(std::move(key));
    return true;
  }
};

}  // namespace zeft::dos
