// Taking jump descriptors with their feedback lines and tunes, and the answer frame.
#pragma once

#include "engine/course_records.h"
#include "engine/engine.h"

namespace zeft::engine {

inline constexpr const char* right_tune = "O3L16CL2F";
inline constexpr const char* wrong_tune = "O1L16CO0L2C";

void take_key_choice(Engine& e);
void take_choice(Engine& e);
void take_on_right(Engine& e);
void take_on_wrong(Engine& e);
void take_jump(Engine& e, const JumpDescriptor& jump);
void show_feedback(Engine& e, int first_record, int lines, int tune);
void ask_answer(Engine& e);

}  // namespace zeft::engine
