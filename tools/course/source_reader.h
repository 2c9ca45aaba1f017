// Reading lesson sources: a data set folder (data_set.toml and its topic files) into a DataSet.
// Problems of form (syntax, unknown keys, values of the wrong kind or beyond what a record field
// holds, characters code page 866 lacks, bad markup) are reported here; what the engine would make
// of the values is the checker's business.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "course_model.h"
#include "diagnostics.h"

namespace zeft::course {

inline constexpr const char* data_set_file_name = "data_set.toml";

// nullopt when the folder has no readable data_set.toml (reported).
std::optional<DataSet> read_data_set(const std::filesystem::path& folder, Diagnostics& diagnostics);

// One topic file's text, read into `data_set` (which knows its part); `file` names it in messages.
void read_topic_source(DataSet& data_set, const std::string& file, std::string_view text, Diagnostics& diagnostics);

// The columns a run of renderer bytes takes on the screen (codes take none, the tabulation eight).
int columns_of(std::string_view bytes);

}  // namespace zeft::course
