// The hand-overs between the three programs leave no process behind: ZEFT starts ZEFT-1, which
// hands over to ZEFT-2, which hands back to ZEFT, which starts part 1 again, as often as the
// learner likes, and the session holds the first launcher and the one part program that runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <string>

#include "pty_session.h"
#include "session_processes.h"
#include "support/fixture_course.h"
#include "support/program_links.h"
#include "temp_folder.h"

namespace zeft::reliability {
namespace {

using testing::cp;

TEST(HandOvers, RoundTripsBetweenThePartsLeaveNoProcessBehind) {
  TempFolder folder;
  testing::FixtureCourse course(folder.path());
  auto& home = course.part1(4);
  home.param = 578;  // a key: on to part 2
  home.text = {{3, 5, cp("Часть первая")}};
  auto& part2 = course.part2(78);
  part2.param = 504;  // a key: back to the home frame, through the launcher
  part2.text = {{3, 5, cp("Часть вторая")}};
  course.write();
  course.write_learner(0, 0, "Иван");
  testing::link_programs(ZEFT_PROGRAMS_DIR, folder.path(), {"ZEFT", "ZEFT-1", "ZEFT-2"});

  testing::PtyOptions o;
  o.directory = folder.path().string();
  o.env = {{"SDL_AUDIODRIVER", "dummy"}};
  testing::PtySession s("./ZEFT", o);
  SessionReaper reaper(s.pid());
  constexpr std::chrono::milliseconds quiet{150};
  ASSERT_TRUE(s.wait_for_text("Часть первая")) << s.screen_text();
  const std::size_t at_start = session_processes(s.pid()).size();
  EXPECT_EQ(at_start, 2u) << "the launcher and part 1";
  for (int trip = 1; trip <= 6; ++trip) {
    SCOPED_TRACE(trip);
    s.settle_until_quiet(quiet);
    s.send(" ");
    ASSERT_TRUE(s.wait_for_text("Часть вторая")) << s.screen_text();
    s.settle_until_quiet(quiet);
    s.send(" ");
    ASSERT_TRUE(s.wait_for_text("Часть первая")) << s.screen_text();
    EXPECT_EQ(session_processes(s.pid()).size(), at_start) << "processes of the session after round trip " << trip;
  }
  // F10 ends the run; the launcher ends with it, and nothing of the session is left.
  s.settle_until_quiet(quiet);
  s.send("\x1b[21~");
  const auto status = s.wait_exit();
  ASSERT_TRUE(status.has_value()) << s.screen_text();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_TRUE(session_processes(s.pid()).empty());
  // The hand-overs kept the course's modes; the shell's came along and are back.
  const termios modes = s.modes();
  EXPECT_TRUE((modes.c_lflag & ICANON) && (modes.c_lflag & ECHO) && (modes.c_lflag & ISIG));
  EXPECT_FALSE(s.alternate_screen());
}

}  // namespace
}  // namespace zeft::reliability
