// A test with a fixture course in a folder of its own, a headless machine on that folder, and an
// engine with a data set open, as a part program has after its start-up.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/data_sets.h"
#include "engine/engine.h"
#include "engine/rendering.h"
#include "platform/code_page.h"
#include "platform/headless/headless_machine.h"
#include "platform/headless/screen_dump.h"
#include "support/fixture_course.h"
#include "support/temp_folder.h"

namespace zeft::engine {

using testing::bg;
using testing::cp;
using testing::FeedbackLine;
using testing::fg;
using testing::Jump;
using testing::Segment;

// A stretch of a row of `screen` as UTF-8.
inline std::string cells(const platform::TextScreen& screen, int row, int col, int length) {
  std::string out;
  for (int c = col; c < col + length; ++c) platform::append_utf8(out, platform::glyph_of(screen.char_at(row, c)));
  return out;
}

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : course(folder_.path()), machine(folder_.path()) {}

  // Writes the course and opens data set `set` (0 part 1, 1 part 2) in a fresh engine.
  Engine& start(int display_mode = 0, int set = 0, Part part = Part::one) {
    course.write();
    engine.emplace(machine.machine(), part);
    engine->data_set = set == 0 ? 1 : 0;
    open_data_set(*engine);
    engine->display_mode = display_mode;
    screen_setup(*engine);
    return *engine;
  }

  // Loads and draws frame n, as the frame loop does, and makes it the current frame.
  void show(int n) {
    engine->next_frame = n;
    load_frame(*engine);
    engine->current_frame = n;
  }

  void type(std::string_view script) { machine.keyboard().type(script); }

  platform::TextScreen& screen() { return machine.screen(); }
  // A stretch of a row as UTF-8.
  std::string text_at(int row, int col, int length) { return cells(screen(), row, col, length); }
  // A whole row as UTF-8, trailing blanks removed.
  std::string row_text(int row) {
    std::string out = platform::row_text(screen(), row);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
  int attr(int row, int col) { return screen().attribute_at(row, col); }

  // Fills every cell with `ch`, so that a test sees which cells were written.
  void fill_screen(char ch) {
    for (int r = 1; r <= platform::screen_rows; ++r) {
      screen().write_cells(r, 1, static_cast<std::uint8_t>(ch), 7, platform::screen_cols);
    }
  }

  std::string file_bytes(const std::string& name) {
    std::ifstream in(folder_.path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The learner record on disk: saved_frame, display_mode, name (code page 866, 30 characters).
  struct OnDisk {
    int saved_frame = 0;
    int display_mode = 0;
    std::string name;
  };
  OnDisk learner_on_disk() {
    std::string bytes = file_bytes(course_data::learner_file_name);
    bytes.resize(course_data::learner_record_length, '\0');
    LearnerRecord record(
        platform::RecordView(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size())));
    return {record.saved_frame(), record.display_mode(), record.learner_name()};
  }

  const std::filesystem::path& dir() const { return folder_.path(); }

 private:
  testing::TempFolder folder_{"zeft-engine"};

 protected:
  testing::FixtureCourse course;
  platform::HeadlessMachine machine;
  std::optional<Engine> engine;
};

}  // namespace zeft::engine
