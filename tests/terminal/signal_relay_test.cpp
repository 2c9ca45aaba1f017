// The end signals as the relay takes them: the first asks the run to end; repeats that come while
// the program has had no time to answer (a closed terminal sends SIGHUP twice, the launcher passes
// on what reaches it) count as the same request; one that comes after the program had a second
// to answer ends it at once.
#include "platform/terminal/signal_relay.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zeft::platform {
namespace {

// Runs `body` in a child and gives its wait status.
template <typename Body>
int status_of(Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(SignalRelay, RepeatsOfAnEndSignalCountAsOneRequestUntilTheProgramHadTimeToAnswer) {
  const int status = status_of([] {
    const SignalRelay relay;
    for (int sig : {SIGHUP, SIGHUP, SIGTERM, SIGINT}) ::raise(sig);
    ::_exit(relay.end_requested() ? 10 : 11);
  });
  ASSERT_TRUE(WIFEXITED(status)) << "a repeat ended the program: status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 10) << "the end was not asked for";
}

TEST(SignalRelay, AnEndSignalRepeatedLongAfterTheFirstEndsTheProgram) {
  const int status = status_of([] {
    const SignalRelay relay;
    ::raise(SIGTERM);
    ::usleep(1'100'000);  // the program never answered
    ::raise(SIGTERM);
    ::_exit(11);
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
}

}  // namespace
}  // namespace zeft::platform
