// The real programs in a pseudo-terminal, read back through libvterm: signals from outside, a crash,
// a resize below 80x25 and back, a paste of a thousand characters, invalid UTF-8. Each ends or goes
// on as designed, and the terminal is always given back clean: the alternate screen left, the
// cursor visible, the keypad and line modes as they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <thread>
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

// A course folder with the three programs beside a small course: home frame 4 (a pause frame to 5),
// frame 5 (an answer frame, "DIR", back to 4 when right), frame 184 (the leave frame).
class TerminalSurvival : public ::testing::Test {
 protected:
  TerminalSurvival() : course(folder.path()) {
    write_home_and_answer_course(course);
    testing::link_programs(ZEFT_PROGRAMS_DIR, folder.path(), {"ZEFT", "ZEFT-1", "ZEFT-2"});
  }

  testing::PtyOptions options(std::vector<std::pair<std::string, std::string>> env = {}) {
    testing::PtyOptions o;
    o.directory = folder.path().string();
    o.env = std::move(env);
    // No sound device: beeps keep their time in silence.
    o.env.emplace_back("SDL_AUDIODRIVER", "dummy");
    return o;
  }

  static void expect_given_back_clean(const PtySession& s) {
    EXPECT_FALSE(s.alternate_screen()) << "the alternate screen is left";
    EXPECT_TRUE(s.cursor_visible()) << "the cursor is visible again";
    EXPECT_TRUE(s.pen_reset()) << "colours and attributes are reset";
    const termios modes = s.modes();
    EXPECT_TRUE((modes.c_lflag & ICANON) && (modes.c_lflag & ECHO) && (modes.c_lflag & ISIG))
        << "canonical input, echo and signals are back on";
  }

  // From the home frame on to the answer frame's question, as a learner goes.
  static void go_to_the_question(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text("Главная рамка курса")) << s.screen_text();
    s.settle_until_quiet(quiet);
    s.send(" ");
    ASSERT_TRUE(s.wait_for_text("Напишите DIR")) << s.screen_text();
  }

  // SIGTERM ends the run, and the terminal is given back clean.
  static void end_and_expect_given_back_clean(PtySession& s) {
    s.signal(SIGTERM);
    ASSERT_TRUE(s.wait_exit().has_value()) << "the program did not end";
    expect_given_back_clean(s);
  }

  testing::PtyOptions shell_options() {
    auto o = options({{"PS1", "shell$ "}, {"HOME", folder.path().string()}, {"HISTFILE", "/dev/null"}});
    o.args = {"--norc", "--noprofile", "-i"};
    return o;
  }

  // In an interactive shell, as a learner starts the course.
  static void start_from_the_shell(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text("shell$")) << s.screen_text();
    s.send("./ZEFT\r");
  }

  // The process of session `s` that runs the course program `name`, or -1.
  static pid_t running(const PtySession& s, const char* name) {
    std::error_code ec;
    const auto program = std::filesystem::canonical(std::filesystem::path(ZEFT_PROGRAMS_DIR) / name, ec);
    for (pid_t p : session_processes(s.pid())) {
      const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(p) + "/exe", ec);
      if (!ec && exe == program) return p;
    }
    return -1;
  }

  // The part program under the launcher that leads the session `s`.
  static pid_t part_program_under(const PtySession& s) {
    for (pid_t p : session_processes(s.pid())) {
      if (p != s.pid()) return p;
    }
    return -1;
  }

  // Waits until nothing of the session `leader` runs any more.
  static bool session_ends(pid_t leader) {
    for (int i = 0; i < 1000; ++i) {
      if (session_processes(leader).empty()) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  bool temporary_files_left() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      if (entry.path().filename().string().rfind(".NAME.tmp", 0) == 0) return true;
    }
    return false;
  }

  int saved_frame_on_disk() {
    const std::string bytes = file_bytes(folder / "NAME");
    if (bytes.size() < 2) return -1;
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[0]) | static_cast<std::uint8_t>(bytes[1]) << 8);
  }

  TempFolder folder;
  FixtureCourse course;
  // How long the program must have written nothing before a key is typed: it waits for the key
  // then (a key typed while it still draws may be discarded on purpose, as the course empties the
  // type-ahead before each question).
  static constexpr std::chrono::milliseconds quiet{150};
};

struct SignalCase {
  const char* name;
  int sig;
};

class EndSignal : public TerminalSurvival, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(EndSignal, EndsTheRunKeepingThePlaceAndGivesTheTerminalBack) {
  PtySession s("./ZEFT-1", options());
  SessionReaper reaper(s.pid());
  ASSERT_NO_FATAL_FAILURE(go_to_the_question(s));
  EXPECT_TRUE(s.alternate_screen());
  s.settle_until_quiet(quiet);
  s.signal(GetParam().sig);
  const auto status = s.wait_exit();
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
  expect_given_back_clean(s);
  EXPECT_EQ(saved_frame_on_disk(), 5) << "the next start offers to resume at the frame left";
}

// Every signal whose default would end the process ends the run the same way.
INSTANTIATE_TEST_SUITE_P(FromOutside, EndSignal,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM}, SignalCase{"SIGHUP", SIGHUP},
                                           SignalCase{"SIGINT", SIGINT}, SignalCase{"SIGUSR1", SIGUSR1},
                                           SignalCase{"SIGUSR2", SIGUSR2}, SignalCase{"SIGALRM", SIGALRM},
                                           SignalCase{"SIGXCPU", SIGXCPU}, SignalCase{"SIGXFSZ", SIGXFSZ},
                                           SignalCase{"SIGPWR", SIGPWR}, SignalCase{"SIGVTALRM", SIGVTALRM},
                                           SignalCase{"SIGPROF", SIGPROF}, SignalCase{"SIGPIPE", SIGPIPE},
                                           SignalCase{"SIGRTMAX", SIGRTMAX}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A crash signal that another process sends (kill -QUIT, kill -SEGV) is a request to end, not a
// fault: the place is kept as for the ending signals, the terminal given back, and the program then
// ends by that signal, as it would have without the course's handling.
class CrashSignalFromOutside : public TerminalSurvival, public ::testing::WithParamInterface<SignalCase> {
 protected:
  CrashSignalFromOutside() {
    // The signals' own end dumps core: not into the test's folders.
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
  }
};

TEST_P(CrashSignalFromOutside, ToThePartProgramKeepsThePlaceAndThenEndsByIt) {
  // The sanitizers' own handlers of SIGSEGV, SIGBUS, SIGFPE and SIGILL stand aside.
  PtySession s("./ZEFT-1", options({{"ASAN_OPTIONS",
                                     "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:"
                                     "handle_abort=0:detect_leaks=0"}}));
  SessionReaper reaper(s.pid());
  ASSERT_NO_FATAL_FAILURE(go_to_the_question(s));
  s.settle_until_quiet(quiet);
  s.signal(GetParam().sig);
  const auto status = s.wait_exit();
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam().sig) << "status " << *status;
  expect_given_back_clean(s);
  EXPECT_EQ(saved_frame_on_disk(), 5) << "the place is kept";
  EXPECT_FALSE(temporary_files_left());
}

TEST_P(CrashSignalFromOutside, ToTheLauncherKeepsThePlace) {
  PtySession s("./ZEFT", options());
  SessionReaper reaper(s.pid());
  ASSERT_NO_FATAL_FAILURE(go_to_the_question(s));
  s.settle_until_quiet(quiet);
  s.signal(GetParam().sig);
  ASSERT_TRUE(s.wait_exit().has_value()) << "the launcher did not end";
  ASSERT_TRUE(session_ends(s.pid())) << "the part program runs on";
  EXPECT_EQ(saved_frame_on_disk(), 5) << "the place is kept";
}

INSTANTIATE_TEST_SUITE_P(Kill, CrashSignalFromOutside,
                         ::testing::Values(SignalCase{"SIGQUIT", SIGQUIT}, SignalCase{"SIGABRT", SIGABRT},
                                           SignalCase{"SIGSEGV", SIGSEGV}, SignalCase{"SIGBUS", SIGBUS},
                                           SignalCase{"SIGFPE", SIGFPE}, SignalCase{"SIGILL", SIGILL},
                                           SignalCase{"SIGSYS", SIGSYS}, SignalCase{"SIGTRAP", SIGTRAP}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(TerminalSurvival, ATerminalThatStopsReadingDoesNotHoldOffAnEndSignal) {
  PtySession s("./ZEFT-1", options());
  SessionReaper reaper(s.pid());
  ASSERT_NO_FATAL_FAILURE(go_to_the_question(s));
  s.settle_until_quiet(quiet);
  s.stop_output(true);
  s.send("d");  // its echo waits for the terminal
  std::this_thread::sleep_for(200ms);
  s.signal(SIGTERM);
  const auto status = s.wait_exit(5s);
  s.stop_output(false);
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
  const termios modes = s.modes();
  EXPECT_TRUE((modes.c_lflag & ICANON) && (modes.c_lflag & ECHO) && (modes.c_lflag & ISIG));
  EXPECT_EQ(saved_frame_on_disk(), 5) << "the place is kept";
}

TEST_F(TerminalSurvival, AStopFromOutsideGivesTheTerminalBackAndAContinueDrawsAgain) {
  PtySession s("./ZEFT-1", options());
  SessionReaper reaper(s.pid());
  ASSERT_NO_FATAL_FAILURE(go_to_the_question(s));
  s.settle_until_quiet(quiet);
  s.signal(SIGTSTP);
  ASSERT_TRUE(s.wait_stopped()) << "the program did not stop";
  expect_given_back_clean(s);
  s.signal(SIGCONT);
  ASSERT_TRUE(s.wait_for([&] { return s.alternate_screen(); })) << "the terminal is not taken back";
  ASSERT_TRUE(s.wait_for_text("Напишите DIR")) << "the frame is not drawn again:\n" << s.screen_text();
  s.settle_until_quiet(quiet);
  s.send("dir\r");
  ASSERT_TRUE(s.wait_for_text("Главная рамка курса")) << "the course does not go on:\n" << s.screen_text();
  end_and_expect_given_back_clean(s);
}

// Sizes no terminal has: drawn as the largest there is, without a crash or a huge memory.
class AbsurdSize : public TerminalSurvival, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(AbsurdSize, IsClampedAndTheCourseGoesOn) {
  const auto [rows, cols] = GetParam();
  PtySession s("./ZEFT-1", options());
  SessionReaper reaper(s.pid());
  ASSERT_TRUE(s.wait_for_text("Главная рамка курса")) << s.screen_text();
  s.settle_until_quiet(quiet);
  const long rss_before = peak_rss_kb(s.pid());
  s.report_size(rows, cols);
  ::kill(s.pid(), SIGWINCH);
  s.settle_until_quiet(300ms);
  ASSERT_FALSE(s.wait_exit(0ms).has_value()) << "the program ended";
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(peak_rss_kb(s.pid()) - rss_before, 8192) << "memory for a " << rows << "x" << cols << " terminal";
#else
  (void)rss_before;
#endif
  s.resize(25, 80);
  ASSERT_TRUE(s.wait_for_text("Главная рамка курса")) << "the frame is not drawn again:\n" << s.screen_text();
  s.settle_until_quiet(quiet);
  s.send(" ");
  ASSERT_TRUE(s.wait_for_text("Напишите DIR")) << "the course does not go on:\n" << s.screen_text();
  end_and_expect_given_back_clean(s);
}

INSTANTIATE_TEST_SUITE_P(Reported, AbsurdSize,
                         ::testing::Values(std::pair{32768, 32768}, std::pair{10000, 10000}, std::pair{65535, 80},
                                           std::pair{25, 65535}),
                         [](const auto& size) {
                           return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

// Closing the window of a terminal whose shell started the course: the kernel hangs the session
// up, the shell passes SIGHUP on to the course and ends, and the kernel sends the course SIGHUP
// once more, a millisecond or so after the first, while the place is being written.
TEST_F(TerminalSurvival, ClosingTheWindowOfTheShellThatStartedTheCourseKeepsThePlace) {
  for (int close = 1; close <= 3; ++close) {
    SCOPED_TRACE(close);
    course.write_learner(0, 0, "Иван");
    PtySession s("/bin/bash", shell_options());
    SessionReaper reaper(s.pid());
    ASSERT_NO_FATAL_FAILURE(start_from_the_shell(s));
    ASSERT_NO_FATAL_FAILURE(go_to_the_question(s));
    s.settle_until_quiet(quiet);
    s.hang_up();
    ASSERT_TRUE(s.wait_exit().has_value()) << "the shell did not end";
    ASSERT_TRUE(session_ends(s.pid())) << "the course did not end";
    EXPECT_EQ(saved_frame_on_disk(), 5) << "the place is kept";
    EXPECT_EQ(file_bytes(folder / "NAME").size(), 128u);
    EXPECT_FALSE(temporary_files_left()) << "a temporary file of NAME is left behind";
  }
}

class LauncherSignal : public TerminalSurvival, public ::testing::WithParamInterface<SignalCase> {};

// Sent to the launcher alone (a Ctrl+C that reaches it, a kill of the program the learner
// started): it reaches the part program, which keeps the place and gives the terminal back, and
// the launcher ends after it.
TEST_P(LauncherSignal, ReachesThePartProgramWhichKeepsThePlace) {
  PtySession s("./ZEFT", options());
  SessionReaper reaper(s.pid());
  ASSERT_NO_FATAL_FAILURE(go_to_the_question(s));
  s.settle_until_quiet(quiet);
  s.signal(GetParam().sig);
  const auto status = s.wait_exit();
  ASSERT_TRUE(status.has_value()) << "the launcher did not end";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
  EXPECT_TRUE(session_processes(s.pid()).empty()) << "a part program is left running";
  expect_given_back_clean(s);
  EXPECT_EQ(saved_frame_on_disk(), 5);
}

INSTANTIATE_TEST_SUITE_P(ToTheLauncher, LauncherSignal,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM}, SignalCase{"SIGHUP", SIGHUP},
                                           SignalCase{"SIGINT", SIGINT}, SignalCase{"SIGUSR1", SIGUSR1}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// From a shell, which takes the terminal back when the launcher is gone: the part program must
// not run on behind it.
TEST_F(TerminalSurvival, ALauncherKilledOutrightTakesThePartProgramWithIt) {
  PtySession s("/bin/bash", shell_options());
  SessionReaper reaper(s.pid());
  ASSERT_NO_FATAL_FAILURE(start_from_the_shell(s));
  ASSERT_NO_FATAL_FAILURE(go_to_the_question(s));
  s.settle_until_quiet(quiet);
  const pid_t launcher = running(s, "ZEFT");
  ASSERT_GT(launcher, 0);
  ::kill(launcher, SIGKILL);
  bool part_ended = false;
  for (int i = 0; i < 1000 && !part_ended; ++i) {
    part_ended = running(s, "ZEFT-1") < 0;
    if (!part_ended) s.settle(10ms);
  }
  EXPECT_TRUE(part_ended) << "the part program runs on, orphaned";
  s.settle_until_quiet(quiet);
  // The shell has the terminal again and sets its modes itself; the screen is the part's to give.
  EXPECT_FALSE(s.alternate_screen());
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_EQ(saved_frame_on_disk(), 5);
}

TEST_F(TerminalSurvival, APartProgramKilledOutrightLeavesTheTerminalToTheLauncherToPutRight) {
  PtySession s("./ZEFT", options());
  SessionReaper reaper(s.pid());
  ASSERT_NO_FATAL_FAILURE(go_to_the_question(s));
  s.settle_until_quiet(quiet);
  const pid_t part = part_program_under(s);
  ASSERT_GT(part, 0);
  ::kill(part, SIGKILL);
  const auto status = s.wait_exit();
  ASSERT_TRUE(status.has_value()) << "the launcher did not end";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
  expect_given_back_clean(s);
}

// A hand-over leaves the terminal in the course's modes: the next program finds no echo, no line
// editing and no Ctrl+C as a signal, so nothing typed in between reaches the shell's line rules.
TEST_F(TerminalSurvival, TheNextProgramFindsTheTerminalInTheCourseModes) {
  course.part1(4).param = 578;  // a key: on to part 2
  course.write();
  std::filesystem::remove(folder / "ZEFT-2");
  put_file(folder / "ZEFT-2", "#!/bin/sh\nstty -a > modes-found\n");
  std::filesystem::permissions(folder / "ZEFT-2", std::filesystem::perms::owner_all);
  PtySession s("./ZEFT-1", options());
  SessionReaper reaper(s.pid());
  ASSERT_TRUE(s.wait_for_text("Главная рамка курса")) << s.screen_text();
  s.settle_until_quiet(quiet);
  s.send(" ");
  ASSERT_TRUE(s.wait_exit().has_value());
  const std::string modes = file_bytes(folder / "modes-found");
  for (const char* mode : {"-icanon", "-echo ", "-isig", "-ixon"}) {
    EXPECT_NE(modes.find(mode), std::string::npos) << mode << " in: " << modes;
  }
}

// A hand-over that fails gives the terminal back all the same, and says why where the shell shows.
TEST_F(TerminalSurvival, AHandOverToAMissingProgramGivesTheTerminalBackAndSaysSo) {
  course.part1(4).param = 578;  // a key: on to part 2
  course.write();
  std::filesystem::remove(folder / "ZEFT-2");
  PtySession s("./ZEFT-1", options());
  SessionReaper reaper(s.pid());
  ASSERT_TRUE(s.wait_for_text("Главная рамка курса")) << s.screen_text();
  s.settle_until_quiet(quiet);
  s.send(" ");
  const auto status = s.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "status " << *status;
  expect_given_back_clean(s);
  EXPECT_NE(s.screen_text().find("File not found"), std::string::npos) << s.screen_text();
}

TEST_F(TerminalSurvival, ACrashGivesTheTerminalBackAndKeepsTheLearnerFile) {
  std::filesystem::remove(folder / "ZEFT-1");
  std::filesystem::create_symlink(ZEFT_CRASHING_PART1, folder / "ZEFT-1");
  const std::string before = file_bytes(folder / "NAME");
  PtySession s("./ZEFT-1", options({{"ZEFT_TEST_CRASH_KEY", "!"}, {"ASAN_OPTIONS", "handle_segv=0:detect_leaks=0"}}));
  SessionReaper reaper(s.pid());
  ASSERT_TRUE(s.wait_for_text("Главная рамка курса")) << s.screen_text();
  // The start marks the record once its first screen is up.
  std::string marked = file_bytes(folder / "NAME");
  for (int i = 0; i < 500 && marked == before; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    marked = file_bytes(folder / "NAME");
  }
  ASSERT_NE(marked, before) << "the start marks the learner record";
  s.settle_until_quiet(quiet);
  s.send("!");
  const auto status = s.wait_exit();
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGSEGV) << "status " << *status;
  expect_given_back_clean(s);
  EXPECT_EQ(file_bytes(folder / "NAME").size(), 128u);
  EXPECT_EQ(file_bytes(folder / "NAME"), marked) << "the learner file is as the start left it";
  EXPECT_NE(before, "");
}

// abort() sends the program its own SIGABRT: a fault of the program like any other crash, though
// it comes as a signal sent, not one the kernel raised.
TEST_F(TerminalSurvival, AnAbortOfTheProgramItselfIsACrashThatWritesNothing) {
  std::filesystem::remove(folder / "ZEFT-1");
  std::filesystem::create_symlink(ZEFT_CRASHING_PART1, folder / "ZEFT-1");
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  const std::string before = file_bytes(folder / "NAME");
  PtySession s("./ZEFT-1", options({{"ZEFT_TEST_CRASH_KEY", "!"},
                                    {"ZEFT_TEST_CRASH_BY", "abort"},
                                    {"ASAN_OPTIONS", "handle_abort=0:detect_leaks=0"}}));
  SessionReaper reaper(s.pid());
  ASSERT_TRUE(s.wait_for_text("Главная рамка курса")) << s.screen_text();
  ASSERT_TRUE(s.wait_for([&] { return file_bytes(folder / "NAME") != before; })) << "the start marks the record";
  const std::string marked = file_bytes(folder / "NAME");
  s.settle_until_quiet(quiet);
  s.send("!");
  const auto status = s.wait_exit();
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGABRT) << "status " << *status;
  expect_given_back_clean(s);
  EXPECT_EQ(file_bytes(folder / "NAME"), marked) << "the learner file is as the start left it";
}

TEST_F(TerminalSurvival, ATerminalTooSmallAsksToBeEnlargedAndTheCourseResumes) {
  PtySession s("./ZEFT-1", options());
  SessionReaper reaper(s.pid());
  ASSERT_TRUE(s.wait_for_text("Главная рамка курса")) << s.screen_text();
  s.resize(10, 20);
  ASSERT_TRUE(s.wait_for_text("Увеличьте окно")) << "no request to enlarge:\n" << s.screen_text();
  EXPECT_EQ(s.screen_text().find("Главная"), std::string::npos) << "the course is not drawn into a small terminal";
  s.resize(25, 80);
  ASSERT_TRUE(s.wait_for_text("Главная рамка курса")) << "the frame is not drawn again:\n" << s.screen_text();
  s.settle_until_quiet(quiet);
  s.send(" ");
  ASSERT_TRUE(s.wait_for_text("Напишите DIR")) << "the course does not go on:\n" << s.screen_text();
  end_and_expect_given_back_clean(s);
}

TEST_F(TerminalSurvival, APasteOfAThousandCharactersIsBoundedAndTheCourseGoesOn) {
  PtySession s("./ZEFT-1", options());
  SessionReaper reaper(s.pid());
  ASSERT_NO_FATAL_FAILURE(go_to_the_question(s));
  // One refused key first: its beep loads the sound library, whose memory is not the paste's.
  s.send("xxxx\x7f\x7f\x7f");
  s.settle_until_quiet(quiet);
  const long rss_before = peak_rss_kb(s.pid());
  s.send(std::string(1000, 'x'));
  // The field takes three; the further keys that reached the type-ahead are refused with one beep
  // for the flood, the rest of the paste was dropped. The program works through what it kept, then
  // waits.
  s.settle_until_quiet(1500ms);
  const long rss_after = peak_rss_kb(s.pid());
  const std::string field_row = s.row_text(12);
  EXPECT_EQ(field_row.substr(std::min<std::size_t>(9, field_row.size()), 3), "xxx") << field_row;
  EXPECT_EQ(field_row.find("xxxx"), std::string::npos) << "more than the field's three characters: " << field_row;
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer holds freed memory back, so its peak grows anyway
  EXPECT_LT(rss_after - rss_before, 2048) << "memory grew by " << rss_after - rss_before << " kB for a paste";
#else
  (void)rss_before;
  (void)rss_after;
#endif
  // The learner can still clear the field and answer.
  s.settle_until_quiet(quiet);
  s.send(std::string(10, '\x7f') + "dir\r");
  ASSERT_TRUE(s.wait_for_text("Главная рамка курса")) << "the course does not go on after the paste:\n"
                                                      << s.screen_text();
  end_and_expect_given_back_clean(s);
}

TEST_F(TerminalSurvival, InvalidUtf8IsDroppedAndTheCourseGoesOn) {
  PtySession s("./ZEFT-1", options());
  SessionReaper reaper(s.pid());
  ASSERT_NO_FATAL_FAILURE(go_to_the_question(s));
  // A byte never used in UTF-8, a lead byte cut short by another, an unfinished sequence, a coded
  // surrogate and a lone continuation byte.
  s.settle_until_quiet(quiet);
  s.send(std::string("\xff\xfe\xc3\xe2\x82\xed\xa0\x80\x80", 9));
  s.send("dir\r");
  ASSERT_TRUE(s.wait_for_text("Главная рамка курса")) << "the answer after the bad bytes was not taken:\n"
                                                      << s.screen_text();
  EXPECT_EQ(s.screen_text().find("\xef\xbf\xbd"), std::string::npos) << "a replacement character reached the screen";
  end_and_expect_given_back_clean(s);
}

}  // namespace
}  // namespace zeft::reliability
