// The pause prompt and the topic menu.
#pragma once

#include "engine/engine.h"

namespace zeft::engine {

void pause_prompt(Engine& e);
void topic_menu(Engine& e);

}  // namespace zeft::engine
