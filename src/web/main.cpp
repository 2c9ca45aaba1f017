// The course in a web page: the launcher and both part programs in one module, on the canvas,
// keys and speaker of the page. The course folder is the packed course data with the learner
// record that the browser's storage kept. When the learner ends a run (F10), the page says the
// place is kept, and the next key starts the course again from the launcher. One tab of the
// browser runs the course at a time: a second one waits until the learner moves the course there.
#include <cstdio>
#include <string>

#include "course_data/course_records.h"
#include "engine/data_sets.h"
#include "engine/run_part.h"
#include "launcher/launcher.h"
#include "part1/part1_program.h"
#include "part2/part2_program.h"
#include "platform/course_files.h"
#include "platform/vga/look_setting.h"
#include "platform/vga/psf_font.h"
#include "platform/web/browser_bridge.h"
#include "platform/web/page_frontend.h"
#include "platform/web/page_programs.h"

namespace {

using namespace zeft;

const std::filesystem::path course_directory = "/course";
const std::filesystem::path font_path = "/font/866_8x16.psf";

// A part program of its own for each run, as each start of ZEFT-1 or ZEFT-2 on the PC is a new one.
template <typename Program>
platform::ProgramEntry part_entry(const platform::Font& font, const platform::DisplayLook& look, std::string name) {
  return [&font, &look, name](platform::Programs& programs, bool) {
    platform::browser::program_started(name);
    platform::PageFrontend frontend(course_directory, font, look, programs);
    Program program;
    return engine::run_part(frontend, program);
  };
}

// The sentence for what the browser's storage held besides a learner record the course can read,
// as the course says it of a learner file; empty for a sound record.
std::string sentence_for(platform::browser::StoredRecord stored) {
  switch (stored) {
    case platform::browser::StoredRecord::unreadable:
      return engine::unreadable_learner_file();
    case platform::browser::StoredRecord::too_large:
      return engine::refusal_of_learner_file(platform::RecordStatus::too_large);
    case platform::browser::StoredRecord::sound:
      break;
  }
  return {};
}

// Waits for a key press that starts the course again; false when another tab took the course
// over meanwhile. Keys typed before this point are not for the new run.
bool key_to_start_again() {
  while (platform::browser::next_event()) {
  }
  for (;;) {
    if (platform::browser::taken_over()) return false;
    platform::browser::wait_for_event(-1, true);
    bool pressed = false;
    while (auto event = platform::browser::next_event()) {
      if (event->kind == platform::browser::EventKind::key_down) pressed = true;
    }
    if (platform::browser::taken_over()) return false;
    if (pressed) return true;
  }
}

}  // namespace

int main() {
  platform::FontLoad load = platform::load_psf_file(font_path);
  if (!load.font) {
    std::fprintf(stderr, "%s\n", load.error.c_str());
    return 2;
  }
  const platform::Font font = std::move(*load.font);
  platform::browser::claim_course();
  // A record that the course cannot read is reported as the course reports a damaged learner
  // file; the next key starts the course afresh, the record set aside.
  const std::string damage = sentence_for(platform::browser::restore_learner_file(
      (course_directory / course_data::learner_file_name).string(), course_data::learner_file_size_limit));
  if (!damage.empty()) {
    std::fprintf(stderr, "%s\n", damage.c_str());
    platform::browser::course_ended();
    if (!key_to_start_again()) {
      platform::browser::hand_over();
      return 0;
    }
  }
  // A monochrome adapter when the address asks for one, as ZEFT_MONO does for the window.
  const platform::DisplayLook look = platform::look_from_setting(platform::browser::page_setting("mono"));

  platform::PagePrograms programs([&font, &look](const std::string& name) -> platform::ProgramEntry {
    if (name == platform::launcher_program) {
      return [](platform::Programs& p, bool above) {
        platform::browser::program_started(platform::launcher_program);
        return launcher::run_launcher(p, above);
      };
    }
    if (name == platform::part1_program) return part_entry<part1::Part1Program>(font, look, name);
    if (name == platform::part2_program) return part_entry<part2::Part2Program>(font, look, name);
    return {};
  });
  for (;;) {
    try {
      const platform::StartResult result = programs.run(platform::launcher_program);
      if (!result.error.empty()) std::fprintf(stderr, "%s\n", result.error.c_str());
    } catch (const std::exception& error) {
      // A fault of a program: the page says so and offers a new start, as a reboot would.
      std::fprintf(stderr, "Внутренняя ошибка программы: %s.\n", error.what());
    }
    platform::browser::program_started("");
    if (!platform::browser::taken_over()) {
      platform::browser::course_ended();
      if (key_to_start_again()) continue;
    }
    // The place is kept: the tab that took the course over goes on from it.
    platform::browser::hand_over();
    return 0;
  }
}
