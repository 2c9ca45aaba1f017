// zeft-keys: the glyphs, colours and keys of the front-end the course would run on. Every key is
// echoed with its key code; b beeps, t and w play the two tunes of the course, c shows or hides
// the cursor, r changes the border colour, s watches the shift state, l types a line end on row 24
// as a typing step takes an Enter (rows 1-24 scroll, the status line is cleared), n starts another
// zeft-keys from the same folder and waits for it, x replaces this one by it. F10 (or Alt+0) ends
// it.
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "platform/open_frontend.h"
#include "platform/posix/ending_signals.h"
#include "platform/terminal/demo/demo_screen.h"

namespace {

using namespace zeft;

void run(platform::Frontend& frontend) {
  auto& machine = frontend.machine();
  auto& screen = machine.screen;
  demo::draw_demo(screen, machine.monochrome_adapter);
  bool watching_shift = false;
  demo::show_shift_state(screen, machine.keyboard.shift_state(), watching_shift);
  int count = 0;
  for (;;) {
    platform::KeyCode key;
    if (watching_shift) {
      long polls = 200;
      key = machine.keyboard.wait_key_for(polls);
      demo::show_shift_state(screen, machine.keyboard.shift_state(), watching_shift);
      if (key.empty()) continue;
    } else {
      key = machine.keyboard.wait_key();
    }
    demo::show_key(screen, ++count, key);
    if (key == "b") {
      machine.speaker.beep();
    } else if (key == "t") {
      machine.speaker.play("O3L16CL2F");
    } else if (key == "w") {
      machine.speaker.play("O1L16CO0L2C");
    } else if (key == "c") {
      screen.show_cursor(!screen.cursor_visible());
    } else if (key == "r") {
      screen.set_border((screen.border() + 1) % 16);
    } else if (key == "l") {
      screen.locate(platform::scroll_rows, 10);
      screen.print("\r");
      screen.write_cells(platform::screen_rows, 1, ' ', 7, platform::screen_cols);
      screen.locate(platform::scroll_rows, 11);
    } else if (key == "s") {
      watching_shift = !watching_shift;
      demo::show_shift_state(screen, machine.keyboard.shift_state(), watching_shift);
    } else if (key == "n") {
      const auto result = machine.programs.start_and_wait("zeft-keys");
      demo::show_program_result(screen, result.started, result.exit_code);
    } else if (key == "x") {
      machine.programs.replace("zeft-keys");
    }
  }
}

}  // namespace

int main() {
  // The terminal front-end's own refusal speaks of the course, and this program is not the course.
  if (!platform::window_asked() && (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))) {
    std::fputs(
        "zeft-keys работает только в терминале: запустите его в окне терминала, без перенаправления ввода и "
        "вывода.\n",
        stderr);
    return 1;
  }
  std::unique_ptr<platform::Frontend> frontend;
  try {
    frontend = platform::open_frontend(".");
    run(*frontend);
  } catch (const platform::EndRequest&) {
    frontend->restore();
    frontend.reset();
    platform::end_by_kept_signal();  // a crash signal sent from outside ends it as that signal does
    return 0;
  } catch (const platform::FrontendUnavailable& e) {
    std::fprintf(stderr, "zeft-keys: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    if (frontend) frontend->restore();
    std::fprintf(stderr, "zeft-keys: %s\n", e.what());
    return 1;
  }
}
