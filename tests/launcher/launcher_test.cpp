// The launcher program itself, run in a folder of its own: it starts ZEFT-1 from the current
// directory with an empty command line, waits, and ends with 0; without ZEFT-1 it ends with 255
// at once and prints nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Result {
  int exit_code = -1;
  std::string output;  // stdout and stderr together
};

// `launcher_pid`: what ZEFT_LAUNCHER_PID says to the launcher ("parent": the pid of the process
// that starts it, which is no launcher); empty: not set.
Result run_launcher_in(const std::filesystem::path& folder, const std::string& launcher_pid = {}) {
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
    std::ofstream(path) << "#!/bin/sh\n" << script;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  std::string read(const std::string& name) {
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

}  // namespace
