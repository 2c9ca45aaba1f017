// The hand-overs between the three programs leave no process behind: ZEFT starts ZEFT-1, which
// hands over to ZEFT-2, which hands back to ZEFT, which starts part 1 again, as often as the
// learner likes, and the session holds the first launcher and the one part program that runs.
// The learner record's display mode on disk follows the course's rules across them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <string>

#include "home_and_answer_course.h"
#include "pty_session.h"
#include "session_processes.h"
#include "support/fixture_course.h"
#include "support/program_links.h"
#include "temp_folder.h"

namespace zeft::reliability {
namespace {

TEST(HandOvers, RoundTripsBetweenThePartsLeaveNoProcessBehind) {
  TempFolder folder;
  testing::FixtureCourse course(folder.path());
  write_round_trip_course(course);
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

int display_mode_on_disk(const std::filesystem::path& folder) {
  const std::string bytes = file_bytes(folder / "NAME");
  if (bytes.size() < 4) return -1;
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2]) | static_cast<std::uint8_t>(bytes[3]) << 8);
}

// While a part program runs, NAME holds display mode 2 (its start marks it: a run that ends in any
// other way shows the welcome screen next time); each hand-over, from part 1 to part 2 and from
// part 2 back to the launcher, writes the learner's real display mode, 0 for colour or 1 for
// monochrome, which the next program takes as read. So the 0 seen in NAME at the hand-over to part
// 2 is the record's rule, and part 2 marks 2 again as soon as its first screen is shown.
TEST(HandOvers, TheDisplayModeOnDiskIsTheRealOneAtEachHandOverAndTwoWhileAPartRuns) {
  for (const int display_mode : {0, 1}) {
    SCOPED_TRACE(display_mode == 0 ? "colour" : "monochrome");
    TempFolder folder;
    testing::FixtureCourse course(folder.path());
    write_round_trip_course(course, display_mode);
    testing::link_programs(ZEFT_PROGRAMS_DIR, folder.path(), {"ZEFT", "ZEFT-1"});
    // Part 2 as the hand-over finds it: a copy of NAME taken before the real ZEFT-2 starts.
    std::filesystem::create_symlink(std::filesystem::path(ZEFT_PROGRAMS_DIR) / "ZEFT-2", folder / "ZEFT-2-real");
    put_file(folder / "ZEFT-2", "#!/bin/sh\ncp NAME NAME-at-hand-over\nexec ./ZEFT-2-real\n");
    std::filesystem::permissions(folder / "ZEFT-2", std::filesystem::perms::owner_all);

    testing::PtyOptions o;
    o.directory = folder.path().string();
    o.env = {{"SDL_AUDIODRIVER", "dummy"}};
    testing::PtySession s("./ZEFT", o);
    SessionReaper reaper(s.pid());
    constexpr std::chrono::milliseconds quiet{150};
    auto marked = [&] { return s.wait_for([&] { return display_mode_on_disk(folder.path()) == 2; }); };

    ASSERT_TRUE(s.wait_for_text("Часть первая")) << "a real display mode: no welcome screen\n" << s.screen_text();
    EXPECT_TRUE(marked()) << "part 1 marks the record";
    s.settle_until_quiet(quiet);
    s.send(" ");
    ASSERT_TRUE(s.wait_for_text("Часть вторая")) << s.screen_text();
    const std::string at_hand_over = file_bytes(folder / "NAME-at-hand-over");
    ASSERT_GE(at_hand_over.size(), 4u);
    EXPECT_EQ(at_hand_over[2], display_mode) << "the hand-over to part 2 writes the real display mode";
    EXPECT_TRUE(marked()) << "part 2 marks the record";
    s.settle_until_quiet(quiet);
    s.send(" ");
    ASSERT_TRUE(s.wait_for_text("Часть первая")) << "back at the home frame, no welcome screen\n" << s.screen_text();
    EXPECT_TRUE(marked()) << "part 1 marks the record again";
    s.settle_until_quiet(quiet);
    s.send("\x1b[21~");
    ASSERT_TRUE(s.wait_exit().has_value()) << s.screen_text();
    EXPECT_EQ(display_mode_on_disk(folder.path()), 2) << "F10 keeps the place with the mark";
  }
}

}  // namespace
}  // namespace zeft::reliability
