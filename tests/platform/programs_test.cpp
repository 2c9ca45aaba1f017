/*
 * Starts programs from one folder, either waiting for their exit code or handing the process over
 * to them. The PosixPrograms tests write small shell scripts into a temporary folder and run them
 * for real, with replacements made in a child process because they do not return.
 * RecordingPrograms stands in without running anything: it notes the names and throws where a real
 * replacement would end the caller.
 */
#include "platform/posix/posix_programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/headless/recording_programs.h"

namespace zeft::platform {
namespace {

class ProgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture running side by side do not
    // delete each other's folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("zeft-programs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void script(const std::string& name, const std::string& body) {
    const auto path = dir_ / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    // A newly written file has no execute permission, and without it the script could not be
    // started.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }

  std::filesystem::path dir_;
};

TEST_F(ProgramsTest, StartsAProgramOfTheFolderAndGivesItsExitCode) {
  script("ZEFT-1", "exit 7");
  PosixPrograms programs(dir_);
  const StartResult r = programs.start_and_wait("ZEFT-1");
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exit_code, 7);
}

TEST_F(ProgramsTest, AMissingProgramIsAFailureToStartNotAnExitCode) {
  PosixPrograms programs(dir_);
  const StartResult r = programs.start_and_wait("ZEFT-1");
  EXPECT_FALSE(r.started);
  EXPECT_NE(r.error.find("No such file"), std::string::npos) << r.error;
  // The name is never looked up on PATH, nor outside the folder.
  EXPECT_FALSE(programs.start_and_wait("sh").started);
  EXPECT_FALSE(programs.start_and_wait("../ZEFT-1").started);
}

TEST_F(ProgramsTest, ReplacingByAMissingProgramReportsFileNotFound) {
  PosixPrograms programs(dir_);
  // A failed replacement ends the process with code 1 instead of returning, so it has to run in
  // the child that EXPECT_EXIT makes.
  EXPECT_EXIT(programs.replace("ZEFT-2"), ::testing::ExitedWithCode(1), "File not found");
}

TEST_F(ProgramsTest, ReplacementRunsTheHookFirst) {
  script("ZEFT", "exit 3");
  EXPECT_EXIT(
      {
        PosixPrograms programs(dir_, [] { std::fputs("restored\n", stderr); });
        programs.replace("ZEFT");
      },
      ::testing::ExitedWithCode(3), "restored");
}

TEST(RecordingPrograms, RecordsAndStopsTheProgram) {
  RecordingPrograms programs;
  programs.set_start_result(StartResult{false, 0, "missing"});
  EXPECT_FALSE(programs.start_and_wait("ZEFT-1").started);
  // The exception lets the test go on after a replacement; the name is already recorded when it is
  // thrown.
  EXPECT_THROW(programs.replace("ZEFT-2"), ProgramReplaced);
  EXPECT_EQ(programs.started(), std::vector<std::string>{"ZEFT-1"});
  EXPECT_EQ(programs.replaced_by(), std::vector<std::string>{"ZEFT-2"});
}

}  // namespace
}  // namespace zeft::platform
