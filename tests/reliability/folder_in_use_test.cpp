// One run at a time in a course folder: a second run there (a second terminal's ZEFT, a part
// program started by hand) is refused in one sentence before it shows anything, for the whole of
// the first run, hand-overs and all; the first run goes on and keeps its place. A run killed
// outright leaves the folder free: the hold is the kernel's, and no lock file is left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "engine/part_exit_codes.h"
#include "home_and_answer_course.h"
#include "pty_session.h"
#include "session_processes.h"
#include "support/fixture_course.h"
#include "support/program_links.h"
#include "temp_folder.h"

namespace zeft::reliability {
namespace {

using namespace std::chrono_literals;
using testing::cp;
using testing::PtySession;

constexpr std::chrono::milliseconds quiet{150};
constexpr const char* in_use = "Курс уже идёт в другом окне или терминале";

class FolderInUse : public ::testing::Test {
 protected:
  FolderInUse() : course(folder.path()) {
    testing::link_programs(ZEFT_PROGRAMS_DIR, folder.path(), {"ZEFT", "ZEFT-1", "ZEFT-2"});
  }

  testing::PtyOptions options() const {
    testing::PtyOptions o;
    o.directory = folder.path().string();
    o.env = {{"SDL_AUDIODRIVER", "dummy"}};
    return o;
  }

  // Everything in the folder, by name.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Starts `program` as a second run beside the first and expects the refusal: one sentence, the
  // exit code of its kind, nothing written.
  void expect_refused(const std::string& program, int exit_code) {
    SCOPED_TRACE(program);
    const std::string before = file_bytes(folder / "NAME");
    PtySession second(program, options());
    SessionReaper reaper(second.pid());
    const auto status = second.wait_exit();
    ASSERT_TRUE(status.has_value()) << "the second run did not end:\n" << second.screen_text();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == exit_code) << "status " << *status;
    const std::string shown = second.screen_text();
    EXPECT_NE(shown.find(in_use), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Главная"), std::string::npos) << "the second run showed the course:\n" << shown;
    EXPECT_FALSE(second.alternate_screen());
    EXPECT_EQ(file_bytes(folder / "NAME"), before) << "the second run wrote NAME";
  }

  int saved_frame_on_disk() const {
    const std::string bytes = file_bytes(folder / "NAME");
    if (bytes.size() < 2) return -1;
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[0]) | static_cast<std::uint8_t>(bytes[1]) << 8);
  }

  TempFolder folder;
  testing::FixtureCourse course;
};

TEST_F(FolderInUse, ASecondRunIsRefusedAndTheFirstGoesOnAndKeepsItsPlace) {
  write_home_and_answer_course(course);
  PtySession first("./ZEFT", options());
  SessionReaper reaper(first.pid());
  ASSERT_TRUE(first.wait_for_text("Главная рамка курса")) << first.screen_text();
  first.settle_until_quiet(quiet);
  first.send(" ");
  ASSERT_TRUE(first.wait_for_text("Напишите DIR")) << first.screen_text();
  first.settle_until_quiet(quiet);

  // The launcher keeps the PC's exit code; its part 1 says why it does not start.
  expect_refused("./ZEFT", 0);
  expect_refused("./ZEFT-1", engine::exit_course_error);
  expect_refused("./ZEFT-2", engine::exit_course_error);

  first.send("dir\r");
  ASSERT_TRUE(first.wait_for_text("Главная рамка курса")) << "the first run does not go on:\n" << first.screen_text();
  first.settle_until_quiet(quiet);
  first.send(" ");
  ASSERT_TRUE(first.wait_for_text("Напишите DIR")) << first.screen_text();
  first.settle_until_quiet(quiet);
  first.signal(SIGTERM);
  ASSERT_TRUE(first.wait_exit().has_value());
  EXPECT_EQ(saved_frame_on_disk(), 5) << "the first run's place";
}

// The run holds its folder from the launcher through part 1, part 2 and the launcher's part 1
// again: the one description is handed on through every exec.
TEST_F(FolderInUse, TheFolderStaysHeldAcrossTheHandOvers) {
  write_round_trip_course(course);

  PtySession first("./ZEFT", options());
  SessionReaper reaper(first.pid());
  for (const char* shown : {"Часть первая", "Часть вторая", "Часть первая", "Часть вторая"}) {
    SCOPED_TRACE(shown);
    ASSERT_TRUE(first.wait_for_text(shown)) << first.screen_text();
    first.settle_until_quiet(quiet);
    expect_refused("./ZEFT-1", engine::exit_course_error);
    first.send(" ");
  }
  first.settle_until_quiet(quiet);
  first.send("\x1b[21~");
  ASSERT_TRUE(first.wait_exit().has_value());
}

// kill -9 of every program of the run: nothing could let the folder go but the kernel, and the
// next run starts as if there had been none.
TEST_F(FolderInUse, ARunKilledOutrightLeavesTheFolderFree) {
  write_home_and_answer_course(course);
  const std::set<std::string> before = entries();
  {
    PtySession first("./ZEFT", options());
    SessionReaper reaper(first.pid());
    ASSERT_TRUE(first.wait_for_text("Главная рамка курса")) << first.screen_text();
    first.settle_until_quiet(quiet);
    const std::vector<pid_t> run = session_processes(first.pid());
    ASSERT_EQ(run.size(), 2u) << "the launcher and part 1";
    for (pid_t p : run) ::kill(p, SIGKILL);
    ASSERT_TRUE(first.wait_exit().has_value());
    for (int i = 0; i < 500 && !session_processes(first.pid()).empty(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(session_processes(first.pid()).empty());
  }
  EXPECT_EQ(entries(), before) << "the hold left a file in the folder";
  // The record holds the start's mark: the next run begins with the welcome screen's question.
  PtySession next("./ZEFT", options());
  SessionReaper reaper(next.pid());
  ASSERT_TRUE(next.wait_for_text("Y-Да")) << next.screen_text();
  EXPECT_EQ(next.screen_text().find(in_use), std::string::npos);
  next.settle_until_quiet(quiet);
  next.send("\x1b[21~");
  ASSERT_TRUE(next.wait_exit().has_value());
}

}  // namespace
}  // namespace zeft::reliability
