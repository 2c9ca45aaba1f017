// The checks of a practice frame's disks and goal: that they can be stored (8.3 names, what fits
// a 360 KB disk), and that the goal is one a command can reach.
#pragma once

#include <string>

#include "course_model.h"
#include "diagnostics.h"

namespace zeft::course {

// `what` names the frame in messages.
void check_practice_frame(const Frame& frame, const std::string& what, Diagnostics& diagnostics);

}  // namespace zeft::course
