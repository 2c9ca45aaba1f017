/*
 * Puts a part-1 engine on the headless machine in one of two ways. show draws a single frame with
 * the engine's own calls and leaves it for a handler; run_part1 goes through start-up and the
 * frame loop until an exception ends the run. Both write the course first and build a fresh engine
 * and program on the same machine, whose key hook keeps a screen for each key taken.
 */
#include "scenario.h"

#include "course_data/course_records.h"
#include "engine/data_sets.h"
#include "engine/frame_loop.h"
#include "engine/rendering.h"
#include "platform/code_page.h"
#include "platform/headless/screen_dump.h"
#include "platform/plain_file.h"
#include "platform/record_file.h"

namespace zeft::part1::testing {

LearnerOnDisk read_learner(const std::filesystem::path& dir) {
  platform::RecordFile file(dir / course_data::learner_file_name, course_data::learner_record_length,
                            platform::read_plain_file);
  // A failed read gives frame 0, mode 0 and an empty name, not a name of 30 blanks.
  if (file.read(1) != platform::RecordStatus::ok) return {};
  const course_data::LearnerRecord r(file.view());
  return {r.saved_frame(), r.display_mode(), r.learner_name()};
}

Scenario::Scenario(bool monochrome_adapter) : course(dir.path()), hm(dir.path(), monochrome_adapter) {
  hm.keyboard().on_key_taken([this](const platform::KeyCode&) {
    // Kept before on_key runs, so the callback can look up at_key[i] for its own key.
    at_key.push_back(hm.screen());
    if (on_key) on_key(at_key.size() - 1);
  });
}

void Scenario::show(int n, int data_set, int display_mode) {
  course.write();
  if (!std::filesystem::exists(dir.path() / course_data::learner_file_name)) course.write_learner(0, 2, "");
  engine = std::make_unique<engine::Engine>(hm.machine(), engine::Part::one);
  program = std::make_unique<Part1Program>();
  // The opposite number goes in first because open_data_set switches to the other set: for set 0
  // the engine holds 1 before the call.
  engine->data_set = data_set == 0 ? 1 : 0;
  engine::open_data_set(e());
  engine::read_learner_record(e());
  // Must come after the learner record is read, which brings its own mode, and before
  // screen_setup.
  engine->display_mode = display_mode;
  engine::screen_setup(e());
  engine->next_frame = n;
  engine::load_frame(e());
  engine->current_frame = n;
}

void Scenario::run_part1() {
  course.write();
  engine = std::make_unique<engine::Engine>(hm.machine(), engine::Part::one);
  program = std::make_unique<Part1Program>();
  try {
    program->start_up(e());
    engine::frame_loop(e(), *program);
  } catch (const platform::ScriptEnded&) {
    script_ran_out = true;
  } catch (const platform::ProgramReplaced&) {
    replaced = true;
  }
}

std::string trimmed_row(const platform::TextScreen& screen, int row) {
  std::string text = platform::row_text(screen, row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string cells_text(const platform::TextScreen& screen, int row, int col, int length) {
  std::string bytes;
  // Collects code page 866 bytes, one per cell, so length counts cells and not UTF-8 bytes.
  for (int c = col; c < col + length; ++c) bytes += static_cast<char>(screen.char_at(row, c));
  return platform::cp866_to_utf8(bytes);
}

}  // namespace zeft::part1::testing
