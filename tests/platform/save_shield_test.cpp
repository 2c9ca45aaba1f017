// While a learner record is written, a signal that would end the program waits for the write.
#include "platform/save_shield.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace zeft::platform {
namespace {

volatile sig_atomic_t arrived = 0;

void note(int sig) { arrived = sig; }

TEST(SaveShield, EndingSignalsWaitUntilTheLastShieldGoes) {
  for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGUSR1, SIGPIPE}) {
    SCOPED_TRACE(sig);
    struct sigaction action {};
    struct sigaction before {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, &before);
    arrived = 0;
    {
      const SaveShield outer;
      {
        const SaveShield inner;
        ::raise(sig);
        EXPECT_EQ(arrived, 0) << "delivered during the write";
      }
      EXPECT_EQ(arrived, 0) << "delivered while an outer shield still holds";
    }
    EXPECT_EQ(arrived, sig) << "lost instead of delivered after the write";
    ::sigaction(sig, &before, nullptr);
  }
}

}  // namespace
}  // namespace zeft::platform
