// The frame numbers the engine gives fixed roles, and the row limit of its clears, in one place.
#pragma once

namespace zeft::engine {

// Part 1: the first frame after the welcome screen, and where the name frame goes on for a new
// learner or one who does not resume.
inline constexpr int first_frame = 1;
inline constexpr int new_start_frame = 2;
// A frame number above this names frame n - 500 of the other data set.
inline constexpr int other_data_set_offset = 500;
// Part 1: Esc leads here; a run without a due welcome screen starts here.
inline constexpr int home_frame = 4;
// Frame 4 of the part-1 data set, as named from the part-2 data set.
inline constexpr int home_frame_from_part2 = home_frame + other_data_set_offset;
// Moving to it keeps the learner's place (either data set).
inline constexpr int leave_frame = 184;
inline constexpr int leave_frame_of_other_set = leave_frame + other_data_set_offset;
// The frames of the part-2 data set that the part-2 program shows; reaching the first one from
// part 1 hands over to it.
inline constexpr int part2_first_frame = 78;
inline constexpr int part2_last_frame = 110;
// Frames 1-58 of the part-2 data set, shown by part 1, echo typed letters in capitals.
inline constexpr int last_folded_frame = 58;

// Rows 1-22 are cleared over all 80 columns, rows 23-25 only up to column 79: printing into
// column 80 there would move the cursor on and, on row 24, scroll the screen.
inline constexpr int last_row_cleared_to_80 = 22;

}  // namespace zeft::engine
