// Where a practice frame's disks and goal come from: the practice file of the open data set, read
// when such a frame is shown, and the machine the program keeps for all its practice frames.
#pragma once

#include "course_data/practice_file.h"
#include "dos/machine.h"
#include "dos/session.h"
#include "engine/engine.h"

namespace zeft::part1 {

// The entry of frame next_frame in the practice file of the open data set. A missing or damaged
// file, or a frame the file does not know, is a CourseError.
course_data::PracticeFrame read_practice_frame(engine::Engine& e);

// Makes `practice`, the DOS the program keeps, ready for `frame`: its clock the course clock, its
// machine made anew with the frame's disks when the frame asks for fresh ones or there is none
// yet (an unlabelled empty disk in A: when the frame names none).
void prepare_practice(engine::Engine& e, dos::Session& practice, const course_data::PracticeFrame& frame);

}  // namespace zeft::part1
