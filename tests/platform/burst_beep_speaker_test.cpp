/*
 * Checks that BurstBeepSpeaker lets one beep through per flood and leaves tunes alone, by playing
 * short tables of steps and counting what reaches the speaker it wraps.
 */
#include "platform/burst_beep_speaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeft::platform {
namespace {

class CountingSpeaker : public Speaker {
 public:
  void beep() override { ++beeps; }
  void play(std::string_view) override { ++tunes; }
  int beeps = 0;
  int tunes = 0;
};

// One step: whether a flood lasts, and what is asked of the speaker ('b' a beep, 't' a tune).
struct Step {
  bool flood;
  char sound;
};

struct BurstCase {
  const char* what;
  std::vector<Step> steps;
  int beeps_heard;
  int tunes_heard;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of BurstCase;
// without it a failing case would print as raw bytes.
void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.what; }

class BurstBeeps : public ::testing::TestWithParam<BurstCase> {};

TEST_P(BurstBeeps, SoundOncePerFlood) {
  const BurstCase& c = GetParam();
  CountingSpeaker inner;
  bool flood = false;
  // The lambda reads the local `flood` by reference, so changing the variable between steps
  // changes what the speaker is told.
  BurstBeepSpeaker speaker(inner, [&flood] { return flood; });
  for (const Step& step : c.steps) {
    flood = step.flood;
    if (step.sound == 'b') speaker.beep();
    if (step.sound == 't') speaker.play("O3L16CL2F");
  }
  EXPECT_EQ(inner.beeps, c.beeps_heard) << c.what;
  EXPECT_EQ(inner.tunes, c.tunes_heard) << c.what;
}

// In "each new flood beeps once" the first flood gives one beep, the step outside it one, and the
// second flood one more: 3 in all.
const BurstCase burst_cases[] = {
    {"every beep sounds without a flood", {{false, 'b'}, {false, 'b'}, {false, 'b'}}, 3, 0},
    {"a flood beeps once", {{true, 'b'}, {true, 'b'}, {true, 'b'}, {true, 'b'}}, 1, 0},
    {"after the flood the next beep sounds", {{true, 'b'}, {true, 'b'}, {false, 'b'}, {false, 'b'}}, 3, 0},
    {"each new flood beeps once", {{true, 'b'}, {true, 'b'}, {false, 'b'}, {true, 'b'}, {true, 'b'}}, 3, 0},
    {"tunes sound in a flood", {{true, 'b'}, {true, 't'}, {true, 'b'}, {true, 't'}}, 1, 2},
};

INSTANTIATE_TEST_SUITE_P(Table, BurstBeeps, ::testing::ValuesIn(burst_cases));

}  // namespace
}  // namespace zeft::platform
