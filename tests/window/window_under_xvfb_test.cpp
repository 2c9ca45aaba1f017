#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs = path;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? end : end - start);
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// The real window on a virtual X server: the screenshot shows the rendered screen, keys typed
// through the X server arrive as the PC's key codes, and a beep reaches the audio back-end. The
// screenshot stays beside the test binary to be looked at.
TEST(WindowUnderXvfb, ShowsTheScreenAndTakesThePcKeys) {
  if (!on_path("xvfb-run") || !on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  const std::filesystem::path shot = std::filesystem::path(WINDOW_TESTS_DIR) / "xvfb_window.png";
  const std::filesystem::path sound = std::filesystem::path(WINDOW_TESTS_DIR) / "xvfb_beep.raw";
  std::filesystem::remove(shot);
  std::filesystem::remove(sound);

  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(out[1], STDERR_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::setenv("ZEFT_DISPLAY", "window", 1);
    ::unsetenv("SDL_VIDEODRIVER");  // the X server's, not the tests' dummy one
    // SDL unloads the X and GL libraries at its end, and the leak checker of a sanitizer build
    // then counts what those libraries kept as leaks. The window's own code is checked for leaks
    // by window_tests, under SDL's dummy video driver.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    // SDL's disk audio writes what the speaker sounds to a file.
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", sound.c_str(), 1);
    ::unsetenv("ZEFT_MONO");
    const std::string probe = WINDOW_PROBE_PATH;
    const std::string shot_arg = shot.string();
    ::execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1024x768x24 -nolisten tcp",
             probe.c_str(), shot_arg.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string output;
  std::array<char, 4096> buf;
  for (ssize_t n; (n = ::read(out[0], buf.data(), buf.size())) > 0;) {
    output.append(buf.data(), static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_TRUE(std::filesystem::exists(shot)) << output;
  // The beep's quarter second of 16-bit samples, at least (the device may add its buffer).
  ASSERT_TRUE(std::filesystem::exists(sound)) << output;
  EXPECT_GE(std::filesystem::file_size(sound), 44100u / 4 * 2) << output;
}

}  // namespace
