// The checks that keep a course runnable: every reference resolves, every text stays on the screen
// where the engine can erase it again, every frame the engine names exists, every frame's type and
// fields suit the handler of the program that shows it. Given both data sets it also follows the
// references between them and finds the frames that no path reaches.
#pragma once

#include <vector>

#include "course_model.h"
#include "diagnostics.h"

namespace zeft::course {

// At most one data set of each part. Reports into `diagnostics`; nothing is changed.
void check_course(const std::vector<const DataSet*>& data_sets, Diagnostics& diagnostics);

}  // namespace zeft::course
