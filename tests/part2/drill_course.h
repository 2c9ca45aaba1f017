// A small part-2 course for the drill tests: the five lessons, the Ins, Esc and Ctrl+PrtSc drills,
// laid out so that each lesson's frames continue one line, from frame 78 to a last frame that
// leads out of part 2.
#pragma once

#include <filesystem>

#include "support/temp_folder.h"

namespace zeft::part2::testing {

// Rows and columns at which the lessons of the drill course build their lines.
struct LessonLine {
  const char* word;
  int row;
  int col;
};
inline constexpr LessonLine quest_line{"QUEST", 7, 10};
inline constexpr LessonLine line_259{"259", 11, 10};
inline constexpr LessonLine compute_line{"COMPUTE", 15, 10};
inline constexpr LessonLine mistake_line{"MISTAKE", 19, 10};
inline constexpr LessonLine string_line{"STRING", 23, 10};

// Frame numbers of the course.
namespace frame {
inline constexpr int start = 78;        // pause frame
inline constexpr int qwerty = 79;       // 35
inline constexpr int quest_q = 80;      // 36
inline constexpr int quest_ue = 81;     // 37
inline constexpr int quest_st = 82;     // 38
inline constexpr int ins_drill = 83;    // 39
inline constexpr int num_lock_on = 84;  // pause frame: on_right of 39
inline constexpr int digits = 85;       // 40
inline constexpr int del_1 = 86;        // 41
inline constexpr int recall_2 = 87;     // 42
inline constexpr int del_del_5 = 88;    // 43
inline constexpr int del3_9 = 89;       // 44
inline constexpr int end_259 = 90;      // 45
inline constexpr int cue = 91;          // 46
inline constexpr int recall_c = 92;     // 47
inline constexpr int ins_omp = 93;      // 48
inline constexpr int recall_u = 94;     // 49
inline constexpr int ins_t = 95;        // 50
inline constexpr int end_compute = 96;  // 51
inline constexpr int histake = 97;      // 52
inline constexpr int type_m = 98;       // 53
inline constexpr int end_mistake = 99;  // 54
inline constexpr int struggling = 100;  // 55
inline constexpr int f2_str = 101;      // 56
inline constexpr int f4_i = 102;        // 57
inline constexpr int end_string = 103;  // 58 (over the "I" that 57 typed)
inline constexpr int esc_line = 104;    // 59
inline constexpr int ctrl_prtsc = 105;  // 60
inline constexpr int last = 106;        // pause frame, leads out of part 2
inline constexpr int topic = start;     // where F7 leads from the drills
}  // namespace frame

// Where the Esc drill draws its backslash; the recalled line follows on the next row.
inline constexpr int esc_row = 3;
inline constexpr int esc_col = 5;

// Writes the drill course (the part-2 data set; the part-1 data set empty) and a NAME record with
// `display_mode` into `dir`.
void write_drill_course(const std::filesystem::path& dir, int display_mode = 0);

using zeft::testing::TempFolder;

}  // namespace zeft::part2::testing
