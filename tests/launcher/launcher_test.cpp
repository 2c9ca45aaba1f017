// The launcher program itself, run in a folder of its own: it starts ZEFT-1 from the current
// directory with an empty command line, waits, and ends with 0; without ZEFT-1 it ends with 255
// at once and prints nothing. It holds the folder for the run and hands the hold on to part 1, and
// tells zeft through its pipe how part 1 ended.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// exit_code stays -1 when no pipe could be made or the launcher did not exit normally. A normal
// exit status is 0 to 255, so the two cannot be confused.
struct Result {
  int exit_code = -1;
  std::string output;  // stdout and stderr together
};

// `launcher_pid`: what ZEFT_LAUNCHER_PID says to the launcher ("parent": the pid of the process
// that starts it, which is no launcher); empty: not set. `env`: further settings; `kept_fd`: a
// descriptor of this process that the launcher inherits.
Result run_launcher_in(const std::filesystem::path& folder, const std::string& launcher_pid = {},
                       const std::vector<std::pair<std::string, std::string>>& env = {}, int kept_fd = -1) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::close(out[0]);
    ::close(out[1]);
    if (::chdir(folder.c_str()) != 0) ::_exit(120);
    ::unsetenv("ZEFT_LAUNCHER_PID");
    if (!launcher_pid.empty()) {
      const std::string value = launcher_pid == "parent" ? std::to_string(::getppid()) : launcher_pid;
      ::setenv("ZEFT_LAUNCHER_PID", value.c_str(), 1);
    }
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    if (kept_fd >= 0) ::fcntl(kept_fd, F_SETFD, 0);
    ::execl(ZEFT_LAUNCHER, "ZEFT", static_cast<char*>(nullptr));
    ::_exit(121);
  }
  ::close(out[1]);
  Result result;
  char buf[256];
  ssize_t n;
  while ((n = ::read(out[0], buf, sizeof buf)) > 0) result.output.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("zeft-launcher-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  void write_part1(const std::string& script) {
    const auto path = folder_ / "ZEFT-1";
    // The temporary stream closes the file at the end of this statement, before its mode is
    // changed and it is run.
    std::ofstream(path) << "#!/bin/sh\n" << script;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  std::string read(const std::string& name) {
    // A file that does not exist reads as an empty string.
    std::ifstream in(folder_ / name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path folder_;
};

// The launcher's own setting, inherited from a shell or set by hand, names no launcher that waits
// for this run: it changes nothing.
TEST_F(Launcher, WithoutPartOneItEndsWith255AndPrintsNothing) {
  for (const std::string setting : {"", "parent", "1", "garbage"}) {
    SCOPED_TRACE("ZEFT_LAUNCHER_PID=" + setting);
    const Result r = run_launcher_in(folder_, setting);
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(r.output, "");
  }
}

TEST_F(Launcher, APartOneThatCannotBeLoadedCountsAsMissing) {
  std::ofstream(folder_ / "ZEFT-1") << "not a program";  // not executable
  const Result r = run_launcher_in(folder_);
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_EQ(r.output, "");
}

TEST_F(Launcher, ItRunsPartOneWithAnEmptyCommandLineAndEndsWithZero) {
  write_part1("echo \"$# $(pwd)\" > ran\nexit 7\n");
  for (const std::string setting : {"", "parent"}) {
    SCOPED_TRACE("ZEFT_LAUNCHER_PID=" + setting);
    const Result r = run_launcher_in(folder_, setting);
    EXPECT_EQ(r.exit_code, 0) << "part 1's own exit code is not passed on";
    EXPECT_EQ(read("ran"), "0 " + std::filesystem::canonical(folder_).string() + "\n");
  }
}

TEST_F(Launcher, SignalsThatWouldEndItReachPartOneAndItWaitsForItsEnd) {
  // Part 1 ends when SIGTERM reaches it, and says so.
  write_part1("trap 'echo passed on > ran; exit 0' TERM\necho $$ > pid\nwhile :; do sleep 0.01; done\n");
  const pid_t launcher = ::fork();
  if (launcher == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    if (::chdir(folder_.c_str()) != 0) ::_exit(120);
    ::execl(ZEFT_LAUNCHER, "ZEFT", static_cast<char*>(nullptr));
    ::_exit(121);
  }
  for (int i = 0; i < 500 && read("pid").empty(); ++i) ::usleep(10000);
  ASSERT_FALSE(read("pid").empty()) << "part 1 did not start";
  ::kill(launcher, SIGTERM);
  int status = 0;
  ::waitpid(launcher, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(read("ran"), "passed on\n");
}

TEST_F(Launcher, ItWaitsUntilPartOneHasEnded) {
  write_part1("sleep 0.2\necho done > ran\n");
  run_launcher_in(folder_);
  EXPECT_EQ(read("ran"), "done\n");
}

// The pipe zeft hands the launcher, its writing end kept open for it.
class ReportPipe {
 public:
  ReportPipe() {
    if (::pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
  }
  ~ReportPipe() {
    for (int fd : fds_) {
      if (fd >= 0) ::close(fd);
    }
  }
  ReportPipe(const ReportPipe&) = delete;
  ReportPipe& operator=(const ReportPipe&) = delete;

  int writing_end() const { return fds_[1]; }
  // The setting as zeft gives it: this process reads.
  std::string setting() const { return std::to_string(fds_[1]) + "," + std::to_string(::getpid()); }
  // The pipe's identity, as /proc/PID/fd shows a descriptor of it.
  std::string link_text() const {
    struct stat st {};
    ::fstat(fds_[0], &st);
    return "pipe:[" + std::to_string(st.st_ino) + "]";
  }
  // What the launcher wrote, once it has ended: the part program's wait status, or nothing.
  std::optional<int> report() {
    ::close(fds_[1]);
    fds_[1] = -1;
    int status = 0;
    std::string bytes;
    char buffer[16];
    ssize_t n;
    while ((n = ::read(fds_[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() != sizeof status) return std::nullopt;
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(&status));
    return status;
  }

 private:
  int fds_[2];
};

struct ReportCase {
  const char* part1;  // what part 1 does, in sh
  bool exited;
  int code;  // the exit code, or the signal
};

// The launcher's exit code stays the PC's; how part 1 ended goes to zeft through its pipe. Part 1
// sees neither the setting nor the pipe.
TEST_F(Launcher, ItReportsHowPartOneEndedThroughThePipeZeftGaveIt) {
  const ReportCase cases[] = {
      {"exit 0", true, 0},
      {"exit 3", true, 3},
      {"exit 2", true, 2},
      {"kill -KILL $$", false, SIGKILL},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.part1);
    ReportPipe pipe;
    write_part1("echo \"${ZEFT_RUN_REPORT-unset}\" > setting\nls -l /proc/$$/fd/ > descriptors\n" +
                std::string(c.part1) + "\n");
    const Result r = run_launcher_in(folder_, {}, {{"ZEFT_RUN_REPORT", pipe.setting()}}, pipe.writing_end());
    EXPECT_EQ(r.exit_code, 0) << r.output;
    const std::optional<int> status = pipe.report();
    ASSERT_TRUE(status.has_value()) << "nothing reported";
    if (c.exited) {
      EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == c.code) << *status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.code) << *status;
    }
    EXPECT_EQ(read("setting"), "unset\n");
    EXPECT_EQ(read("descriptors").find(pipe.link_text()), std::string::npos) << read("descriptors");
  }
}

// A setting made by hand, or inherited from another run, names no pipe of a zeft that waits for
// this launcher: nothing is written anywhere, and the run goes as without it.
TEST_F(Launcher, AReportSettingNotForThisLauncherIsLeftUnwritten) {
  write_part1("exit 3\n");
  const std::string parent = std::to_string(::getpid());
  const int plain_file = ::open((folder_ / "plain").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(plain_file, 0);
  struct Case {
    const char* what;
    std::string value;  // "@": the pipe's writing end
    int kept;
  };
  ReportPipe pipe;
  const std::string end = std::to_string(pipe.writing_end());
  const Case cases[] = {
      {"another reader", end + ",1", pipe.writing_end()},
      {"no reader", end, pipe.writing_end()},
      {"garbage", "x," + parent, pipe.writing_end()},
      {"a descriptor that is not open", "987," + parent, -1},
      {"a plain file", std::to_string(plain_file) + "," + parent, plain_file},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = run_launcher_in(folder_, {}, {{"ZEFT_RUN_REPORT", c.value}}, c.kept);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.output, "");
  }
  ::close(plain_file);
  EXPECT_EQ(std::filesystem::file_size(folder_ / "plain"), 0u);
  EXPECT_EQ(pipe.report(), std::nullopt);
}

// Part 1 finds the folder held, by the description it inherited: it may lock it again itself,
// while any other description of the folder is refused. Once the run is over the folder is free.
TEST_F(Launcher, ItHoldsTheFolderForTheRunAndHandsTheHoldOnToPartOne) {
  write_part1(
      "if flock -n . true; then echo free; else echo held; fi > by-another\n"
      "if flock -n \"$ZEFT_FOLDER_LOCK\"; then echo held; else echo refused; fi > by-the-one-inherited\n");
  const Result r = run_launcher_in(folder_);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(read("by-another"), "held\n");
  EXPECT_EQ(read("by-the-one-inherited"), "held\n");
  const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  EXPECT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0) << "the folder is free after the run";
  ::close(folder);
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "ZEFT-1" || name.starts_with("by-")) << "a file left by the hold: " << name;
  }
}

// A hold that another run has: the launcher starts part 1 all the same, which finds it in use and
// says so (the launcher carries no sentences).
TEST_F(Launcher, AFolderHeldByAnotherRunIsLeftToPartOneToFind) {
  write_part1(
      "if flock -n . true; then echo free; else echo held; fi > found\necho \"${ZEFT_FOLDER_LOCK-unset}\" > setting\n");
  const int other_run = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(other_run, LOCK_EX | LOCK_NB), 0);
  const Result r = run_launcher_in(folder_);
  ::close(other_run);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(read("found"), "held\n");
  EXPECT_EQ(read("setting"), "unset\n") << "no description of the launcher's is named";
}

}  // namespace
