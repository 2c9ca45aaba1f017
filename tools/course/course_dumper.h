// Turning record files back into a data set: the frames, their text streams as pieces, their
// feedback lines and hints, read the way the engine reads them.
#pragma once

#include "course_model.h"
#include "data_set_image.h"

namespace zeft::course {

// Frame records that are all zero are unused numbers and give no frame.
DataSet decode_data_set(const DataSetImage& image);

}  // namespace zeft::course
