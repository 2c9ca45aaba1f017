// The shell's terminal modes across a hand-over: passed on in a setting, and believed only while
// the terminal is in the course's modes made from them.
#include "platform/posix/shell_modes.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zeft::platform {
namespace {

class ShellModes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(::tcgetattr(slave_, &shell_), 0);
    ::unsetenv(shell_modes_setting);
  }
  void TearDown() override {
    ::unsetenv(shell_modes_setting);
    ::close(master_);
    ::close(slave_);
  }
  void set_terminal(const termios& modes) { ASSERT_EQ(::tcsetattr(slave_, TCSANOW, &modes), 0); }

  int master_ = -1;
  int slave_ = -1;
  termios shell_{};
};

TEST_F(ShellModes, TheCourseModesLetEveryControlKeyThrough) {
  // A shell with flow control and signals on: Ctrl+S, Ctrl+Q, Ctrl+C and Ctrl+Z must still reach
  // the course as keys, and Enter as CR.
  termios shell = shell_;
  shell.c_iflag |= IXON | IXOFF | ICRNL;
  shell.c_lflag |= ISIG | ICANON | ECHO | IEXTEN;
  const termios modes = course_modes(shell);
  for (const tcflag_t flag : {IXON, IXOFF, ICRNL}) EXPECT_EQ(modes.c_iflag & flag, 0u) << flag;
  for (const tcflag_t flag : {ISIG, ICANON, ECHO, IEXTEN}) EXPECT_EQ(modes.c_lflag & flag, 0u) << flag;
}

TEST_F(ShellModes, TheEncodingRoundTripsAndRefusesWhatItDidNotMake) {
  const auto back = decode_modes(encode_modes(shell_));
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(same_modes(*back, shell_));
  const std::string good = encode_modes(shell_);
  for (const std::string& bad :
       {std::string(), good.substr(1), good + "0", "zz" + good.substr(2), "AB" + good.substr(2)}) {
    EXPECT_FALSE(decode_modes(bad).has_value()) << bad;
  }
}

TEST_F(ShellModes, ThePassedOnModesCountOnlyWhileTheTerminalIsInTheCourseModesMadeOfThem) {
  termios other = shell_;
  other.c_lflag &= ~static_cast<tcflag_t>(ECHOE);
  struct Case {
    const char* what;
    std::optional<termios> passed_on;  // none: no setting
    const char* setting;               // instead, a setting as it stands
    termios terminal;
    termios expected;
  };
  const Case cases[] = {
      {"no setting: the terminal as it is", std::nullopt, nullptr, shell_, shell_},
      {"handed over: the shell's", shell_, nullptr, course_modes(shell_), shell_},
      {"a setting left over, the terminal in the shell's modes", shell_, nullptr, shell_, shell_},
      {"the course's modes of other shell modes", other, nullptr, course_modes(shell_), course_modes(shell_)},
      {"a setting made by hand", std::nullopt, "garbage", course_modes(shell_), course_modes(shell_)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unsetenv(shell_modes_setting);
    if (c.passed_on) pass_on_shell_modes(*c.passed_on);
    if (c.setting) ::setenv(shell_modes_setting, c.setting, 1);
    set_terminal(c.terminal);
    const auto found = shell_modes_of(slave_);
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(same_modes(*found, c.expected));
  }
  EXPECT_FALSE(shell_modes_of(-1).has_value()) << "no terminal";
}

}  // namespace
}  // namespace zeft::platform
