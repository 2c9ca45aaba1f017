// zeft-course as a program: its exit codes and what it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "course_test_support.h"

namespace zeft::course {
namespace {

struct ToolRun {
  // Stays -1 when the tool could not be run; a tool ended by a signal gives the same value, so
  // neither can match an expected exit code.
  int exit_code = -1;
  std::string output;  // standard output and standard error together
};

// The arguments go through a shell, which splits them at blanks and would interpret special
// characters. Paths placed in them must therefore contain neither.
ToolRun run(const std::string& arguments) {
  ToolRun r;
  const std::string command = std::string(ZEFT_COURSE_TOOL) + " " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
  // Comes after reading to the end of the output: pclose waits for the tool, and closing the pipe
  // early could end it with a write error instead of its own exit code. The result is a wait
  // status and has to be decoded.
  const int status = ::pclose(pipe);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

const std::string fixtures = ZEFT_COURSE_FIXTURES;

struct CliCase {
  const char* name;
  std::string arguments;
  int exit_code;
  // A piece of text to be found anywhere in the output. The empty string is found in any output,
  // so such a row checks the exit code alone.
  const char* output;
};

// GoogleTest finds this by argument type and shows the command in its messages, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const CliCase& c, std::ostream* os) { *os << c.arguments; }

class Cli : public ::testing::TestWithParam<CliCase> {};

// The rows tell two failures apart: 2 when the command line cannot be acted on, such as an unknown
// command or a folder that does not exist, and 1 when the command ran but its data was refused.
TEST_P(Cli, ExitsAndSays) {
  const ToolRun r = run(GetParam().arguments);
  EXPECT_EQ(r.exit_code, GetParam().exit_code) << GetParam().arguments << "\n" << r.output;
  EXPECT_NE(r.output.find(GetParam().output), std::string::npos) << GetParam().arguments << "\n" << r.output;
}

// The lambda at the end turns each name into part of a test name, so names have to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Commands, Cli,
    ::testing::Values(CliCase{"version", "--version", 0, "zeft-course "}, CliCase{"help", "--help", 0, "Usage"},
                      CliCase{"build_help", "build --help", 0, "--output"},
                      CliCase{"check_help", "check --help", 0, "--strict"},
                      CliCase{"dump_help", "dump --help", 0, "--force"}, CliCase{"no_command", "", 2, ""},
                      CliCase{"unknown_command", "compile x", 2, ""},
                      CliCase{"build_without_output", "build " + fixtures + "/full/part1", 2, "--output"},
                      CliCase{"missing_folder", "check /nonexistent/zeft", 2, ""},
                      CliCase{"bad_sources", "check " + fixtures + "/bad/part1 " + fixtures + "/bad/part2", 1,
                              "bad/part1/mistakes.toml:10: error: frame 1 is defined twice"},
                      CliCase{"warnings_pass", "check " + fixtures + "/full/part1 " + fixtures + "/full/part2", 0,
                              "warning: no path of the course reaches frame 20 of part 1"},
                      CliCase{"warnings_fail_strictly",
                              "check --strict " + fixtures + "/full/part1 " + fixtures + "/full/part2", 1,
                              "0 errors, 5 warnings"},
                      CliCase{"two_of_one_part", "check " + fixtures + "/full/part1 " + fixtures + "/full/part1", 1,
                              "a second data set of part 1"},
                      CliCase{"build_refuses_errors", "build " + fixtures + "/bad/part1 -o /tmp/zeft-course-never", 1,
                              "nothing written"},
                      CliCase{"dump_without_data", "dump " + fixtures + " -o /tmp/zeft-course-never", 1,
                              "holds no course data files"}),
    [](const auto& p) { return std::string(p.param.name); });

// The steps depend on each other: the build makes the course that the dumps read, and the last
// dump is refused because the one before it has filled the sources folder.
TEST(Cli, BuildsAndDumpsACourseFolder) {
  testing::TempFolder scratch("zeft_cli_build");
  const std::string course = (scratch.path() / "course").string();
  const std::string sources = (scratch.path() / "sources").string();
  ToolRun r = run("build " + fixtures + "/full/part1 -o " + course);
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("part 1: 17 frames"), std::string::npos) << r.output;
  for (const char* name : {"PC2DR1", "PC2SCN1", "PC2REF1", "NAME"})
    EXPECT_TRUE(std::filesystem::exists(scratch.path() / "course" / name)) << name;

  // The course was built from part 1 alone, so asking for part 2 fails. It must leave nothing in
  // the way, since the next dump goes to the same folder without --force.
  r = run("dump " + course + " --part 2 -o " + sources);
  EXPECT_EQ(r.exit_code, 1) << r.output;
  r = run("dump " + course + " -o " + sources);
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(scratch.path() / "sources" / "part1" / "data_set.toml"));
  r = run("dump " + course + " -o " + sources);
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_NE(r.output.find("--force"), std::string::npos) << r.output;
}

// A data file grown far beyond any course (8 GiB, sparse: no disk) is never read by the commands
// that read a course folder: each says which file and why, and nothing else is written.
TEST(Cli, ACourseDataFileBeyondTheLimitIsNeverRead) {
  testing::TempFolder scratch("zeft_cli_huge");
  const std::string course = (scratch.path() / "course").string();
  const std::string sources = (scratch.path() / "sources").string();
  ASSERT_EQ(run("build " + fixtures + "/full/part1 -o " + course).exit_code, 0);
  // The cast makes the shift happen in a wide type, as 8 << 30 does not fit a 32-bit int. The
  // result, 8589934592, is the number expected in the dump message below.
  std::filesystem::resize_file(scratch.path() / "course" / "PC2DR1", std::uintmax_t{8} << 30);
  const struct {
    std::string arguments;
    // dump reports the exact size, while show and play word the refusal for the learner, so each
    // command has its own text here.
    const char* says;
  } cases[] = {
      {"dump " + course + " -o " + sources, "PC2DR1: 8589934592 bytes, more than 16 MB"},
      {"show " + course + " 4", "Файл курса PC2DR1 больше 16 МБ — это не файл курса."},
      {"play " + course + " --part 1 --keys x", "Файл курса PC2DR1 больше 16 МБ — это не файл курса."},
  };
  for (const auto& c : cases) {
    const ToolRun r = run(c.arguments);
    EXPECT_EQ(r.exit_code, 1) << c.arguments << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.arguments << "\n" << r.output;
  }
  // Of the three commands only dump was given an output folder, and it must refuse before creating
  // it.
  EXPECT_FALSE(std::filesystem::exists(sources));
}

}  // namespace
}  // namespace zeft::course
