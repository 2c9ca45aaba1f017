/*
 * Puts a part-2 engine over the drill course in a temporary folder, loads a frame, feeds it
 * scripted keys and runs its drill, turning the exception of a spent key script into a false
 * result.
 */
#include "drill_harness.h"

#include "engine/data_sets.h"
#include "engine/rendering.h"
#include "part2/drills.h"
#include "platform/code_page.h"
#include "platform/headless/screen_dump.h"

namespace zeft::part2::testing {

std::string trim_right(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

DrillRig::DrillRig() : machine_(folder_.path()) {
  // The course has to be on disk before open_data_set and read_learner_record below go looking for
  // it.
  write_drill_course(folder_.path());
  engine_ = std::make_unique<engine::Engine>(machine_.machine(), engine::Part::two);
  engine::Engine& e = *engine_;
  // As part 2 starts: the part-2 data set, the display mode of the learner record, the screen.
  e.data_set = 0;
  engine::open_data_set(e);
  engine::read_learner_record(e);
  engine::screen_setup(e);
}

bool DrillRig::run(int frame, std::string_view keys) {
  engine::Engine& e = *engine_;
  // Both numbers name the frame, so a drill that leaves next_frame alone reads as staying here.
  e.next_frame = frame;
  e.current_frame = frame;
  engine::load_frame(e);
  return run_again(keys);
}

bool DrillRig::run_again(std::string_view keys) {
  machine_.keyboard().type(keys);
  try {
    run_drill(*engine_);
    return true;
  } catch (const platform::ScriptEnded&) {
    return false;
  }
}

std::string DrillRig::text_at(int row, int col, int length) {
  std::string bytes;
  // Cells hold code page 866 bytes, so `length` counts cells: three Cyrillic cells come back as
  // six bytes of UTF-8.
  for (int c = col; c < col + length; ++c) bytes += static_cast<char>(machine_.screen().char_at(row, c));
  return platform::cp866_to_utf8(bytes);
}

std::string DrillRig::status_line() { return trim_right(platform::row_text(machine_.screen(), platform::screen_rows)); }

}  // namespace zeft::part2::testing
