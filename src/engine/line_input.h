// The line editor through which the learner types answers, names and commands.
#pragma once

#include <string>

#include "engine/engine.h"

namespace zeft::engine {

// Where the learner types: the field's first cell and how many characters it takes.
struct LineField {
  int row = 1;
  int col = 1;
  int room = 0;
  // The keys typed before the field was shown are kept for it, as DOS keeps what is typed ahead
  // of its prompt (the TIME and DATE exercises); otherwise they are dropped first.
  bool keeps_typed_ahead = false;
};

// What the line editor holds while it reads a line: the line so far, the cells of the field still
// free for it, and whether only blanks have come yet (leading blanks are dropped).
struct LineEdit {
  std::string input_line;
  int input_room = 0;
  int line_start = 1;
};

// Reads a line in `field`, from its first cell (the shared position row, col is set to it),
// taking at most field.room characters. The line is the result's input_line; after Enter its
// trailing blanks are dropped, after a hot key it is as typed.
LineEdit line_input(Engine& e, LineField field);
// Goes on reading `edit` at the shared position, where a hot key ended it.
void line_input_more(Engine& e, LineEdit& edit);
void trim_line(LineEdit& edit);

}  // namespace zeft::engine
