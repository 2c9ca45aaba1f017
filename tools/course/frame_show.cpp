/*
 * Draws a single frame with the engine's own loader on a headless machine and returns the
 * resulting screen, and parses the frame names a user types. Drawing follows a fixed order: open
 * the data set, set the display mode, set up the screen, then load the frame.
 */
#include "frame_show.h"

#include <algorithm>
#include <cstdio>

#include "dos/session.h"
#include "engine/course_rules.h"
#include "engine/data_sets.h"
#include "engine/engine.h"
#include "engine/rendering.h"
#include "part1/handlers.h"
#include "platform/code_page.h"
#include "platform/headless/headless_machine.h"

namespace zeft::course {

std::optional<platform::TextScreen> draw_frame(const ShowRequest& request, std::string& error) {
  platform::HeadlessMachine machine(request.course);
  engine::Engine e(machine.machine(), request.part == 2 ? engine::Part::two : engine::Part::one);
  try {
    // open_data_set opens the other set than the one open.
    e.data_set = request.part == 2 ? 0 : 1;
    engine::open_data_set(e);
    e.display_mode = request.monochrome ? 1 : 0;
    engine::screen_setup(e);
    // Reads the record ahead of the loader to tell an unused number, whose bytes are all zero,
    // from a real frame. A read that does not succeed is left to load_frame.
    if (e.frame_file.read(request.frame) == platform::RecordStatus::ok) {
      const auto bytes = e.frame_file.buffer();
      if (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) {
        error = "part " + std::to_string(request.part) + " has no frame " + std::to_string(request.frame);
        return std::nullopt;
      }
    }
    e.next_frame = request.frame;
    engine::load_frame(e);
    // A practice frame is shown with its DOS prompt ready for the first command.
    if (engine::program_showing(request.part, request.frame) == engine::Part::one &&
        engine::handler_of(engine::Part::one, e.frame_type, e.frame_mode) == engine::FrameHandler::dos_practice) {
      // No keys were typed into this machine, so the prompt ends with ScriptEnded when it asks for
      // one; by then the screen holds what is wanted.
      try {
        dos::Session practice;
        part1::dos_practice_prompt(e, practice);
      } catch (const platform::ScriptEnded&) {
        // the prompt waits for the learner's first key
      }
    }
  } catch (const engine::CourseError& problem) {
    error = problem.what();
    return std::nullopt;
  }
  return machine.screen();
}

std::optional<std::pair<int, int>> parse_frame_name(const std::string& text, int default_part) {
  int part = default_part;
  int number = 0;
  // Catches anything after the number: "part2:78" fills two fields and passes, "part2:78x" fills
  // three and does not. In the same way "12" fills one and "12x" two.
  char tail = 0;
  if (std::sscanf(text.c_str(), "part%d:%d%c", &part, &number, &tail) == 2) {
    if (part != 1 && part != 2) return std::nullopt;
  } else if (std::sscanf(text.c_str(), "%d%c", &number, &tail) != 1) {
    return std::nullopt;
  }
  // Numbers within one data set only; the targets 501-1000, which mean the other set, are refused.
  if (number < 1 || number > 500) return std::nullopt;
  return std::pair{part, number};
}

}  // namespace zeft::course
