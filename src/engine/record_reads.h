// Reading the records of the course data files. A course file that is missing, or a record that
// lies beyond its end, ends the run with one sentence for the learner (CourseError) instead of
// showing garbage.
#pragma once

#include "platform/record_file.h"

namespace zeft::engine {

// The file name as the learner knows it ("PC2DR1").
std::string course_file_name(const platform::RecordFile& file);

// The sentence for a course data file larger than course_file_size_limit, by its name.
std::string too_large_course_file(const std::string& name);

// Opens a course data file of the course folder and holds it in memory (RecordFile::hold); a
// missing file, or one beyond course_file_size_limit, is a CourseError.
platform::RecordFile open_course_file(const std::filesystem::path& path, std::size_t record_length);

// Reads record n into the file's buffer; any failure is a CourseError naming the file and record.
void read_course_record(platform::RecordFile& file, long n);

}  // namespace zeft::engine
