/*
 * Checks the timing of the cursor and text blink, the part of that rhythm a given screen shows,
 * and where the scaled image lands in a window. Three tables of cases drive the checks, one
 * parameterised suite each. The first asks about the bare rhythm at a given millisecond, the
 * second filters the same rhythm through a screen's cursor and cells, and the third stands apart
 * and needs only window sizes.
 */
#include <gtest/gtest.h>

#include "platform/vga/blink_phase.h"
#include "platform/vga/screen_blink.h"
#include "platform/vga/screen_placement.h"

namespace zeft::platform {
namespace {

struct PhaseCase {
  std::int64_t ms;
  bool cursor_on, text_on;
  std::int64_t until_cursor, until_text;
};

class BlinkRhythm : public ::testing::TestWithParam<PhaseCase> {};

// 60 frames a second: the cursor changes every 16 frames (266.7 ms), blinking text every 32.
TEST_P(BlinkRhythm, PhaseAndNextChange) {
  const auto& c = GetParam();
  const BlinkPhase p = blink_phase_at(c.ms);
  EXPECT_EQ(p.cursor_on, c.cursor_on) << c.ms;
  EXPECT_EQ(p.text_on, c.text_on) << c.ms;
  EXPECT_EQ(ms_until_blink_change(c.ms, cursor_blink_frames), c.until_cursor) << c.ms;
  EXPECT_EQ(ms_until_blink_change(c.ms, text_blink_frames), c.until_text) << c.ms;
  // Just before the change the phase is still the old one; at it, the new one.
  const BlinkPhase before = blink_phase_at(c.ms + c.until_cursor - 1);
  // Stepping by the reported wait must land exactly on the flip: a wait 1 ms short would wake the
  // display while the old phase still holds.
  const BlinkPhase at = blink_phase_at(c.ms + c.until_cursor);
  EXPECT_EQ(before.cursor_on, c.cursor_on) << c.ms;
  EXPECT_NE(at.cursor_on, c.cursor_on) << c.ms;
}

// Times are whole milliseconds, so a change counts from the first one at or after it. Frame 16
// falls at 266.7 ms, so 266 still has 1 ms to go and 267 is dark; from 534 the next cursor change
// is frame 48 at exactly 800 ms, hence 266 and not 267.
INSTANTIATE_TEST_SUITE_P(Times, BlinkRhythm,
                         ::testing::Values(PhaseCase{0, true, true, 267, 534}, PhaseCase{266, true, true, 1, 268},
                                           PhaseCase{267, false, true, 267, 267}, PhaseCase{533, false, true, 1, 1},
                                           PhaseCase{534, true, false, 266, 533},
                                           PhaseCase{1067, true, true, 267, 533}));

struct ShownCase {
  const char* name;
  bool cursor, blinking_cell;
  BlinkPhase want;
  int until_change;
};

class ShownBlink : public ::testing::TestWithParam<ShownCase> {};

// 534 ms in, the rhythm itself has the cursor lit and blinking text hidden; a screen shows only
// the parts of it that it has, and wakes its display only for those.
TEST_P(ShownBlink, OnlyWhatTheScreenHasMoves) {
  const auto& c = GetParam();
  TextScreen screen;
  screen.show_cursor(c.cursor);
  // Attribute 0x87 is grey on black with the blink bit, put in the last cell so that a search
  // ending early would miss it.
  if (c.blinking_cell) screen.write_cells(25, 80, 'A', 0x87);
  EXPECT_EQ(shown_blink_phase(screen, 534), c.want) << c.name;
  EXPECT_EQ(ms_until_shown_blink(screen, 534), c.until_change) << c.name;
}

// Without a visible cursor the phase reads as cursor off, and without blinking cells as text on;
// -1 means there is no change to wake for.
INSTANTIATE_TEST_SUITE_P(Screens, ShownBlink,
                         ::testing::Values(ShownCase{"nothing blinks", false, false, {false, true}, -1},
                                           ShownCase{"cursor only", true, false, {true, true}, 266},
                                           ShownCase{"blinking text only", false, true, {false, false}, 533},
                                           ShownCase{"both: the sooner change", true, true, {true, false}, 266}));

struct PlaceCase {
  const char* name;
  int window_w, window_h;
  ScreenPlacement want;
};

class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, WholeScaleCentred) {
  const auto& c = GetParam();
  EXPECT_EQ(place_screen(c.window_w, c.window_h, 720, 400), c.want) << c.name;
}

// The wanted values are x, y, scale, width and height. The scale is the largest whole number at
// which 736 x 416 (the image and 8 pixels of border a side) fits, but at least 1. At 1920 x 1080
// that is 2, leaving (1920 - 1440) / 2 = 240 at the left; a window smaller than the image gets
// negative offsets, which keep it centred.
INSTANTIATE_TEST_SUITE_P(Windows, Placement,
                         ::testing::Values(PlaceCase{"exact with border", 736, 416, {8, 8, 1, 720, 400}},
                                           PlaceCase{"double", 1472, 832, {16, 16, 2, 1440, 800}},
                                           PlaceCase{"full HD keeps 2", 1920, 1080, {240, 140, 2, 1440, 800}},
                                           PlaceCase{"wide window: height decides", 3000, 832, {780, 16, 2, 1440, 800}},
                                           PlaceCase{"no room for the border", 720, 400, {0, 0, 1, 720, 400}},
                                           PlaceCase{"just short of double", 1471, 832, {375, 216, 1, 720, 400}},
                                           PlaceCase{"smaller than the image", 600, 300, {-60, -50, 1, 720, 400}}));

}  // namespace
}  // namespace zeft::platform
