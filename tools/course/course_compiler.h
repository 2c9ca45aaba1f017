// Compiling a data set into its record files: frame records at their numbers (unused numbers as
// zero records), the frames' text streams and feedback lines laid out in the text file in frame
// order (identical runs of feedback lines stored once), and the hint records.
#pragma once

#include "course_model.h"
#include "data_set_image.h"
#include "diagnostics.h"

namespace zeft::course {

// The data set should have passed the checker; what still cannot be stored (a text too long for
// its records) is reported here.
DataSetImage compile_data_set(const DataSet& data_set, Diagnostics& diagnostics);

// The text stream of a frame's pieces: row, column, bytes and segment end per piece, then the
// text end.
std::string text_stream_of(const std::vector<TextPiece>& pieces);

}  // namespace zeft::course
