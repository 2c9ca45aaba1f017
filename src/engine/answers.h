// Taking jump descriptors with their feedback lines and tunes, and the answer frame.
#pragma once

#include "course_data/course_records.h"
#include "engine/engine.h"

namespace zeft::engine {

inline constexpr const char* right_tune = "O3L16CL2F";
inline constexpr const char* wrong_tune = "O1L16CO0L2C";

// How the feedback of a jump to another frame gives way: after a pause that a key ends early (the
// key stays in `key`), or at once, for a learner who has already typed ahead at the practice
// prompt, which keeps those keys for the next frame's prompt.
enum class FeedbackPause { until_key, none };

void take_key_choice(Engine& e);
// Choice choice_no of the frame record (1-9).
void take_choice(Engine& e, int choice_no);
void take_on_right(Engine& e, FeedbackPause pause = FeedbackPause::until_key);
void take_on_wrong(Engine& e);
void take_jump(Engine& e, const JumpDescriptor& jump, FeedbackPause pause = FeedbackPause::until_key);
void show_feedback(Engine& e, int first_record, int lines, int tune, FeedbackPause pause = FeedbackPause::until_key);
void ask_answer(Engine& e);

}  // namespace zeft::engine
