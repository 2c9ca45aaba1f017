// The names of the course's files in its folder, by which the programs start each other and open
// their data: the three programs, the data files of the two data sets and the learner file. The
// programs, the `zeft` command, the page, the course tool and the build (course_files.cmake reads
// this file) all take them from here.
#pragma once

#include <array>

namespace zeft::platform {

// The program the learner starts; it runs part 1, and the part programs hand over to each other.
inline constexpr const char* launcher_program = "ZEFT";
inline constexpr const char* part1_program = "ZEFT-1";
inline constexpr const char* part2_program = "ZEFT-2";
inline constexpr std::array<const char*, 3> course_programs = {launcher_program, part1_program, part2_program};

// The files of a data set: frame records, text and message records, hint records, and the disks
// and goals of its DOS practice frames.
struct DataSetFiles {
  const char* frame_file;
  const char* text_file;
  const char* hint_file;
  const char* practice_file;
};
// Index 0: the part-1 data set; 1: the part-2 data set.
inline constexpr DataSetFiles data_set_files[2] = {
    {"PC2DR1", "PC2SCN1", "PC2REF1", "PC2DOS1"},
    {"PC2DR2", "PC2SCN2", "PC2REF2", "PC2DOS2"},
};
// Every course data file, the part-1 data set's first.
inline constexpr std::array<const char*, 8> course_data_files = {
    data_set_files[0].frame_file,    data_set_files[0].text_file,    data_set_files[0].hint_file,
    data_set_files[0].practice_file, data_set_files[1].frame_file,   data_set_files[1].text_file,
    data_set_files[1].hint_file,     data_set_files[1].practice_file};

// The learner record: the learner's name and place in the course.
inline constexpr const char* learner_file_name = "NAME";

}  // namespace zeft::platform
