/*
 * Checks a practice frame by trying it out: its disks and goal go through the storage encoding and
 * back, then the goal's commands are typed into a simulated DOS machine in the order F9 would type
 * them. After each stage the machine's waiting state tells whether the next line would land at a
 * prompt or answer a question. Errors that make the later steps pointless return early; the others
 * let the checks go on.
 */
#include "practice_checker.h"

#include <algorithm>

#include "course_data/stored_forms.h"
#include "dos/goal.h"
#include "dos/machine.h"
#include "dos/messages.h"

namespace zeft::course {

namespace {

// The check runs commands on the frame's disks; TIME and DATE there keep this clock as it is.
class StillClock : public dos::DosClock {
 public:
  // A fixed time makes each run of the check give the same result, whatever the day.
  platform::DateTime now() const override { return {1987, 3, 17, 12, 0, 0, 0}; }
  bool set_time(std::string_view) override { return true; }
  bool set_date(std::string_view) override { return true; }
  // Agrees with now(): 17 March 1987 was a Tuesday.
  std::string weekday_name(const platform::DateTime&) const override { return "Tue"; }
};

}  // namespace

void check_practice_frame(const Frame& f, const std::string& what, Diagnostics& d) {
  if (!f.practice) {
    d.error(f.place, what + " needs a `[frame.dos]` table with its `goal`");
    return;
  }
  const course_data::PracticeFrame& p = *f.practice;
  const SourcePlace place = f.place_of("dos");
  if (p.disks) {
    // The decoder serves as the validator: what was just encoded must decode again. A failure here
    // doesn't return, so the goal is still checked.
    const auto stored = course_data::decode_setup(course_data::encode_setup(*p.disks));
    if (!stored.value) d.error(place, what + ": its disks cannot be stored: " + stored.error);
  }
  const auto goal = course_data::decode_goal(course_data::encode_goal(p.goal));
  if (!goal.value) {
    d.error(place, what + ": its goal cannot be stored: " + goal.error);
    return;
  }
  // A goal on drive B: cannot be reached on disks without a drive B:.
  if (p.disks && !p.disks->drive_b) {
    // Takes "B:" in either case; a path without a drive letter doesn't count as being on B:.
    auto on_b = [](const std::string& path) {
      return path.size() >= 2 && (path[0] == 'B' || path[0] == 'b') && path[1] == ':';
    };
    bool needs_b = p.goal.current_directory && on_b(*p.goal.current_directory);
    for (const dos::FileCondition& c : p.goal.files) needs_b = needs_b || on_b(c.path);
    if (needs_b)
      d.error(place, what + ": its goal is on drive B:, which its disks do not have (b = \"empty\" or a disk)");
  }
  // Row 22 leaves 25 - 22 = 3 rows and passes; row 23 leaves 2 and gives the warning.
  if (f.input_row > 22)
    d.warning(f.place_of("input"), what + " leaves DOS " + std::to_string(25 - f.input_row) +
                                       " rows (input row to 24); three or more read better");
  // A goal of files or a directory alone has nothing for F9 to type, so there is nothing to run.
  if (!p.goal.command) return;

  // F9 types the commands first, the lines before the goal command, then the command: each must be
  // one DOS runs, and with the frame's own disks, what F9 types must reach the goal.
  StillClock clock;
  // A frame without disks of its own runs on a default setup, which is enough to tell whether DOS
  // knows the commands; whether the goal is reached is then not judged.
  dos::Machine machine(clock, p.disks.value_or(dos::DiskSetup{}));
  machine.start();
  // Made before the first command runs, as it is told of each of them in turn through
  // note_command.
  dos::GoalProgress progress(p.goal);
  for (const std::string& command : p.goal.commands_first) {
    const dos::Output first = machine.enter_line(command);
    if (first.text.find(dos::message::bad_command) != std::string::npos) {
      d.error(place, what + ": the command first \"" + command + "\" is not a command DOS runs");
      return;
    }
    // DOS must be back at its prompt, or the next command would be taken as an answer to this one.
    if (machine.waiting() != dos::Machine::Waiting::command) {
      d.error(place, what + ": the command first \"" + command +
                         "\" waits for more input, so F9 cannot finish it for the learner");
      return;
    }
    progress.note_command(machine);
  }
  // The output of these lines isn't looked at; what counts is that DOS is at its prompt after the
  // last.
  for (const std::string& line : p.goal.lines_before) machine.enter_line(line);
  if (!p.goal.lines_before.empty() && machine.waiting() != dos::Machine::Waiting::command) {
    d.error(place, what +
                       ": after the lines of its goal's `before`, DOS still waits for more input, so F9 cannot "
                       "finish the goal command");
    return;
  }
  const dos::Output out = machine.enter_line(*p.goal.command);
  if (out.text.find(dos::message::bad_command) != std::string::npos) {
    d.error(place, what + ": the goal command \"" + *p.goal.command + "\" is not a command DOS runs");
    return;
  }
  for (const std::string& line : p.goal.lines_after) {
    // Asked before each line, not once: a command that ends early would leave the remaining
    // answers to be run as commands.
    if (machine.waiting() != dos::Machine::Waiting::line) {
      d.error(place, what + ": the goal command \"" + *p.goal.command +
                         "\" asks nothing by the time F9 would type the lines of its goal's `after`");
      return;
    }
    machine.enter_line(line);
  }
  if (machine.waiting() != dos::Machine::Waiting::command) {
    d.warning(place, what + ": the goal command \"" + *p.goal.command +
                         "\" waits for more input, so F9 cannot finish it for the learner (`after` gives F9 "
                         "the lines it answers with)");
    return;
  }
  // A goal about running output ends here, without the test of reached(): typing the command can't
  // show the pause or stop itself.
  if (p.goal.output != dos::OutputGoal::none) {
    // Output that fits the practice area shows at once: there is nothing to hold up or break off.
    const int rows = 25 - std::clamp(f.input_row, 1, 24);
    // With input row 20 there are 25 - 20 = 5 rows: output of 5 rows is an error, 6 passes. Only
    // the goal command's own output is counted, and only on the frame's own disks.
    if (p.disks && out.rows() <= rows)
      d.error(place, what + ": the goal command \"" + *p.goal.command + "\" writes " + std::to_string(out.rows()) +
                         " rows, which fit the " + std::to_string(rows) +
                         " rows of DOS, so there is no running output to pause or stop");
    return;
  }
  if (!p.disks || progress.reached(machine)) return;
  // Without files or a directory the goal rests on its commands alone, so missing it is an error;
  // with them it is a warning that points to `before`.
  if (p.goal.files.empty() && !p.goal.current_directory) {
    d.error(place, what + ": running the goal command \"" + *p.goal.command + "\" does not reach the goal");
  } else {
    d.warning(place, what + ": on its own disks, F9 (the goal command" +
                         (p.goal.lines_before.empty() ? "" : " after the lines of `before`") +
                         ") does not reach the goal; `before` gives F9 the lines it takes first");
  }
}

}  // namespace zeft::course
