// The course in a web page: the launcher and both part programs in one module, on the canvas,
// keys and speaker of the page. The course folder is the packed course data with the learner
// record that the browser's storage kept. When the learner ends a run (F10), the page says the
// place is kept, and the next key starts the course again from the launcher.
#include <cstdio>
#include <string>

#include "engine/run_part.h"
#include "launcher/launcher.h"
#include "part1/part1_program.h"
#include "part2/part2_program.h"
#include "platform/vga/look_setting.h"
#include "platform/vga/psf_font.h"
#include "platform/web/browser_bridge.h"
#include "platform/web/page_frontend.h"
#include "platform/web/page_programs.h"

namespace {

using namespace zeft;

const std::filesystem::path course_directory = "/course";
const std::filesystem::path font_path = "/font/866_8x16.psf";

platform::ProgramEntry part_entry(const platform::Font& font, const platform::DisplayLook& look,
                                  const engine::PartProgram& program, std::string name) {
  return [&font, &look, &program, name](platform::Programs& programs, bool) {
    platform::browser::program_started(name);
    platform::PageFrontend frontend(course_directory, font, look, programs);
    return engine::run_part(frontend, program);
  };
}

}  // namespace

int main() {
  platform::FontLoad load = platform::load_psf_file(font_path);
  if (!load.font) {
    std::fprintf(stderr, "%s\n", load.error.c_str());
    return 2;
  }
  const platform::Font font = std::move(*load.font);
  platform::browser::restore_files();
  // A monochrome adapter when the address asks for one, as ZEFT_MONO does for the window.
  const platform::DisplayLook look = platform::look_from_setting(platform::browser::page_setting("mono"));

  platform::PagePrograms programs([&font, &look](const std::string& name) -> platform::ProgramEntry {
    if (name == "ZEFT") {
      return [](platform::Programs& p, bool above) {
        platform::browser::program_started("ZEFT");
        return launcher::run_launcher(p, above);
      };
    }
    if (name == "ZEFT-1") return part_entry(font, look, part1::program(), name);
    if (name == "ZEFT-2") return part_entry(font, look, part2::program(), name);
    return {};
  });
  for (;;) {
    try {
      const platform::StartResult result = programs.run("ZEFT");
      if (!result.error.empty()) std::fprintf(stderr, "%s\n", result.error.c_str());
    } catch (const std::exception& error) {
      // A fault of a program: the page says so and offers a new start, as a reboot would.
      std::fprintf(stderr, "Внутренняя ошибка программы: %s.\n", error.what());
    }
    platform::browser::program_started("");
    platform::browser::course_ended();
    // Any key starts the course again; keys typed before this point are not for the new run.
    while (platform::browser::next_event()) {
    }
    for (;;) {
      platform::browser::wait_for_event(-1);
      bool pressed = false;
      while (auto event = platform::browser::next_event()) {
        if (event->kind == platform::browser::EventKind::key_down) pressed = true;
      }
      if (pressed) break;
    }
  }
}
