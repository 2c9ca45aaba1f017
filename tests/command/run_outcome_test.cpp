// zeft's exit code from how the launcher ended and what it reported of the part program.
#include "command/run_outcome.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "command/command_line.h"
#include "engine/part_exit_codes.h"
#include "platform/posix/posix_programs.h"

namespace zeft::command {
namespace {

// A launcher that did start and ended by itself: no error text and no signal.
platform::StartResult launcher_exited(int code) { return {true, code, {}, 0}; }
// Builds a wait status as POSIX systems such as Linux lay it out, with the exit code above the low
// byte. exited(9) is 2304, an ordinary exit, whereas a bare 9 in the table is death by SIGKILL.
constexpr int exited(int code) { return code << 8; }

struct OutcomeCase {
  const char* what;
  platform::StartResult launcher;
  // Empty when the launcher reported nothing of the part program; then the launcher's own result
  // decides, as with 255 against 0 in the table.
  std::optional<int> part_status;
  int exit_code;
};

TEST(RunOutcome, GivesTheDocumentedCodeForEveryEnd) {
  // Death by a signal becomes 128 plus its number, so SIGKILL gives 137. In SIGQUIT | 0x80 the
  // added bit is the core dump flag and must be dropped before the signal is read: 3 remains,
  // giving 131.
  const OutcomeCase cases[] = {
      {"F10, a signal that ends the run", launcher_exited(0), exited(engine::exit_ended), exit_course_ran},
      {"no terminal, no display for the window", launcher_exited(0), exited(engine::exit_no_frontend), exit_cannot_run},
      {"a damaged course file, NAME unwritable, the folder in use", launcher_exited(0),
       exited(engine::exit_course_error), exit_cannot_run},
      {"a fault of the program, said so", launcher_exited(0), exited(engine::exit_internal_error), exit_cannot_run},
      {"a reason a later part program may give", launcher_exited(0), exited(9), exit_cannot_run},
      {"the next program could not be loaded", launcher_exited(0), exited(platform::exit_not_replaced),
       exit_cannot_start},
      {"part 1 could not be loaded", launcher_exited(255), std::nullopt, exit_cannot_start},
      {"the launcher could not be started", {false, 0, "no such file", 0}, std::nullopt, exit_cannot_start},
      {"part 1 killed outright", launcher_exited(0), SIGKILL, 128 + SIGKILL},
      {"a crash signal sent from outside, the place kept", launcher_exited(0), SIGQUIT | 0x80, 128 + SIGQUIT},
      {"the launcher killed outright", {true, 128 + SIGKILL, {}, SIGKILL}, std::nullopt, 128 + SIGKILL},
      {"a launcher that reported nothing", launcher_exited(0), std::nullopt, exit_course_ran},
  };
  for (const OutcomeCase& c : cases) {
    EXPECT_EQ(exit_code_of_run(c.launcher, c.part_status), c.exit_code) << c.what;
  }
}

}  // namespace
}  // namespace zeft::command
