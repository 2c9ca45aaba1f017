// The line editor through which the learner types answers, names and commands.
#pragma once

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

// Reads a line into input_line at (row, col), taking at most input_room characters.
void line_input(Engine& e);
// The same in `field`: row, col and input_room are set to it first.
void line_input(Engine& e, LineField field);
void line_input_more(Engine& e);
void trim_line(Engine& e);

}  // namespace zeft::engine
