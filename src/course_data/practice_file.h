// The practice file of a data set (PC2DOS1 / PC2DOS2): for each practice frame, the disks it
// starts from and its goal. Frames are found by their number, so the frame record keeps its layout.
//
//   u8 version (2, as the stored forms); u16 frame count; then for each frame, in rising frame number:
//     u16 frame number (1-32767); u8 flags (bit 0: the frame has disks of its own; bit 1: it puts
//     them in fresh each time it starts; no other bits, and bit 1 only with bit 0)
//     with bit 0: u32 length and a disk setup (stored_forms.h)
//     u16 length and a goal (stored_forms.h)
//   and nothing after the last frame.
//
// Disks of their own without bit 1 go in only when the drives hold none yet: the first practice
// frame of a run. Otherwise the disks keep what the learner did on them while the program runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "course_data/stored_forms.h"
#include "dos/goal.h"
#include "dos/machine.h"

namespace zeft::course_data {

struct PracticeFrame {
  int frame = 0;
  std::optional<dos::DiskSetup> disks;
  bool fresh_disks = false;  // the disks go in anew each time the frame starts
  dos::Goal goal;
  friend bool operator==(const PracticeFrame&, const PracticeFrame&) = default;
};

std::string encode_practice_file(const std::vector<PracticeFrame>& frames);
Decoded<std::vector<PracticeFrame>> decode_practice_file(std::string_view bytes);
// The same checks of the file's layout, with only frame `frame`'s entry decoded: none or that one.
Decoded<std::vector<PracticeFrame>> decode_practice_frame(std::string_view bytes, int frame);

// The frame's entry, or nullptr.
const PracticeFrame* find_practice_frame(const std::vector<PracticeFrame>& frames, int frame);

}  // namespace zeft::course_data
