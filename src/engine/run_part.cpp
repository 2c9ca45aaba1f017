#include "engine/run_part.h"

#include <cstdio>
#include <exception>

#include "engine/data_sets.h"
#include "engine/first_wait_keyboard.h"
#include "engine/frame_numbers.h"

namespace zeft::engine {

namespace {

// Before the learner is past the name frame there is no place worth keeping, and the start has
// already marked the record on disk.
bool place_worth_keeping(const Engine& e) {
  return !(e.part == Part::one && e.data_set == 0 && (e.current_frame == 0 || e.current_frame == 1));
}

// Only frame 78 of the part-2 data set hands over to the part-2 program when it is resumed; any
// later frame of part 2 would be shown by part 1, which has no drills. A run ended inside part 2's
// frames therefore keeps the start of part 2 as the place to come back to.
void keep_a_resumable_place(Engine& e) {
  if (e.part == Part::two && e.data_set == 1 && e.current_frame > part2_first_frame &&
      e.current_frame <= part2_last_frame) {
    e.current_frame = part2_first_frame;
  }
}

// A run that fails before its first wait for a key still leaves the record marked, as far as the
// disk lets it: the failure already being reported is the one the learner hears of.
void settle_mark(Engine& e) {
  try {
    write_pending_mark(e);
  } catch (const std::exception&) {
  }
}

int report(platform::Frontend& frontend, const std::string& sentence, int code) {
  frontend.restore();
  std::fprintf(stderr, "%s\n", sentence.c_str());
  return code;
}

}  // namespace

void keep_place_at_end(Engine& e) {
  // At a leave frame the move there has kept the place already; keeping the leave frame itself
  // would make the next start resume into it.
  if (!place_worth_keeping(e) || e.current_frame == leave_frame) {
    // A run that ends before its first wait for a key still leaves the record marked.
    write_pending_mark(e);
    return;
  }
  // The run may go on after this (the page keeps the place whenever it is hidden): the frame on
  // the screen stays the current one.
  struct ShownFrame {
    Engine& e;
    int frame;
    ~ShownFrame() { e.current_frame = frame; }
  } shown{e, e.current_frame};
  keep_a_resumable_place(e);
  save_on_leave(e);
}

int run_part(platform::Frontend& frontend, PartProgram& program) {
  // The start's mark of the learner record waits for the disk (about two milliseconds), so it is
  // written once the first screen is shown, when the program first waits for a key; a write of
  // the record or a hand-over before that settles it too.
  platform::Machine& host = frontend.machine();
  FirstWaitKeyboard keyboard(host.keyboard);
  platform::Machine machine{host.screen,   keyboard,       host.speaker,           host.clock,
                            host.programs, host.directory, host.monochrome_adapter};
  Engine e(machine, program.part);
  e.mark_when_shown = true;
  // Called from inside the front-end, at a wait or a draw, when the engine state is whole; the
  // engine goes with this call, and the hook with it.
  frontend.on_display_lost([&e] {
    try {
      keep_place_at_end(e);
    } catch (const std::exception&) {
    }
  });
  struct Unhook {
    platform::Frontend& frontend;
    ~Unhook() { frontend.on_display_lost({}); }
  } unhook{frontend};
  keyboard.on_first_wait([&frontend, &e] {
    if (!e.mark_pending) return;
    frontend.present();
    write_pending_mark(e);
  });
  try {
    try {
      program.start_up(e);
      frame_loop(e, program);
    } catch (const platform::EndRequest&) {
      keep_place_at_end(e);
      frontend.restore();
      return exit_ended;
    }
  } catch (const platform::ProgramReplaced&) {
    // Only a front-end that does not end the process gets here (the headless one).
    return exit_ended;
  } catch (const CourseError& error) {
    settle_mark(e);
    return report(frontend, error.what(), exit_course_error);
  } catch (const std::exception& error) {
    settle_mark(e);
    return report(frontend, std::string("Внутренняя ошибка программы: ") + error.what() + ".", exit_internal_error);
  } catch (...) {
    settle_mark(e);
    return report(frontend, "Внутренняя ошибка программы.", exit_internal_error);
  }
  return exit_ended;  // the frame loop has no end of its own
}

}  // namespace zeft::engine
