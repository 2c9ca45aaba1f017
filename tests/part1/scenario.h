// A part-1 engine on the headless machine over a fixture course: draw one frame, type a key
// script, run a handler, then look at the screen, the sounds, the clock and the learner file.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "dos/session.h"
#include "engine/engine.h"
#include "part1/part1_program.h"
#include "platform/headless/headless_machine.h"
#include "platform/text_screen.h"
#include "support/fixture_course.h"
#include "support/temp_folder.h"

namespace zeft::part1::testing {

using zeft::testing::cp;
using zeft::testing::FixtureCourse;
using zeft::testing::Frame;
using zeft::testing::Jump;

using zeft::testing::TempFolder;

struct LearnerOnDisk {
  int saved_frame = 0;
  int display_mode = 0;
  std::string name;  // code page 866, 30 characters
};
LearnerOnDisk read_learner(const std::filesystem::path& dir);

class Scenario {
 public:
  explicit Scenario(bool monochrome_adapter = false);

  TempFolder dir{"zeft-part1"};
  FixtureCourse course;
  platform::HeadlessMachine hm;
  std::unique_ptr<engine::Engine> engine;
  // The program the engine runs in, made with it: its dispatch, and the DOS it keeps between
  // practice frames.
  std::unique_ptr<Part1Program> program;
  // The screen as it was each time the program took a key from the script, before it acted on it.
  std::vector<platform::TextScreen> at_key;
  // Called as the program takes key number i (from 0) of the script, after its screen was kept.
  std::function<void(std::size_t i)> on_key;
  bool script_ran_out = false;

  engine::Engine& e() { return *engine; }
  // Writes the course (and NAME unless a test wrote it), opens data set `data_set` (0 part 1, 1
  // part 2), reads the learner record, sets up the screen for `display_mode` and draws frame n as
  // the frame loop would.
  void show(int n, int data_set = 0, int display_mode = 0);
  void type(std::string_view script) { hm.keyboard().type(script); }
  // Runs `handler` (with the program's practice DOS when it takes one); a script that runs out
  // while the program waits ends it quietly.
  template <typename Handler>
  void run(Handler handler) {
    try {
      if constexpr (std::is_invocable_v<Handler&, engine::Engine&, dos::Session&>) {
        handler(e(), program->practice());
      } else {
        handler(e());
      }
    } catch (const platform::ScriptEnded&) {
      script_ran_out = true;
    }
  }
  // Runs the program's dispatch on the frame shown, as the frame loop does.
  void run_dispatch() {
    run([this](engine::Engine& en) { program->dispatch(en); });
  }
  // Runs the part-1 program (start-up, then the frame loop) on the course as written, until the
  // script runs out or the program replaces itself.
  void run_part1();
  bool replaced = false;

  int beeps() { return hm.speaker().beeps(); }
  std::vector<std::string> tunes() { return hm.speaker().tunes(); }
};

// Row r of a screen as UTF-8, trailing blanks dropped.
std::string trimmed_row(const platform::TextScreen& screen, int row);
// `length` cells from (row, col) as UTF-8, blanks kept.
std::string cells_text(const platform::TextScreen& screen, int row, int col, int length);

}  // namespace zeft::part1::testing
