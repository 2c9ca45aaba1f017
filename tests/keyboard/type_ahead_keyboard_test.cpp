/*
 * These tests drive the type-ahead keyboard through a fake host with a simulated clock, so that
 * deadlines and pauses of seconds pass without real sleeping. A test schedules keys with arrive(),
 * then polls or waits; the base class calls back into take_input(), which feeds the due keys in,
 * and into wait_for_input(), which jumps the clock. Time stands still otherwise, so a test that
 * needs a later arrival without waiting must call advance() and then poll.
 */
#include "platform/keyboard/type_ahead_keyboard.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zeft::platform {
namespace {

using namespace std::chrono_literals;

// A front-end with a clock of its own: its input arrives at set times, and its wait primitive
// moves the clock on to the next arrival or to the deadline, whichever comes first.
class ScriptedHost : public TypeAheadKeyboard {
 public:
  // Keys (or an end of the run, as an empty key) that arrive `after` the start.
  void arrive(Clock::duration after, std::vector<KeyCode> keys) { arrivals_[start_ + after] = std::move(keys); }
  // Moves the clock only: keys that fall due are taken in by the next poll or wait.
  void advance(Clock::duration by) { now_ += by; }
  ShiftState shift_state() override { return {}; }

  std::vector<std::optional<Clock::time_point>> deadlines;  // of every wait primitive called
  int polls_taken = 0;
  Clock::duration elapsed() const { return now_ - start_; }

 private:
  // Hands over every batch due by now, one due at this very moment included. The map keeps batches
  // in order of time, so the loop can stop at the first one still to come.
  void take_input(bool for_poll) override {
    if (for_poll) ++polls_taken;
    while (!arrivals_.empty() && arrivals_.begin()->first <= now_) {
      for (auto& key : arrivals_.begin()->second) {
        // The keys after an end in the same batch are still typed, which the test with two keys
        // waiting relies on.
        if (key.empty()) {
          request_end();
        } else {
          type(std::move(key));
        }
      }
      arrivals_.erase(arrivals_.begin());
    }
  }
  // A failed ASSERT_TRUE returns from here with the clock unmoved; the deadline has been recorded
  // by then.
  void wait_for_input(std::optional<Clock::time_point> deadline) override {
    deadlines.push_back(deadline);
    ASSERT_TRUE(deadline || !arrivals_.empty()) << "a wait with no end and nothing to come";
    Clock::time_point next = deadline ? *deadline : Clock::time_point::max();
    if (!arrivals_.empty()) next = std::min(next, arrivals_.begin()->first);
    // The clock never runs back, even if the deadline or the next arrival already lies in the
    // past.
    now_ = std::max(now_, next);
  }
  Clock::time_point now() override { return now_; }

  // Must stay declared before now_, which is initialised from it.
  Clock::time_point start_ = Clock::time_point(1h);
  Clock::time_point now_ = start_;
  std::map<Clock::time_point, std::vector<KeyCode>> arrivals_;
};

const KeyCode a = ordinary_key('a');
const KeyCode b = ordinary_key('b');
const KeyCode end_of_run{};

TEST(TypeAheadKeyboard, APollTakesTheKeysInTheOrderTypedAndThenNothing) {
  ScriptedHost kb;
  kb.arrive(0s, {a, b});
  EXPECT_EQ(kb.poll(), a);
  EXPECT_EQ(kb.poll(), b);
  EXPECT_EQ(kb.poll(), keys::none);
  EXPECT_EQ(kb.polls_taken, 3);
  EXPECT_TRUE(kb.deadlines.empty()) << "a poll never waits";
}

TEST(TypeAheadKeyboard, AWaitForAKeyBlocksInTheHostWithNoDeadline) {
  ScriptedHost kb;
  kb.arrive(5s, {a});
  EXPECT_EQ(kb.wait_key(), a);
  EXPECT_EQ(kb.deadlines, std::vector<std::optional<ScriptedHost::Clock::time_point>>{std::nullopt});
  EXPECT_EQ(kb.polls_taken, 0) << "the steps of a wait are no polls";
}

TEST(TypeAheadKeyboard, ACountedPauseUsesThePollsUntilTheKeyCameThatOneIncluded) {
  struct Case {
    const char* what;
    std::chrono::microseconds key_after;
    long polls, left;
  };
  // A poll period is 500us here, and the polls used are the full periods before the key plus one.
  // At 1200us two periods have passed, so 3 of 10 are used and 7 left; at 1000us it is also 2 + 1.
  // At 4900us it is 9 + 1: the count reaches 0, yet the key is still returned.
  for (const Case& c :
       {Case{"a key waiting", 0us, 10, 9}, Case{"a key in the third period", 1200us, 10, 7},
        Case{"a key just at a period's start", 1000us, 10, 7}, Case{"a key in the last period", 4900us, 10, 0}}) {
    ScriptedHost kb;
    kb.arrive(c.key_after, {a});
    // A copy, because wait_key_for() writes the remaining count back into its argument.
    long polls = c.polls;
    EXPECT_EQ(kb.wait_key_for(polls), a) << c.what;
    EXPECT_EQ(polls, c.left) << c.what;
  }
}

TEST(TypeAheadKeyboard, ACountedPauseWithoutAKeyRunsOutAtItsEnd) {
  ScriptedHost kb;
  kb.arrive(3s, {a});
  long polls = 20;
  EXPECT_EQ(kb.wait_key_for(polls), keys::none);
  EXPECT_EQ(polls, 0);
  EXPECT_EQ(kb.elapsed(), 20 * poll_period);
  ASSERT_FALSE(kb.deadlines.empty());
  EXPECT_TRUE(kb.deadlines.front().has_value());
}

TEST(TypeAheadKeyboard, ASpentCountTakesNoKeyAndLeavesItForTheNextPoll) {
  ScriptedHost kb;
  kb.arrive(0s, {a});
  // A count of zero or below comes back unchanged, not set to 0.
  for (long spent : {0L, -3L}) {
    long polls = spent;
    EXPECT_EQ(kb.wait_key_for(polls), keys::none) << spent;
    EXPECT_EQ(polls, spent);
  }
  EXPECT_TRUE(kb.deadlines.empty()) << "nothing waited";
  EXPECT_EQ(kb.keys_waiting(), 1u) << "the key has arrived";
  EXPECT_EQ(kb.poll(), a);
}

TEST(TypeAheadKeyboard, TheBufferKeepsTheFirstKeysAndTellsOfTheFloodOnce) {
  ScriptedHost kb;
  int full = 0;
  kb.on_buffer_full([&] { ++full; });
  std::vector<KeyCode> flood;
  // Digits in turn make the order visible: the first key kept has to be '0'.
  for (int i = 0; i < 100; ++i) flood.push_back(ordinary_key(static_cast<char>('0' + i % 10)));
  kb.arrive(0s, flood);
  kb.arrive(1s, flood);
  // This poll takes in the whole first batch, keeps what fits and returns one key. The second
  // batch is not due until the clock has moved.
  EXPECT_EQ(kb.poll(), ordinary_key('0'));
  EXPECT_EQ(kb.keys_waiting(), TypeAhead::capacity - 1);
  EXPECT_EQ(kb.dropped_keys(), 100 - static_cast<long>(TypeAhead::capacity));
  EXPECT_EQ(full, 1);
  EXPECT_TRUE(kb.in_flood());

  // Worked through: the flood lasts until the buffer was found empty and the input was quiet.
  while (!kb.poll().empty()) {
  }
  EXPECT_TRUE(kb.in_flood()) << "the last key has only just come";
  kb.advance(TypeAheadKeyboard::flood_quiet);
  EXPECT_FALSE(kb.in_flood());

  // The next flood is told of again.
  kb.advance(1s);
  // The clock now stands past the 1s mark, so this poll takes in the second batch and overflows
  // the buffer again.
  kb.poll();
  EXPECT_EQ(full, 2);
}

TEST(TypeAheadKeyboard, AFloodLastsWhileTheProgramWorksThroughItsLastKeys) {
  ScriptedHost kb;
  // One key more than fits, the smallest flood there is.
  std::vector<KeyCode> flood(TypeAhead::capacity + 1, a);
  kb.arrive(0s, flood);
  kb.poll();
  kb.advance(1s);
  // With the poll above this makes exactly as many polls as the buffer holds, so none of them
  // finds it empty.
  for (std::size_t i = 1; i < TypeAhead::capacity; ++i) kb.poll();
  EXPECT_EQ(kb.keys_waiting(), 0u);
  EXPECT_TRUE(kb.in_flood()) << "the program has taken the last key but not yet found the buffer empty";
  EXPECT_EQ(kb.poll(), keys::none);
  EXPECT_FALSE(kb.in_flood());
}

TEST(TypeAheadKeyboard, AnEndOfTheRunThrowsFromEveryPollAndWaitFromThenOn) {
  ScriptedHost kb;
  kb.arrive(0s, {a, end_of_run, b});
  EXPECT_THROW(kb.poll(), EndRequest);
  EXPECT_EQ(kb.keys_waiting(), 2u) << "the input was all taken first";
  EXPECT_THROW(kb.poll(), EndRequest);
  EXPECT_THROW(kb.wait_key(), EndRequest);
  long polls = 10;
  EXPECT_THROW(kb.wait_key_for(polls), EndRequest);
  // Without an end a spent count would just return no key; the end takes precedence over that.
  polls = 0;
  EXPECT_THROW(kb.wait_key_for(polls), EndRequest);
}

TEST(TypeAheadKeyboard, AnEndDuringAWaitEndsIt) {
  ScriptedHost kb;
  kb.arrive(2s, {end_of_run});
  EXPECT_THROW(kb.wait_key(), EndRequest);
  long polls = 10'000'000;
  // The request made at 2s still stands, so this long pause throws instead of running out.
  EXPECT_THROW(kb.wait_key_for(polls), EndRequest);
}

}  // namespace
}  // namespace zeft::platform
