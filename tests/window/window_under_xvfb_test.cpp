#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  const std::string dirs = path;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? end : end - start);
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

struct ProgramRun {
  int exit_code = -1;  // -1: it did not exit normally
  std::string output;
};

// Runs `args` under a fresh virtual X server, with the window front-end asked for and SDL's audio
// written to `sound` (when given).
ProgramRun under_xvfb(const std::vector<std::string>& args, const fs::path& sound = {}) {
  ProgramRun run;
  int out[2];
  if (::pipe(out) != 0) return run;
  const pid_t child = ::fork();
  if (child < 0) return run;
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(out[1], STDERR_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::setenv("ZEFT_DISPLAY", "window", 1);
    ::unsetenv("SDL_VIDEODRIVER");  // the X server's, not the tests' dummy one
    ::unsetenv("ZEFT_MONO");
    if (sound.empty()) {
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    } else {
      ::setenv("SDL_AUDIODRIVER", "disk", 1);  // writes what the speaker sounds to a file
      ::setenv("SDL_DISKAUDIOFILE", sound.c_str(), 1);
    }
    // SDL unloads the X and GL libraries at its end, and the leak checker of a sanitizer build
    // then counts what those libraries kept as leaks. The window's own code is checked for leaks
    // by window_tests, under SDL's dummy video driver.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    std::vector<std::string> all = {"xvfb-run", "-a", "-s", "-screen 0 1024x768x24 -nolisten tcp"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp("xvfb-run", argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::array<char, 4096> buf;
  for (ssize_t n; (n = ::read(out[0], buf.data(), buf.size())) > 0;) {
    run.output.append(buf.data(), static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  return run;
}

class WindowUnderXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!on_path("xvfb-run") || !on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  }
  const fs::path dir = WINDOW_TESTS_DIR;
};

// The real window on a virtual X server: the screenshot shows the rendered screen, keys typed
// through the X server arrive as the PC's key codes, and a beep reaches the audio back-end. The
// screenshot stays beside the test binary to be looked at.
TEST_F(WindowUnderXvfb, ShowsTheScreenAndTakesThePcKeys) {
  const fs::path shot = dir / "xvfb_window.png";
  const fs::path sound = dir / "xvfb_beep.raw";
  fs::remove(shot);
  fs::remove(sound);
  const ProgramRun run = under_xvfb({WINDOW_PROBE_PATH, shot.string()}, sound);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(fs::exists(shot)) << run.output;
  // The beep's quarter second of 16-bit samples, at least (the device may add its buffer).
  ASSERT_TRUE(fs::exists(sound)) << run.output;
  EXPECT_GE(fs::file_size(sound), 44100u / 4 * 2) << run.output;
}

// The course itself: the launcher starts part 1, whose window (asked for through the environment
// that crosses the hand-over) takes "y" for a colour display, shows the title, takes the learner's
// name; F10 ends the run, and the learner file keeps the name for the next run.
TEST_F(WindowUnderXvfb, TheCourseRunsInItsWindow) {
  const fs::path course = WINDOW_COURSE_DIR;
  if (!fs::exists(course / "ZEFT") || !fs::exists(course / "ZEFT-1")) {
    GTEST_SKIP() << "the course programs are not built";
  }
  // A copy, so that the learner file of the build's course folder stays untouched.
  const fs::path copy = dir / "xvfb_course";
  fs::remove_all(copy);
  fs::copy(course, copy, fs::copy_options::recursive);
  const ProgramRun run =
      under_xvfb({WINDOW_COURSE_DRIVER_PATH, copy.string(), (dir / "xvfb_course_question.png").string(),
                  (dir / "xvfb_course_title.png").string()});
  EXPECT_EQ(run.exit_code, 0) << run.output;
  std::ifstream name_file(copy / "NAME", std::ios::binary);
  std::string name((std::istreambuf_iterator<char>(name_file)), std::istreambuf_iterator<char>());
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_NE(name.find("IVAN"), std::string::npos) << "the learner file keeps the name typed";
}

// The run ends from outside while the learner works: the X server goes away under the running
// course ("lose-display": the part program keeps the place, says so in one sentence, and the run
// ends as one asked to end), or the part program is sent SIGQUIT ("quit-signal": it keeps the
// place as for the other ending signals, and then ends by it). Either way the frame after the
// name is kept as the place.
TEST_F(WindowUnderXvfb, AnEndFromOutsideKeepsThePlace) {
  const fs::path course = WINDOW_COURSE_DIR;
  if (!fs::exists(course / "ZEFT") || !fs::exists(course / "ZEFT-1")) {
    GTEST_SKIP() << "the course programs are not built";
  }
  for (const std::string ending : {"lose-display", "quit-signal"}) {
    const fs::path copy = dir / ("xvfb_course_" + ending);
    fs::remove_all(copy);
    fs::copy(course, copy, fs::copy_options::recursive);
    const ProgramRun run =
        under_xvfb({WINDOW_COURSE_DRIVER_PATH, copy.string(), (dir / ("xvfb_" + ending + "_question.png")).string(),
                    (dir / ("xvfb_" + ending + "_title.png")).string(), ending});
    // xvfb-run's own status means nothing here (it fails to kill a server that is gone): the
    // driver says what went wrong, if anything did.
    EXPECT_EQ(run.output.find("window_course_driver:"), std::string::npos) << ending << ": " << run.output;
    if (ending == "lose-display") {
      EXPECT_NE(run.output.find("lost its display"), std::string::npos) << run.output;
    }
    std::ifstream name_file(copy / "NAME", std::ios::binary);
    const std::string record((std::istreambuf_iterator<char>(name_file)), std::istreambuf_iterator<char>());
    ASSERT_GE(record.size(), 4u) << ending;
    const int saved_frame = static_cast<unsigned char>(record[0]) | static_cast<unsigned char>(record[1]) << 8;
    EXPECT_GT(saved_frame, 1) << ending << ": the frame after the name is kept as the place";
  }
}

// A returning learner (the record names no one and keeps a colour display, so part 1 opens at the
// home menu) chooses topic 6 and answers its first two practice frames at DOS's prompt, "ver" and
// "dir" with Enter, in the window; F10 on the frame after them keeps that frame as the place. The
// driver reads each screen's text back from the window; its screenshot of the listing stays
// beside the test binary to be looked at.
TEST_F(WindowUnderXvfb, APracticeFrameTakesADosCommandInTheWindow) {
  const fs::path course = WINDOW_COURSE_DIR;
  if (!fs::exists(course / "ZEFT") || !fs::exists(course / "ZEFT-1")) {
    GTEST_SKIP() << "the course programs are not built";
  }
  const fs::path copy = dir / "xvfb_course_practice";
  fs::remove_all(copy);
  fs::copy(course, copy, fs::copy_options::recursive);
  std::string returning(128, '\0');
  returning.replace(4, 30, std::string(30, ' '));  // saved_frame 0, display_mode 0, no name
  std::ofstream(copy / "NAME", std::ios::binary) << returning;

  const ProgramRun run =
      under_xvfb({WINDOW_PRACTICE_DRIVER_PATH, copy.string(), (dir / "xvfb_dos_listing.png").string()});
  EXPECT_EQ(run.exit_code, 0) << run.output;
  std::ifstream name_file(copy / "NAME", std::ios::binary);
  const std::string record((std::istreambuf_iterator<char>(name_file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(record.size(), 128u);
  const int saved_frame = static_cast<unsigned char>(record[0]) | static_cast<unsigned char>(record[1]) << 8;
  EXPECT_EQ(saved_frame, 122) << "the frame after the two practice frames is the place kept";
  EXPECT_EQ(record.substr(4), returning.substr(4)) << "the name and the reserved bytes stay";
}

// A course folder that lost the SDL library: the window asked for is refused in one sentence that
// names the missing library, on a display that would have served it.
TEST_F(WindowUnderXvfb, WithoutItsLibraryThePartSaysTheWindowCannotOpen) {
  const fs::path course = WINDOW_COURSE_DIR;
  if (!fs::exists(course / "ZEFT-1")) GTEST_SKIP() << "the course programs are not built";
  const fs::path copy = dir / "xvfb_course_without_library";
  fs::remove_all(copy);
  fs::copy(course, copy, fs::copy_options::recursive);
  fs::remove(copy / "zeft-sdl.so");
  const ProgramRun run = under_xvfb({(copy / "ZEFT-1").string()});
  EXPECT_EQ(run.exit_code, 2) << run.output;
  EXPECT_NE(run.output.find("zeft-sdl.so"), std::string::npos) << run.output;
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

}  // namespace
