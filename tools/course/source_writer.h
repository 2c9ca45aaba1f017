// Writing a data set as lesson sources, in the form course/README.md describes: building what is
// written gives the record files that the data set compiles to, byte for byte.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "course_model.h"

namespace zeft::course {

// File name -> content: data_set.toml, and one topic file per topic frame ("topic-004.toml"; frames
// without a topic go to "frames.toml").
std::map<std::string, std::string> write_sources(const DataSet& data_set);

// Writes the files of write_sources into `folder`. A folder that already holds .toml files is
// refused unless `replace` is set, which removes them first. Returns an empty string, or what went
// wrong.
std::string write_source_folder(const DataSet& data_set, const std::filesystem::path& folder, bool replace);

// Whether the pieces can be written as a picture that reads back to the same pieces.
bool fits_picture(const std::vector<TextPiece>& pieces);

}  // namespace zeft::course
