// The real part-1 program in a pseudo-terminal, read back through libvterm, meeting what a newcomer
// types: a paste far larger than the type-ahead buffer, keys typed while the terminal is too small
// to show the course, and a locale that cannot read Russian letters.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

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
using testing::FixtureCourse;
using testing::PtySession;

constexpr std::string_view cyrillic_unreadable = "не знает русских букв";

// Home frame 4 (a pause frame to 5) and frame 5 (an answer frame with a field of three, "DIR",
// back to 4 when right), for a learner who is past the name frame.
class TerminalInput : public ::testing::Test {
 protected:
  TerminalInput() : course(folder.path()) {
    write_home_and_answer_course(course);
    testing::link_programs(ZEFT_PROGRAMS_DIR, folder.path(), {"ZEFT-1"});
  }

  testing::PtyOptions options(std::vector<std::pair<std::string, std::string>> env = {}) {
    testing::PtyOptions o;
    o.directory = folder.path().string();
    o.env = std::move(env);
    return o;
  }

  // The program waits for a key once it has drawn everything.
  static void settle(PtySession& s) { s.settle_until_quiet(150ms); }

  // From the home frame, the terminal made too small to show the course.
  static void shrink_below_the_course(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text("Главная рамка курса")) << s.screen_text();
    settle(s);
    s.resize(10, 40);
    ASSERT_TRUE(s.wait_for_text("Увеличьте окно")) << s.screen_text();
    settle(s);
  }

  static void end_run(PtySession& s) {
    s.signal(SIGTERM);
    const auto status = s.wait_exit();
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
  }

  TempFolder folder;
  FixtureCourse course;
};

TEST_F(TerminalInput, AHugePasteIntoAFullFieldBeepsOnceAndTheCourseGoesOn) {
  // A sound library that finds no device: every beep rings the terminal's bell, where it is counted.
  PtySession s("./ZEFT-1", options({{"SDL_AUDIODRIVER", "no-such-driver"}}));
  SessionReaper reaper(s.pid());
  ASSERT_TRUE(s.wait_for_text("Главная рамка курса")) << s.screen_text();
  settle(s);
  s.send(" ");
  ASSERT_TRUE(s.wait_for_text("Напишите DIR")) << s.screen_text();
  settle(s);

  // 100,000 characters, handed over in pieces while the program's output is read.
  const std::string piece(4000, 'x');
  for (int i = 0; i < 25; ++i) {
    s.send(piece);
    s.settle(1ms);
  }
  ASSERT_TRUE(s.wait_for([&] { return s.bells() > 0; })) << "a refused key beeps";
  s.settle_until_quiet(500ms);
  // One beep for the flood; a first refusal may come before the type-ahead overflows.
  EXPECT_LE(s.bells(), 2);
  EXPECT_EQ(s.row_text(12).substr(9, 4), "xxx ") << "the field takes three: " << s.row_text(12);

  s.send(std::string(3, '\x7f') + "dir\r");
  ASSERT_TRUE(s.wait_for_text("Главная рамка курса")) << "the course does not go on:\n" << s.screen_text();
  ASSERT_NO_FATAL_FAILURE(end_run(s));
}

TEST_F(TerminalInput, KeysTypedWhileTheTerminalIsTooSmallAreDropped) {
  PtySession s("./ZEFT-1", options());
  SessionReaper reaper(s.pid());
  ASSERT_NO_FATAL_FAILURE(shrink_below_the_course(s));
  // Unseen, they would move the hidden course on to the question and answer it.
  s.send(" dir\r ");
  settle(s);
  s.resize(25, 80);
  ASSERT_TRUE(s.wait_for_text("Главная рамка курса")) << "the course moved on unseen:\n" << s.screen_text();
  settle(s);
  s.send(" ");
  ASSERT_TRUE(s.wait_for_text("Напишите DIR")) << "keys count again once the course shows:\n" << s.screen_text();
  ASSERT_NO_FATAL_FAILURE(end_run(s));
}

TEST_F(TerminalInput, F10EndsTheRunWhileTheTerminalIsTooSmall) {
  PtySession s("./ZEFT-1", options());
  SessionReaper reaper(s.pid());
  ASSERT_NO_FATAL_FAILURE(shrink_below_the_course(s));
  s.send("\033[21~");
  const auto status = s.wait_exit();
  ASSERT_TRUE(status.has_value()) << "F10 did not end the run";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
}

TEST_F(TerminalInput, ALocaleWithoutCyrillicIsSaidOnceAtTheStart) {
  PtySession s("./ZEFT-1", options({{"LC_ALL", "C"}}));
  SessionReaper reaper(s.pid());
  ASSERT_TRUE(s.wait_for_text(cyrillic_unreadable)) << s.screen_text();
  EXPECT_NE(s.screen_text().find("LANG=C.UTF-8"), std::string::npos) << s.screen_text();
  s.send("\r");  // goes on without waiting out the pause
  ASSERT_TRUE(s.wait_for_text("Glavnaa ramka kursa")) << "the course starts after the sentence:\n" << s.screen_text();
  ASSERT_NO_FATAL_FAILURE(end_run(s));
  // The sentence stays on the shell's screen, once.
  const std::string shown = s.screen_text();
  const auto first = shown.find(cyrillic_unreadable);
  ASSERT_NE(first, std::string::npos) << shown;
  EXPECT_EQ(shown.find(cyrillic_unreadable, first + 1), std::string::npos) << shown;
}

TEST_F(TerminalInput, AUtf8LocaleOrALaterProgramOfTheRunSaysNothing) {
  for (const auto& env : std::vector<std::vector<std::pair<std::string, std::string>>>{
           {}, {{"LC_ALL", "C"}, {"ZEFT_LOCALE_NOTICE_SHOWN", "1"}}}) {
    PtySession s("./ZEFT-1", options(env));
    SessionReaper reaper(s.pid());
    ASSERT_TRUE(s.wait_for([&] { return s.alternate_screen(); })) << s.screen_text();
    settle(s);
    ASSERT_NO_FATAL_FAILURE(end_run(s));
    EXPECT_EQ(s.screen_text().find(cyrillic_unreadable), std::string::npos) << s.screen_text();
  }
}

}  // namespace
}  // namespace zeft::reliability
