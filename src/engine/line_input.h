// The line editor through which the learner types answers, names and commands.
#pragma once

#include "engine/engine.h"

namespace zeft::engine {

void line_input(Engine& e);
void line_input_more(Engine& e);
void trim_line(Engine& e);

}  // namespace zeft::engine
