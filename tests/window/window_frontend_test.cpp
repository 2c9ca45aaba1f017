#include "platform/window/window_frontend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/open_frontend.h"
#include "sdl_events.h"
#include "support/temp_folder.h"

namespace zeft::platform {
namespace {

class Frontend : public SdlTest {};

// A speaker that counts what it was asked to sound and whether the window was open then.
class CountingSpeaker : public Speaker {
 public:
  // Keeps a reference to the caller's pointer, not its value: the speaker has to exist before the
  // frontend it asks about, so the pointer is filled in later.
  explicit CountingSpeaker(const WindowFrontend*& frontend) : frontend_(frontend) {}
  void beep() override { heard(); }
  void play(std::string_view) override { heard(); }
  int sounds = 0;
  bool window_was_open = false;

 private:
  void heard() {
    ++sounds;
    // The pointer is still null until the test sets it, and a sound heard then counts as window
    // closed.
    window_was_open = frontend_ && frontend_->window_open();
  }
  const WindowFrontend*& frontend_;
};

TEST_F(Frontend, FillsTheMachineAndOpensTheWindowOnlyWhenShown) {
  WindowFrontend frontend("/course", WindowSettings{});
  Machine& m = frontend.machine();
  EXPECT_EQ(m.directory, "/course");
  EXPECT_FALSE(m.monochrome_adapter);
  EXPECT_TRUE(m.screen.cursor_visible());
  EXPECT_EQ(m.screen.current_attribute(), 7);
  EXPECT_FALSE(frontend.window_open());
  frontend.present();
  EXPECT_TRUE(frontend.window_open());
  frontend.restore();
  EXPECT_FALSE(frontend.window_open());
  frontend.restore();  // twice is harmless
  frontend.present();
  EXPECT_TRUE(frontend.window_open());
}

TEST_F(Frontend, MonochromeSettingMakesAMonochromeAdapter) {
  WindowFrontend frontend(".", window_settings_from("1"));
  EXPECT_TRUE(frontend.machine().monochrome_adapter);
}

// A window front-end whose sounds are counted.
struct CountedFrontend {
  const WindowFrontend* seen = nullptr;
  CountingSpeaker* speaker = new CountingSpeaker(seen);
  WindowFrontend frontend{".", WindowSettings{}, std::unique_ptr<Speaker>(speaker)};
  CountedFrontend() { seen = &frontend; }
};

TEST_F(Frontend, TheScreenIsShownBeforeASound) {
  CountedFrontend counted_frontend;
  CountingSpeaker& counted = *counted_frontend.speaker;
  WindowFrontend& frontend = counted_frontend.frontend;
  frontend.machine().speaker.beep();
  EXPECT_EQ(counted.sounds, 1);
  EXPECT_TRUE(counted.window_was_open);
  frontend.machine().speaker.play("O3L16CL2F");
  EXPECT_EQ(counted.sounds, 2);
}

// The PC beeps when its type-ahead buffer is full; the course refusing the flood's keys adds no
// beep of its own, so that the flood is answered once.
TEST_F(Frontend, AFloodBeyondTheTypeAheadBeepsOnce) {
  CountedFrontend counted;
  for (int i = 0; i < 100; ++i) push(text("x"));
  Machine& m = counted.frontend.machine();
  EXPECT_EQ(m.keyboard.poll(), "x");
  EXPECT_EQ(counted.speaker->sounds, 1) << "the full buffer beeps";
  m.speaker.beep();
  EXPECT_EQ(counted.speaker->sounds, 1) << "a key of the flood refused";
}

TEST_F(Frontend, AStartedProgramHasTheScreenToItself) {
  const zeft::testing::TempFolder dir("window-tests-programs");
  WindowFrontend frontend(dir.path(), WindowSettings{});
  frontend.present();
  const StartResult result = frontend.machine().programs.start_and_wait("NO-SUCH-PROGRAM");
  EXPECT_FALSE(result.started);
  EXPECT_FALSE(frontend.window_open()) << "the window closes before another program starts";
  frontend.present();
  EXPECT_TRUE(frontend.window_open()) << "and opens again when this program shows its screen";
}

TEST_F(Frontend, ClosingTheWindowEndsTheRun) {
  WindowFrontend frontend(".", WindowSettings{});
  frontend.present();
  // The close event waits in SDL's queue until wait_key reads it and throws.
  push(window_closed());
  EXPECT_THROW(frontend.machine().keyboard.wait_key(), EndRequest);
}

TEST_F(Frontend, AMissingFontIsOneSentenceNamingIt) {
  WindowSettings settings;
  settings.font_path = "/nonexistent/866_8x16.psf";
  try {
    WindowFrontend frontend(".", settings);
    // FAIL records the failure and returns; it does not throw, so the handler below sees only the
    // constructor's exception.
    FAIL() << "opened without a font";
  } catch (const FrontendUnavailable& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("/nonexistent/866_8x16.psf"), std::string::npos) << what;
    EXPECT_EQ(what.back(), '.') << what;
  }
}

TEST(FrontendWithoutDisplay, SaysSoInOneSentence) {
  // A video driver that does not exist stands for a machine with no display.
  setenv("SDL_VIDEODRIVER", "no-such-display", 1);
  try {
    WindowFrontend frontend(".", WindowSettings{});
    FAIL() << "opened without a display";
  } catch (const FrontendUnavailable& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("дисплей"), std::string::npos) << what;
    EXPECT_EQ(what.find('\n'), std::string::npos) << what;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
}

// With no display to be had, SDL falls back on a driver that shows nothing; the course says so
// instead of waiting unseen. Asked for by name, such a driver serves (as it does for these tests).
TEST(FrontendWithoutDisplay, RefusesADriverThatShowsNothingUnlessAskedFor) {
  const char* const display_setting = std::getenv("DISPLAY");
  const char* const wayland_setting = std::getenv("WAYLAND_DISPLAY");
  const std::string display = display_setting != nullptr ? display_setting : "";
  const std::string wayland = wayland_setting != nullptr ? wayland_setting : "";
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("SDL_VIDEODRIVER");
  try {
    WindowFrontend frontend(".", WindowSettings{});
    // Only a machine with a real screen (a console SDL can draw on) may open it.
    const std::string driver = SDL_GetCurrentVideoDriver();
    EXPECT_TRUE(driver != "offscreen" && driver != "dummy" && driver != "evdev") << driver;
  } catch (const FrontendUnavailable& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("дисплей"), std::string::npos) << what;
    EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    EXPECT_EQ(what.back(), '.') << what;
  }
  for (const char* asked : {"offscreen", "x11,offscreen", "dummy"}) {
    SCOPED_TRACE(asked);
    ::setenv("SDL_VIDEODRIVER", asked, 1);
    EXPECT_NO_THROW(WindowFrontend(".", WindowSettings{}));
  }
  if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
  if (!wayland.empty()) ::setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
}

struct SettingCase {
  const char* value;  // nullptr: not set
  bool monochrome;
  Phosphor phosphor;
};

class MonoSetting : public ::testing::TestWithParam<SettingCase> {};

TEST_P(MonoSetting, ChoosesTheAdapter) {
  const auto& c = GetParam();
  const WindowSettings s = window_settings_from(c.value);
  EXPECT_EQ(s.look.monochrome, c.monochrome) << (c.value ? c.value : "(unset)");
  // The phosphor matters only on a monochrome display, so colour rows leave theirs blank and it is
  // not compared.
  if (c.monochrome) {
    EXPECT_EQ(s.look.phosphor.normal, c.phosphor.normal) << c.value;
  }
}

INSTANTIATE_TEST_SUITE_P(Values, MonoSetting,
                         ::testing::Values(SettingCase{nullptr, false, {}}, SettingCase{"", false, {}},
                                           SettingCase{"0", false, {}}, SettingCase{"1", true, green_phosphor},
                                           SettingCase{"yes", true, green_phosphor},
                                           SettingCase{"white", true, white_phosphor}));

class SignalsEndTheRun : public ::testing::TestWithParam<int> {};

// A program waiting for a key in the window is asked to end by the host's signals, so it can keep
// the learner's place: its wait throws EndRequest.
TEST_P(SignalsEndTheRun, AsClosingTheWindowDoes) {
  const int signal = GetParam();
  // The child writes a byte here once its window is shown, so the signal is not sent while the
  // frontend is still being built.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // A child takes the signal so that the test runner does not. It leaves through _exit, which
  // skips the runner's exit handlers: 42 for EndRequest, 2 for another exception, 1 if the wait
  // returned.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    try {
      WindowFrontend frontend(".", WindowSettings{});
      frontend.machine().screen.show_cursor(false);  // nothing blinks: the wait never wakes itself
      frontend.present();
      [[maybe_unused]] auto n = ::write(ready[1], "r", 1);
      frontend.machine().keyboard.wait_key();
    } catch (const EndRequest&) {
      ::_exit(42);
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(1);
  }
  ::close(ready[1]);
  char byte = 0;
  // With the parent's copy of the write end closed, a child that dies early makes this read return
  // 0 instead of blocking for good.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  ::kill(child, signal);
  int status = 0;
  pid_t done = 0;
  // waitpid with WNOHANG gives 0 while the child runs; 500 tries with 10 ms pauses allow it about
  // five seconds.
  for (int tries = 0; tries < 500 && done == 0; ++tries) {
    done = ::waitpid(child, &status, WNOHANG);
    if (done == 0) ::poll(nullptr, 0, 10);
  }
  // A child still waiting is killed and reaped, so that it does not outlive the test.
  if (done == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "signal " << signal << " did not end the wait";
  }
  // The default action of these signals kills the process, and then WIFEXITED is false.
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal << " killed the program";
  EXPECT_EQ(WEXITSTATUS(status), 42) << "signal " << signal;
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalsEndTheRun,
                         ::testing::Values(SIGHUP, SIGTERM, SIGINT, SIGUSR1, SIGALRM, SIGPIPE, SIGXCPU));

}  // namespace
}  // namespace zeft::platform
