/*
 * Checks how a text attribute byte becomes a glyph colour, a background colour and an underline,
 * on a colour display and on a monochrome one. One table feeds the same attribute rules through
 * both looks and both text blink phases; two plain tests then cover the cursor and border colours,
 * which follow rules of their own.
 */
#include "platform/vga/cell_colours.h"

#include <gtest/gtest.h>

namespace zeft::platform {
namespace {

// The default look is the colour display; the first member of `green` switches to monochrome and
// the second picks the phosphor.
constexpr DisplayLook colour{};
constexpr DisplayLook green{true, green_phosphor};

struct LookCase {
  const char* name;
  DisplayLook look;
  std::uint8_t attr;
  bool text_on;
  Rgb foreground, background;
  bool underline;
};

// A value-initialised Rgb has all components zero, so it serves as black in both looks.
const Rgb black{};
const Rgb normal = green_phosphor.normal;
const Rgb intense = green_phosphor.intense;

class CellLooks : public ::testing::TestWithParam<LookCase> {};

TEST_P(CellLooks, ColoursAndUnderline) {
  const auto& c = GetParam();
  const CellColours got = cell_colours(c.attr, c.look, c.text_on);
  EXPECT_EQ(got.foreground, c.foreground) << c.name;
  EXPECT_EQ(got.background, c.background) << c.name;
  EXPECT_EQ(got.underline, c.underline) << c.name;
}

// In colour the low four bits pick the foreground, bits 4-6 the background and bit 7 blinking:
// 0x9F is white (15) on blue (1), blinking. A hidden glyph takes its background colour, so 0x9F
// turns all blue while its cell stays. On mono, 112 reverses the cell, and 1 and 9 underline; 0x17
// shows as plain normal text because its background bits are not those of reverse.
INSTANTIATE_TEST_SUITE_P(
    Attributes, CellLooks,
    ::testing::Values(
        LookCase{"grey on black", colour, 0x07, true, rgb_of(0xAAAAAA), black, false},
        LookCase{"yellow on blue", colour, 0x1E, true, rgb_of(0xFFFF55), rgb_of(0x0000AA), false},
        LookCase{"brown is not dark yellow", colour, 0x06, true, rgb_of(0xAA5500), black, false},
        LookCase{"bit 7 blinks, not a bright background", colour, 0xF0, true, black, rgb_of(0xAAAAAA), false},
        LookCase{"blinking glyph shown", colour, 0x8F, true, rgb_of(0xFFFFFF), black, false},
        LookCase{"blinking glyph hidden", colour, 0x9F, false, rgb_of(0x0000AA), rgb_of(0x0000AA), false},
        LookCase{"hidden phase leaves steady text", colour, 0x1F, false, rgb_of(0xFFFFFF), rgb_of(0x0000AA), false},
        LookCase{"colour 1 is blue, never underlined", colour, 0x01, true, rgb_of(0x0000AA), black, false},
        LookCase{"mono normal", green, 7, true, normal, black, false},
        LookCase{"mono intense", green, 15, true, intense, black, false},
        LookCase{"mono reverse", green, 112, true, black, normal, false},
        LookCase{"mono blinking hidden", green, 7 + 128, false, black, black, false},
        LookCase{"mono blinking reverse hidden", green, 112 + 128, false, normal, normal, false},
        LookCase{"mono intense blinking shown", green, 15 + 128, true, intense, black, false},
        LookCase{"mono underline", green, 1, true, normal, black, true},
        LookCase{"mono intense underline", green, 9, true, intense, black, true},
        LookCase{"mono underline blinks away", green, 0x81, false, black, black, false},
        LookCase{"mono nothing", green, 0, true, black, black, false},
        LookCase{"mono nothing, intense bit", green, 8, true, black, black, false},
        LookCase{"mono has no background colours", green, 0x17, true, normal, black, false},
        LookCase{"white phosphor", DisplayLook{true, white_phosphor}, 15, true, rgb_of(0xFFFFFF), black, false}));

// Mono attribute 0 draws its glyph black on black, so following the glyph colour alone would lose
// the cursor; it falls back to the normal phosphor colour.
TEST(CellLooks, CursorTakesTheGlyphColourAndStaysVisible) {
  EXPECT_EQ(cursor_colour(0x1E, colour), rgb_of(0xFFFF55));
  EXPECT_EQ(cursor_colour(15, green), intense);
  EXPECT_EQ(cursor_colour(112, green), black);  // dark on the lit reverse cell
  EXPECT_EQ(cursor_colour(0, green), normal);
}

// Colour 14 shows that the border can use the bright half of the palette, unlike a cell
// background, which stops at 7.
TEST(CellLooks, BorderIsThePaletteColourOnColourAndBlackOnMono) {
  EXPECT_EQ(border_colour(1, colour), rgb_of(0x0000AA));
  EXPECT_EQ(border_colour(14, colour), rgb_of(0xFFFF55));
  EXPECT_EQ(border_colour(14, green), black);
}

}  // namespace
}  // namespace zeft::platform
