// The launcher program itself, run in a folder of its own: it starts ZEFT-1 from the current
// directory with an empty command line, waits, and ends with 0; without ZEFT-1 it ends with 255
// at once and prints nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// exit_code stays -1 when no pipe could be made or the launcher did not exit normally. A normal
// exit status is 0 to 255, so the two cannot be confused.
struct Result {
  int exit_code = -1;
  std::string output;  // stdout and stderr together
};

// Forks, so that the change of directory happens in the child and the test process keeps its own.
// The child reports a failed chdir as 120 and a failed exec as 121, which differ from the 0 and
// 255 the tests expect.
Result run_launcher_in(const std::filesystem::path& folder) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::close(out[0]);
    ::close(out[1]);
    if (::chdir(folder.c_str()) != 0) ::_exit(120);
    ::execl(ZEFT_LAUNCHER, "ZEFT", static_cast<char*>(nullptr));
    ::_exit(121);
  }
  ::close(out[1]);
  Result result;
  char buf[256];
  // Reading goes on until end of file, which comes only once all write ends are closed, hence the
  // parent's close above. Draining the pipe before waitpid keeps a launcher with much output from
  // blocking on a full pipe.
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
    folder_ = std::filesystem::temp_directory_path() /
              ("zeft-launcher-" + std::to_string(::getpid()) + "-" +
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

TEST_F(Launcher, WithoutPartOneItEndsWith255AndPrintsNothing) {
  const Result r = run_launcher_in(folder_);
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_EQ(r.output, "");
}

TEST_F(Launcher, APartOneThatCannotBeLoadedCountsAsMissing) {
  std::ofstream(folder_ / "ZEFT-1") << "not a program";  // not executable
  const Result r = run_launcher_in(folder_);
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_EQ(r.output, "");
}

TEST_F(Launcher, ItRunsPartOneWithAnEmptyCommandLineAndEndsWithZero) {
  write_part1("echo \"$# $(pwd)\" > ran\nexit 7\n");
  const Result r = run_launcher_in(folder_);
  EXPECT_EQ(r.exit_code, 0) << "part 1's own exit code is not passed on";
  // canonical resolves symbolic links in the temporary path, to match the directory the shell
  // reports.
  EXPECT_EQ(read("ran"), "0 " + std::filesystem::canonical(folder_).string() + "\n");
}

TEST_F(Launcher, ItWaitsUntilPartOneHasEnded) {
  write_part1("sleep 0.2\necho done > ran\n");
  run_launcher_in(folder_);
  EXPECT_EQ(read("ran"), "done\n");
}

}  // namespace
