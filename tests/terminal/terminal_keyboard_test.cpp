/*
 * Feeds raw terminal bytes to a TerminalKeyboard and checks the keys, the poll counts and the ways
 * a run ends. Tests write to the input pipe first and then call poll, wait_key or wait_key_for,
 * which read from it in the same thread. The hooks report back through the fixture's counters and
 * flags. An end of the run comes out as an EndRequest exception and lasts, so a test that tries
 * several endings builds a new keyboard for each.
 */
#include "platform/terminal/terminal_keyboard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace zeft::platform {
namespace {

// A keyboard reading from a pipe in place of a terminal, with a second pipe as its wake-up.
class PipeKeyboard : public ::testing::Test {
 protected:
  // The hooks are given by position and hold a pointer to the fixture, so the keyboard must be
  // gone before the fixture is.
  void SetUp() override {
    ASSERT_EQ(::pipe(input_), 0);
    ASSERT_EQ(::pipe(wake_), 0);
    keyboard_ = std::make_unique<TerminalKeyboard>(
        input_[0], wake_[0], KeyDecoder(),
        TerminalKeyboard::Hooks{[this] { ++polls_seen_; }, [this] { return host_ends_.load(); },
                                [this] {
                                  // Empties the wake-up pipe, so that an old byte does not end the
                                  // next wait. The pipe blocks when it is empty, so this may run
                                  // only when a byte is there.
                                  char buffer[16];
                                  [[maybe_unused]] auto n = ::read(wake_[0], buffer, sizeof buffer);
                                },
                                [this] { return hidden_; }, [this] { ++blocks_seen_; }, [this] { ++floods_begun_; }});
  }
  void TearDown() override {
    // The keyboard goes first, while its descriptors are still open.
    keyboard_.reset();
    for (int fd : {input_[0], input_[1], wake_[0], wake_[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }
  void type(std::string_view bytes) {
    // Nobody reads during the write, so the text has to fit into the pipe's buffer or the test
    // would hang.
    ASSERT_EQ(::write(input_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void hang_up() {
    ::close(input_[1]);
    // Keeps TearDown from closing the same number twice.
    input_[1] = -1;
  }

  int input_[2] = {-1, -1};
  int wake_[2] = {-1, -1};
  int polls_seen_ = 0;
  int blocks_seen_ = 0;
  int floods_begun_ = 0;
  bool hidden_ = false;
  // Atomic because the host's thread sets it while the test's thread waits.
  std::atomic<bool> host_ends_{false};
  std::unique_ptr<TerminalKeyboard> keyboard_;
};

TEST_F(PipeKeyboard, PollGivesTheTypedKeysInOrderAndThenNothing) {
  // Seven bytes for four keys: one for a, three for Left, two for Ж in UTF-8 and one for Enter.
  type("a\033[DЖ\r");
  EXPECT_EQ(keyboard_->poll(), ordinary_key('a'));
  EXPECT_EQ(keyboard_->poll(), keys::left);
  EXPECT_EQ(keyboard_->poll(), ordinary_key('\x86'));
  EXPECT_EQ(keyboard_->poll(), keys::enter);
  EXPECT_EQ(keyboard_->poll(), keys::none);
  EXPECT_GT(polls_seen_, 0) << "the front-end shows its screen before a poll";
}

TEST_F(PipeKeyboard, ALoneEscArrivesWithoutAnotherKey) {
  // Esc also begins the longer sequences, so the wait has to settle for the single byte when
  // nothing follows.
  type("\033");
  EXPECT_EQ(keyboard_->wait_key(), keys::esc);
}

TEST_F(PipeKeyboard, F10AndAlt0EndTheRunAtEveryLaterPoll) {
  for (const char* bytes : {"\033[21~", "\0330"}) {
    TearDown();
    SetUp();
    // The end wins over the x typed before it, and the y after it is never delivered.
    type(std::string("x") + bytes + "y");
    EXPECT_THROW(keyboard_->poll(), EndRequest) << bytes;
    EXPECT_THROW(keyboard_->wait_key(), EndRequest) << bytes;
    long polls = 10;
    EXPECT_THROW(keyboard_->wait_key_for(polls), EndRequest) << bytes;
  }
}

TEST_F(PipeKeyboard, KeysTypedWhileTheCourseIsHiddenAreDroppedButF10StillEndsTheRun) {
  hidden_ = true;
  type("a\r\033[D ");
  EXPECT_EQ(keyboard_->poll(), keys::none);
  hidden_ = false;
  type("b");
  EXPECT_EQ(keyboard_->poll(), ordinary_key('b')) << "the keys typed while hidden are gone";
  EXPECT_EQ(keyboard_->poll(), keys::none);

  for (const char* end : {"\033[21~", "\0330"}) {
    hidden_ = true;
    type(std::string("x") + end);
    EXPECT_THROW(keyboard_->poll(), EndRequest) << end;
    // The run has ended for this keyboard, so the next key needs a new one.
    TearDown();
    SetUp();
  }
}

TEST_F(PipeKeyboard, TheHostEndsTheRunFromAWait) {
  std::thread host([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The flag is set before the wake-up byte. The other way round, the wait could wake, find no
    // end and block again.
    host_ends_ = true;
    ASSERT_EQ(::write(wake_[1], "x", 1), 1);
  });
  EXPECT_THROW(keyboard_->wait_key(), EndRequest);
  host.join();
}

TEST_F(PipeKeyboard, AClosedInputEndsTheRun) {
  hang_up();
  EXPECT_THROW(keyboard_->wait_key(), EndRequest);
}

TEST_F(PipeKeyboard, AWaitWithoutAKeyUsesItsWholeCount) {
  long polls = 20;
  EXPECT_EQ(keyboard_->wait_key_for(polls), keys::none);
  EXPECT_EQ(polls, 0);
}

// The front-end loads its sound library when the keyboard first blocks: by then the screen is
// whole, so the loading is off the path to it; keys already typed never wait for it.
TEST_F(PipeKeyboard, OnlyAWaitThatBlocksRunsTheBlockHook) {
  type("ab");
  EXPECT_EQ(keyboard_->poll(), ordinary_key('a'));
  EXPECT_EQ(keyboard_->wait_key(), ordinary_key('b'));
  EXPECT_EQ(blocks_seen_, 0) << "keys typed ahead are taken without blocking";

  long polls = 3;
  EXPECT_EQ(keyboard_->wait_key_for(polls), keys::none);
  EXPECT_GT(blocks_seen_, 0) << "a wait with nothing typed blocks";
}

TEST_F(PipeKeyboard, AWaitThatFindsAKeyCountsThePollThatFoundIt) {
  type("k");
  long polls = 7500;
  // The wait takes off the polls it used, the finding one included, so the caller can go on with
  // the rest of its pause.
  EXPECT_EQ(keyboard_->wait_key_for(polls), ordinary_key('k'));
  EXPECT_LT(polls, 7500);
  EXPECT_GT(polls, 0);

  type("m");
  long none_left = 0;
  EXPECT_EQ(keyboard_->wait_key_for(none_left), keys::none) << "a spent count takes no key: the pause is over";
  EXPECT_EQ(none_left, 0);
  EXPECT_EQ(keyboard_->poll(), ordinary_key('m')) << "the key waits for the next poll";
}

TEST_F(PipeKeyboard, AHugePasteIsBounded) {
  // Less than a poll reads at once, so that the count of dropped keys is exact.
  type(std::string(10000, 'p'));
  int taken = 0;
  while (keyboard_->poll() == ordinary_key('p')) ++taken;
  EXPECT_EQ(taken, static_cast<int>(TypeAhead::capacity));
  EXPECT_EQ(keyboard_->dropped_keys(), 10000 - static_cast<long>(TypeAhead::capacity));
}

TEST_F(PipeKeyboard, AFloodLastsUntilTheTypeAheadRunsEmptyAndTheInputRestsAWhile) {
  type("abc");
  EXPECT_EQ(keyboard_->poll(), ordinary_key('a'));
  EXPECT_FALSE(keyboard_->in_flood()) << "keys that fit the type-ahead are no flood";
  // Takes b and c, so that the flood below starts from an empty type-ahead.
  while (!keyboard_->poll().empty()) {
  }

  EXPECT_EQ(floods_begun_, 0);
  type(std::string(1000, 'p'));
  EXPECT_EQ(keyboard_->poll(), ordinary_key('p'));
  EXPECT_TRUE(keyboard_->in_flood());
  while (!keyboard_->poll().empty()) {
  }
  EXPECT_TRUE(keyboard_->in_flood()) << "the flood may still be arriving";
  EXPECT_EQ(floods_begun_, 1) << "the buffer is full once for the whole flood";
  // An empty type-ahead alone does not end the flood; the input must also have been quiet for
  // flood_quiet. The extra 20 ms are a margin.
  std::this_thread::sleep_for(TerminalKeyboard::flood_quiet + std::chrono::milliseconds(20));
  EXPECT_FALSE(keyboard_->in_flood());
  // The next flood is told of again.
  type(std::string(1000, 'q'));
  EXPECT_EQ(keyboard_->poll(), ordinary_key('q'));
  EXPECT_EQ(floods_begun_, 2);
}

TEST_F(PipeKeyboard, ShiftStateOutsideTheLinuxConsoleReadsAsNothingHeld) {
  EXPECT_EQ(keyboard_->shift_state(), ShiftState{});
}

}  // namespace
}  // namespace zeft::platform
